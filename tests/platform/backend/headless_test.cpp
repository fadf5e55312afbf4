// The headless backend: it runs the program until every task waits and
// writes the screen, at each of the three depths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "png_read.h"

namespace {

using backendtest::Rgb;

// Runs the launcher as a child process through std::system and judges it by its exit status, the
// PNG it writes and the lines on its standard error. Each test appends its options and a program
// name to the path Runner gives. Files go to the temporary directory, under names holding the
// depth or the process id.
std::string Runner() { return std::string(TS_BINARY_DIR) + "/tests/backend_run_program"; }

TEST(HeadlessBackend, ScreenshotShowsTheProgramAtEveryDepth)
{
    if (!backendtest::HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    for (int depth : {24, 8, 4}) {
        std::string png = (std::filesystem::temp_directory_path() / ("headless-" + std::to_string(depth) + ".png")).string();
        // A shot left by an earlier run would otherwise be read as this run's result.
        std::filesystem::remove(png);
        std::string cmd = Runner() + " --backend headless --depth " + std::to_string(depth) + " --screenshot " + png + " userdemo";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Rgb shot;
        ASSERT_TRUE(backendtest::ReadPng(png, 1024, 768, shot)) << depth;
        // The desktop, the active caption and the white client area.
        const unsigned char* desk = shot.at(5, 5);
        EXPECT_EQ(desk[0], 0);
        EXPECT_EQ(desk[1], 128);
        EXPECT_EQ(desk[2], 128);
        // Only blue is compared here, while the other two points check all three channels.
        const unsigned char* caption = shot.at(40 + 4 + 30, 40 + 4 + 2);
        EXPECT_EQ(caption[2], 128) << depth;
        const unsigned char* client = shot.at(200, 200);
        EXPECT_EQ(client[0], 255);
        EXPECT_EQ(client[1], 255);
        EXPECT_EQ(client[2], 255);
        std::filesystem::remove(png);
    }
}

TEST(HeadlessBackend, AProgramThatIsNotThereFails)
{
    // Each command has one wrong part: here the program's name, below the backend's.
    std::string cmd = Runner() + " --backend headless nosuchprogram 2> /dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    cmd = Runner() + " --backend nosuch userdemo 2> /dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST(HeadlessBackend, TheWinIniSettingChoosesWhenTheLauncherSaysAuto)
{
    std::string root = (std::filesystem::temp_directory_path() / ("backend-setting-" + std::to_string(getpid()))).string();
    // WIN.INI has to be in place before the launcher starts, so the directory is made here
    // already.
    std::filesystem::create_directories(root + "/WINDOWS");
    struct Case {
        const char* ini;
        const char* options;
        // Whether the launcher exits with 0. The second case names an unknown backend in the file
        // but a good one as an option, so it runs without an error line.
        bool runs;
        int errorLines; // on standard error
    } cases[] = {
        {"[tessera]\nBackend=nosuch\n", "--backend auto", false, 1},
        {"[tessera]\nBackend=nosuch\n", "--backend headless", true, 0},
        // A depth the screen cannot have falls back to 24 with one line.
        {"[tessera]\nBackend=headless\nScreenDepth=7\n", "--backend auto --depth 0", true, 1},
        {"[tessera]\nBackend=headless\nScreenDepth=8bit\n", "--backend auto --depth 0", true, 1},
        {"[tessera]\nBackend=headless\nScreenDepth=8\n", "--backend auto --depth 0", true, 0},
    };
    const std::string errors = root + "/stderr.txt";
    for (const Case& c : cases) {
        // Mode "w" empties the file, so no setting of the previous case survives into this one.
        FILE* f = std::fopen((root + "/WINDOWS/WIN.INI").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.ini, f);
        std::fclose(f);
        // The shell's redirection also starts the error file afresh, so the count below belongs to
        // this case alone.
        std::string cmd = Runner() + " " + c.options + " --user-root " + root + " userdemo 2> " + errors;
        EXPECT_EQ(std::system(cmd.c_str()) == 0, c.runs) << c.ini << c.options;
        int lines = 0;
        if (FILE* e = std::fopen(errors.c_str(), "r")) {
            for (int ch; (ch = std::fgetc(e)) != EOF;) lines += ch == '\n';
            std::fclose(e);
        }
        EXPECT_EQ(lines, c.errorLines) << c.ini << c.options;
    }
    std::filesystem::remove_all(root);
}

} // namespace
