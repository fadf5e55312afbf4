// The editor started as a user who automates work starts it: its launcher,
// headless, over a folder of the test's own whose root/ is the user's folder
// (C:\, with its WINDOWS folder). The folder goes when the test passed and
// stays, its path printed, when it failed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/harness/harness.h"
#include "tests/support/temp_dir.h"

namespace editortest {

// Makes `dir`'s user folder root/ with its WINDOWS folder.
inline bool MakeUserRoot(const tstest::TempDir& dir) { return dir.ok() && dir.MakeFolder("root/WINDOWS"); }

// Runs tsedit headless from `programDir` with `options` after the
// launcher's own, on the user folder `dir`/root; its exit status (-1 when it
// did not exit), with what it wrote to standard error (kept in
// `dir`/stderr.txt) in `errors`.
inline int RunEditor(const std::filesystem::path& dir, const std::string& options, std::string& errors,
    bool dbcs = false, const std::string& programDir = TS_PROGRAM_DIR)
{
    const std::string err = (dir / "stderr.txt").string();
    const std::string cmd = programDir + "/tsedit --backend headless --dbcs " + (dbcs ? "on" : "off") +
        " --user-root '" + (dir / "root").string() + "' " + options + " 2> '" + err + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err);
    errors.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where the palette's cells and the document's client area are when the
// editor opens the picture `hostPicture`, learnt from the same program on
// the same picture in the harness.
struct EditorLayout {
    RECT tools{};
    RECT document{};
};
inline EditorLayout LearnLayout(const std::string& hostPicture)
{
    EditorLayout l;
    ts::harness::Options o;
    o.dbcs = 0;
    ts::harness::Session s(o);
    EXPECT_TRUE(s.ok());
    std::error_code ec;
    std::filesystem::copy_file(hostPicture, std::filesystem::path(s.userRoot()) / "PIC.BMP",
        std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << hostPicture;
    EXPECT_GE(s.Start("tsedit C:\\PIC.BMP"), 32u);
    ts::user::WindowInfo w;
    EXPECT_TRUE(s.FindWindow("KVTTOOL", w));
    l.tools = w.client;
    EXPECT_TRUE(s.FindWindow("KVTCHILD", w));
    l.document = w.client;
    return l;
}

// The fixture of the session-script tests: `dir` is the test's folder.
class EditorScriptTest : public ::testing::Test {
protected:
    explicit EditorScriptTest(const std::string& stem = "tsedit-script") : temp_(stem), dir(temp_.path())
    {
        temp_.KeepOnFailure();
    }
    void SetUp() override { ASSERT_TRUE(MakeUserRoot(temp_)); }

    // Writes `text` to the file `name` in the test's folder; its host path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        EXPECT_TRUE(temp_.Write(name, text)) << name;
        return (dir / name).string();
    }
    // The editor run on the test's folder (see RunEditor).
    int Run(const std::string& options, std::string& errors, bool dbcs = false) const
    {
        return RunEditor(dir, options, errors, dbcs, programDir);
    }

private:
    tstest::TempDir temp_;

protected:
    const std::filesystem::path dir;
    // Where the launcher is run from.
    std::string programDir = TS_PROGRAM_DIR;
};

} // namespace editortest
