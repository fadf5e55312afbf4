// The launchers as a user starts them: WIN.INI's [tessera] settings, the
// user's own folder, and a clean exit of every deliverable (under the
// sanitizers too, leaks checked).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string errors;
};

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(::testing::TempDir()) / ("launcher-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string root() const { return (dir_ / "c").string(); }
    void writeWinIni(const std::string& text)
    {
        fs::create_directories(root() + "/WINDOWS");
        std::ofstream(root() + "/WINDOWS/WIN.INI") << text;
    }
    // Runs a launcher of the program directory with the variables `env`.
    Outcome run(
        const std::string& env, const std::string& program, const std::string& args, const std::string& wrapper = "")
    {
        const std::string errors = (dir_ / "stderr.txt").string();
        const std::string cmd = wrapper + " env -u DISPLAY -u WAYLAND_DISPLAY " + env +
            " ASAN_OPTIONS=detect_leaks=1 " + std::string(TS_PROGRAM_DIR) + "/" + program + " --user-root " + root() +
            " " + args + " > /dev/null 2> " + errors;
        Outcome r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(errors);
        r.errors.assign(std::istreambuf_iterator<char>(in), {});
        return r;
    }
    fs::path dir_;
};

TEST_F(Launcher, BackendSettingIsHonouredAndTheCommandLineWins)
{
    struct Case {
        const char* ini;
        const char* env;
        const char* args;
        int status;
        const char* error; // expected on standard error, "" for none
    } cases[] = {
        {"[tessera]\nBackend=nosuch\n", "", "", 2, "unknown backend 'nosuch'"},
        {"[tessera]\nBackend=nosuch\n", "", "--backend headless", 0, ""},
        // With a display named but the setting saying headless, no window is
        // opened (the display does not exist, so SDL would fail).
        {"[tessera]\nBackend=headless\n", "DISPLAY=:97", "", 0, ""},
        {"[tessera]\nBackend=auto\n", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        writeWinIni(c.ini);
        const Outcome r = run(c.env, "tesview", c.args);
        EXPECT_EQ(r.status, c.status) << c.ini << c.args << "\n" << r.errors;
        if (*c.error)
            EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
        else
            EXPECT_EQ(r.errors, "") << c.ini;
    }
}

TEST_F(Launcher, BadScreenDepthFallsBackWithOneLine)
{
    for (const char* value : {"7", "", "eight", "24x"}) {
        writeWinIni(std::string("[tessera]\nScreenDepth=") + value + "\n");
        const Outcome r = run("", "tesview", "");
        EXPECT_EQ(r.status, 0) << value << "\n" << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << value << "\n" << r.errors;
        EXPECT_NE(r.errors.find("ScreenDepth"), std::string::npos) << r.errors;
    }
    // The command line's depth is not a setting: a bad one is refused.
    EXPECT_EQ(run("", "tesview", "--depth 7").status, 2);
}

TEST_F(Launcher, UserFolderIsTheOwnersOnly)
{
    ASSERT_EQ(run("", "tesview", "").status, 0);
    for (const std::string& folder : {root(), root() + "/WINDOWS"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(Launcher, WinIniThatIsAFifoDoesNotBlock)
{
    fs::create_directories(root() + "/WINDOWS");
    ASSERT_EQ(::mkfifo((root() + "/WINDOWS/WIN.INI").c_str(), 0600), 0);
    // Nobody writes the FIFO: reading it would wait for ever.
    const Outcome r = run("", "tesview", "", "timeout 20");
    EXPECT_EQ(r.status, 0) << r.errors;
}

// Every launcher of the program directory (a program NAME beside its
// module NAME.so), run headless until it waits, then ended: under the
// sanitizers a task left behind at exit crashed LeakSanitizer.
TEST_F(Launcher, EveryDeliverableStartsAndExitsClean)
{
    std::vector<std::string> launchers;
    for (const auto& e : fs::directory_iterator(TS_PROGRAM_DIR)) {
        const fs::path module = fs::path(e.path()).concat(".so");
        if (e.is_regular_file() && ::access(e.path().c_str(), X_OK) == 0 && fs::exists(module))
            launchers.push_back(e.path().filename().string());
    }
    std::sort(launchers.begin(), launchers.end());
    for (const char* deliverable : {"albumsetup", "iconembed", "pcdsetup", "tesview"})
        EXPECT_TRUE(std::binary_search(launchers.begin(), launchers.end(), deliverable)) << deliverable;
    for (const std::string& program : launchers) {
        const Outcome r = run("", program, "--backend headless");
        EXPECT_EQ(r.status, 0) << program << "\n" << r.errors;
        EXPECT_EQ(r.errors, "") << program;
    }
}

} // namespace
