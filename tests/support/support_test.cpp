// The shared test pieces the oracle checks rest on: PPM and PGM headers as
// the outside programs write them, and the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/host_tools.h"
#include "tests/support/pnm_file.h"
#include "tests/support/program_dir.h"
#include "tests/support/temp_dir.h"

namespace {

// The length comes from the string, so a zero byte would not end the data.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PnmFile, HeadersAndSamples)
{
    // Each refused case fails for its own reason: "short" has 3 of the 6 bytes it needs, "16-bit"
    // has bytes enough but the wrong maxval, and "huge size" has numbers of eight digits where
    // Number takes six.
    struct Case {
        const char* what;
        std::string file;
        bool ok;
        std::vector<std::uint8_t> rgb;
    } cases[] = {
        {"P6", std::string("P6\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06", true, {1, 2, 3, 4, 5, 6}},
        {"comment", std::string("P6\n# by a tool\n1 1 255 ") + "\x07\x08\x09", true, {7, 8, 9}},
        {"P5 widened", std::string("P5 2 1 255\n") + "\x10\x20", true, {16, 16, 16, 32, 32, 32}},
        {"short", std::string("P6 2 1 255\n") + "\x01\x02\x03", false, {}},
        {"16-bit", std::string("P6 1 1 65535\n") + "\x01\x02\x03\x04\x05\x06", false, {}},
        {"no size", "P6\n", false, {}},
        {"other kind", "P3 1 1 255\n1 2 3\n", false, {}},
        {"huge size", "P6 99999999 99999999 255\n", false, {}},
    };
    for (const Case& c : cases) {
        tstest::PnmPicture p;
        // The case's name is printed on a failure, as the loop would not otherwise tell which one
        // it was.
        EXPECT_EQ(tstest::ParsePnm(Bytes(c.file), p), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(p.rgb, c.rgb) << c.what;
        }
    }
    tstest::PnmPicture p;
    ASSERT_TRUE(tstest::ParsePnm(Bytes(std::string("P6 1 1 255\n") + "\x01\x02\x03"), p));
    EXPECT_EQ(p.Bgr(), (std::vector<std::uint8_t>{3, 2, 1}));
}

TEST(TempDir, MadeEmptyAndRemovedWithItsFiles)
{
    // Declared outside the blocks so that the path can still be looked up once the object that
    // owned the folder has gone.
    std::string path;
    {
        tstest::TempDir dir("tssupport");
        ASSERT_TRUE(dir.ok());
        path = dir.path();
        EXPECT_TRUE(std::filesystem::is_empty(path));
        ASSERT_TRUE(dir.MakeFolder("a/b"));
        ASSERT_TRUE(dir.Write("a/b/c.txt", "x"));
        EXPECT_EQ(dir.Read("a/b/c.txt"), "x");
        // A missing file reads the same as an empty one.
        EXPECT_EQ(dir.Read("a/none.txt"), "");
        // A file's folders are made as it is written.
        ASSERT_TRUE(dir.Write("e/f/g.txt", "y"));
        // Only direct entries are listed, so the nested folders b and f do not appear.
        EXPECT_EQ(dir.Files(), (std::vector<std::string>{"a", "e"}));
        EXPECT_EQ(dir.Files("e/f"), (std::vector<std::string>{"g.txt"}));
        tstest::PnmPicture p;
        // The file opens, but its single "x" is not a known kind of picture.
        EXPECT_FALSE(tstest::ReadPnm(dir / "a/b/c.txt", p));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // Kept only for a test that failed: this one has not.
    {
        tstest::TempDir dir("tssupport");
        dir.KeepOnFailure();
        path = dir.path();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ProgramDir, MirroredByLinksWithCopiesAndLeftOutFiles)
{
    namespace fs = std::filesystem;
    tstest::TempDir from("tssupport"), to("tssupport");
    // Every file holds its own name as content, so reading one back shows which file it came from.
    for (const char* name : {"tsedit", "tsedit.so", "print.so"}) ASSERT_TRUE(from.Write(name, name));
    // The folder bin does not exist yet; the call has to make it.
    ASSERT_TRUE(tstest::MirrorProgramDir(from.path(), to / "bin", {"tsedit.so"}, {"print.so"}));
    EXPECT_EQ(to.Files("bin"), (std::vector<std::string>{"tsedit", "tsedit.so"}));
    EXPECT_TRUE(fs::is_symlink(to / "bin/tsedit"));
    EXPECT_FALSE(fs::is_symlink(to / "bin/tsedit.so"));
    EXPECT_EQ(to.Read("bin/tsedit.so"), "tsedit.so");
    // A second time over the same folder: the files are there already.
    EXPECT_FALSE(tstest::MirrorProgramDir(from.path(), to / "bin", {"tsedit.so"}));
}

TEST(HostTools, FoundAndRun)
{
    EXPECT_TRUE(tstest::HaveTool("sh"));
    EXPECT_FALSE(tstest::HaveTool("no-such-tool-here"));
    EXPECT_TRUE(tstest::RunQuiet("true"));
    EXPECT_FALSE(tstest::RunQuiet("false"));
    // The doubled backslashes leave the newlines for printf to make. The blank and both newlines
    // at the end go, the blank between the letters stays.
    EXPECT_EQ(tstest::CommandOutput("printf 'a b \\n\\n'"), "a b");
}

} // namespace
