// Running tsrc on scripts it must refuse: each error names the file and line,
// the exit status is not 0 and no output is written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the resource compiler as a separate process on scripts written to a temporary directory,
// and judges it by exit status, printed text and output file. `compile` saves a script under a
// fixed name and hands it to `run`, which starts the tool through the shell and collects what it
// prints. Tests that need further files, such as a header or a picture, write them before
// compiling, because the scripts refer to them by bare name. The last test calls `run` directly,
// to try the command line itself.
class TsrcRun : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps line ends and invalid bytes exactly as the test gives them. The file
        // is closed on return, before the tool reads it.
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
    }

    // Runs tsrc with `args`; returns its exit status and sets `output` to
    // what it printed.
    int run(const std::string& args, std::string& output)
    {
        // `popen` passes on standard output only; the redirection adds the error messages to it.
        std::string command = std::string(TS_TSRC) + " " + args + " 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        if (p == nullptr) return -1;
        output.clear();
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
        // Waits for the tool to end, so its files are complete when the test looks at them.
        int status = ::pclose(p);
        // A tool ended by a signal gives -1, which keeps a crash from passing as the refusal
        // status 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The script is saved as bad.rc, which is why the expected messages begin with that name.
    int compile(const std::string& script, std::string& output)
    {
        write("bad.rc", script);
        return run((dir_ / "bad.rc").string() + " -o " + (dir_ / "out.cpp").string(), output);
    }

    // Must stay above `dir_`: members are initialised in the order they are declared, and `dir_`
    // takes its path from this one.
    const tstest::TempDir temp_{"tsrc_test"};
    const fs::path dir_{temp_.path()};
};

} // namespace

TEST_F(TsrcRun, RefusedScriptsNameFileAndLine)
{
    struct Case {
        const char* what;
        const char* script;
        const char* where;    // "file:line:" expected in the message
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"unknown keyword", "// fine\n\n1 DIALOGG 0, 0, 10, 10\n", "bad.rc:3:", "DIALOGG"},
        {"unknown statement", "FOO\nBEGIN\nEND\n", "bad.rc:1:", "unknown keyword \"FOO\""},
        {"unknown control", "1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n  BUTTONN \"b\", 2, 0, 0, 1, 1\nEND\n", "bad.rc:4:",
         "unknown control keyword \"BUTTONN\""},
        {"unknown menu keyword", "M MENU\nBEGIN\n  MENUITEMS \"a\", 1\nEND\n", "bad.rc:3:", "MENUITEMS"},
        {"unterminated string", "1 DIALOG 0, 0, 9, 9\nCAPTION \"never closed\nBEGIN\nEND\n", "bad.rc:2:", "unterminated string"},
        {"unterminated comment", "/* open\n\n", "bad.rc:1:", "unterminated comment"},
        {"emoji", "1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"ok \xF0\x9F\x98\x80\", 1, 0, 0, 1, 1\nEND\n", "bad.rc:3:", "U+1F600"},
        {"invalid UTF-8", "STRINGTABLE\nBEGIN\n  1 \"\xFF\xFE\"\nEND\n", "bad.rc:3:", "not valid UTF-8"},
        {"missing bitmap file", "\nLOGO BITMAP \"nosuch.bmp\"\n", "bad.rc:2:", "cannot open file \"nosuch.bmp\""},
        {"missing custom file", "1000 1000 \"gone.bmp\"\n", "bad.rc:1:", "cannot open file"},
        {"missing include", "#include \"nosuch.h\"\n", "bad.rc:1:", "cannot open file"},
        {"missing END", "M MENU\nBEGIN\n  MENUITEM \"a\", 1\n", "bad.rc:", "missing END"},
        {"typo in a style", "1 DIALOG 0, 0, 9, 9\nSTYLE WS_POPUP | WS_CHLD\nBEGIN\nEND\n", "bad.rc:2:", "unknown name \"WS_CHLD\""},
        {"coordinate too large", "1 DIALOG 0, 0, 40000, 9\nBEGIN\nEND\n", "bad.rc:1:", "out of range"},
        {"duplicate id", "STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "bad.rc:4:", "duplicate resource 1"},
        {"duplicate name", "A MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\na MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n", "bad.rc:5:", "duplicate"},
        {"empty popup", "M MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n  END\nEND\n", "bad.rc:3:", "at least one item"},
        {"SHIFT without VIRTKEY", "A ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n", "bad.rc:3:", "VIRTKEY"},
        {"long accelerator text", "A ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND\n", "bad.rc:3:", "one character"},
        {"ragged pixel rows", "B BITMAP\nBEGIN\n  COLOR \".\" 0\n  \"..\"\n  \"...\"\nEND\n", "bad.rc:5:", "pixel row"},
        {"pixel without colour", "B BITMAP\nBEGIN\n  COLOR \".\" 0\n  \"..\"\n  \".x\"\nEND\n", "bad.rc:5:", "'x' has no COLOR"},
        {"transparent bitmap", "B BITMAP\nBEGIN\n  COLOR \".\" TRANSPARENT\n  \".\"\nEND\n", "bad.rc:3:", "cursors and icons"},
        {"hotspot outside", "C CURSOR\nBEGIN\n  HOTSPOT 5, 0\n  COLOR \".\" 0\n  \"..\"\nEND\n", "bad.rc:3:", "hotspot"},
        {"unknown escape", "STRINGTABLE\nBEGIN\n  1 \"a\\q\"\nEND\n", "bad.rc:3:", "unknown escape"},
        {"unknown directive", "\n#ifdef X\n", "bad.rc:2:", "unknown directive #ifdef"},
        {"resource id 0", "0 MENU\nBEGIN\nEND\n", "bad.rc:1:", "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string output;
        // Exactly 1, the status for a refused script; wrong usage gives 2 and a crash -1.
        EXPECT_EQ(compile(c.script, output), 1);
        EXPECT_NE(output.find(c.where), std::string::npos) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // All cases share one directory, so a file left by an earlier case would show here as
        // well.
        EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
    }
}

TEST_F(TsrcRun, ErrorInAnIncludedFileNamesThatFile)
{
    // The string opens on the third line, after a blank one, so the line number must be counted
    // within the header and not in the script that includes it.
    write("ids.h", "#define ID_OK 1\n\n#define ID_BAD \"unterminated\n");
    std::string output;
    EXPECT_EQ(compile("#include \"ids.h\"\nSTRINGTABLE BEGIN ID_OK \"a\" END\n", output), 1);
    EXPECT_NE(output.find("ids.h:3: unterminated string"), std::string::npos) << output;
}

TEST_F(TsrcRun, BadBmpFilesAreRefused)
{
    write("text.bmp", "not a picture at all, just text");
    // The length is given because the text contains zero bytes, at the first of which a plain
    // literal would end. The 18 bytes have the right signature but stop after the 14-byte file
    // header and the first 4 bytes of the next one.
    write("short.bmp", std::string("BM\x40\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18));
    const std::pair<const char*, const char*> cases[] = {
        {"A BITMAP \"text.bmp\"\n", "not a BMP file"},
        {"A BITMAP \"short.bmp\"\n", "truncated"},
        {"A CURSOR \"short.bmp\"\n", "truncated"},
    };
    for (const auto& [script, message] : cases) {
        std::string output;
        EXPECT_EQ(compile(script, output), 1) << script;
        // The blame falls on the script line that names the picture, since a binary file has no
        // lines to point at.
        EXPECT_NE(output.find("bad.rc:1:"), std::string::npos) << output;
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

TEST_F(TsrcRun, AFailedRunLeavesTheOldOutputAlone)
{
    // Stands for the result of an earlier, successful run.
    write("out.cpp", "previous");
    std::string output;
    // The dialog has two of its four coordinates, so the script is refused. The tool must not open
    // its output for writing before it knows that the script is good, as that alone would empty
    // the file.
    EXPECT_EQ(compile("1 DIALOG 0, 0\n", output), 1);
    std::ifstream in(dir_ / "out.cpp");
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "previous");
}

TEST_F(TsrcRun, EmptyTableAndUsage)
{
    std::string output;
    // Needs no script; the table it writes has no entries, for a module without resources.
    EXPECT_EQ(run("--empty -o " + (dir_ / "empty.cpp").string(), output), 0) << output;
    std::ifstream in(dir_ / "empty.cpp");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("tsModuleResources = {nullptr, 0}"), std::string::npos) << text;

    // Without arguments the status is 2, which sets a wrong command line apart from a script that
    // failed.
    EXPECT_EQ(run("", output), 2);
    EXPECT_NE(output.find("usage"), std::string::npos);
    EXPECT_EQ(run((dir_ / "missing.rc").string() + " -o " + (dir_ / "x.cpp").string(), output), 1);
    // No line number follows the name, because the script itself could not be opened.
    EXPECT_NE(output.find("missing.rc: cannot open file"), std::string::npos) << output;
}
