// Private-profile (INI) files: reading, writing that keeps the rest of the
// file, WIN.INI and bare names in C:\WINDOWS, and writes that never lose the
// old file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task_state.h"
#include "tests/support/temp_dir.h"

namespace {

namespace stdfs = std::filesystem;

// Keys and values of the kind the programs store, with comments, blank
// lines, blanks around "=", duplicates, Shift-JIS bytes ("設定" 0x90 0xDD
// 0x92 0xE8, "ゾ" 0x83 0x5D whose second byte is "]") and CRLF endings.
const std::string kSample =
    "; viewer settings\r\n"
    "[dec]\r\n"
    "JPG=jpegdec.dll\r\n"
    "  bmp  =  dibdec.dll  \r\n"
    "jpg=second.dll\r\n"
    "\r\n"
    "[\x83\x5D]\r\n"
    "\x90\xDD\x92\xE8=\x90\xDD\x92\xE8\x83\x5C\r\n"
    "\r\n"
    "[List]\r\n"
    "icon=128, 96\r\n"
    "size=3,2\r\n"
    "pos=-1\r\n"
    "num=12abc\r\n"
    "bad=abc\r\n"
    "big=70000\r\n"
    "empty=\r\n";

// Each test runs on a fresh drive C backed by a temporary host directory holding WINDOWS and App.
// Tests go in through the Windows profile calls and check the result either through them again or
// on the raw bytes of the host file, so both the parser and the writer are pinned down.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        stdfs::create_directories(root_ + "/WINDOWS");
        stdfs::create_directories(root_ + "/App");
        // The drive table and the current directories live outside the fixture. Both are set here
        // so that a directory changed by an earlier test cannot redirect relative paths.
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_));
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    void TearDown() override
    {
        // The free-space limit and the mapping belong to the drive, not to this object, so both
        // are undone for the next test.
        ts::kernel::ClearDriveFreeBytes('C');
        ts::kernel::UnmapDrive('C');
    }
    // Reads one string and also checks that the returned count is the length without the closing
    // NUL. The default "<def>" occurs in no sample value, which tells a missing key from an empty
    // one.
    std::string read(const char* section, const char* key, const char* def = "<def>", int size = 256,
                     const char* file = "C:\\App\\tesview.ini")
    {
        // Filled with '#' so that an empty result proves the call wrote a NUL itself.
        std::vector<char> buf(static_cast<std::size_t>(size) + 1, '#');
        const int n = GetPrivateProfileString(section, key, def, buf.data(), size, file);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buf.data())));
        return buf.data();
    }
    tstest::TempDir dir_{"ts_profile"};
    std::string root_;
};

TEST_F(ProfileTest, ReadsValuesWithoutRegardToCase)
{
    dir_.Write("App/tesview.ini", kSample);
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"dec", "JPG", "jpegdec.dll"},
        {"DEC", "jpg", "jpegdec.dll"},  // the first of duplicate keys
        {"Dec", "BMP", "dibdec.dll"},   // blanks around key and value go
        {"list", "ICON", "128, 96"},    // inner blanks stay
        {"\x83\x5D", "\x90\xDD\x92\xE8", "\x90\xDD\x92\xE8\x83\x5C"},
        {"list", "empty", ""},
        {"list", "missing", "<def>"},
        {"nosection", "icon", "<def>"},
        {"viewer settings", "x", "<def>"},  // a comment is no section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read(c.section, c.key), c.value);
    }
    // A null default counts as an empty string.
    EXPECT_EQ(read("list", "missing", nullptr), "");
    EXPECT_EQ(read("dec", "jpg", "<def>", 256, "C:\\App\\NOFILE.INI"), "<def>");
}

// The last value ends at the end of the file without a line feed and must still be found. The
// upper-case DOS path also has to match App/lf.ini on the host.
TEST_F(ProfileTest, ReadsFilesWithPlainLineFeeds)
{
    dir_.Write("App/lf.ini", "[a]\nk=v\n[b]\nk=w");
    EXPECT_EQ(read("a", "k", "", 256, "C:\\APP\\LF.INI"), "v");
    EXPECT_EQ(read("b", "k", "", 256, "C:\\APP\\LF.INI"), "w");
}

// The size counts the closing NUL: "jpegdec.dll" has 11 characters, so 12 bytes hold it whole, 11
// bytes lose the last "l", and 1 byte holds only the NUL.
TEST_F(ProfileTest, CutsValuesToTheBufferOnCharacterBoundaries)
{
    dir_.Write("App/tesview.ini", kSample);
    struct Case {
        int size;
        const char* value;
    } cases[] = {
        {12, "jpegdec.dll"}, {11, "jpegdec.dl"}, {2, "j"}, {1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(read("dec", "jpg", "", c.size), c.value);
    }
    // Three bytes hold "設" and half of "定": the half is left out.
    EXPECT_EQ(read("\x83\x5D", "\x90\xDD\x92\xE8", "", 4), "\x90\xDD");
    // The default is cut by the same rule as a stored value: 7 bytes take the six characters of "a
    // long" and the NUL.
    EXPECT_EQ(read("dec", "missing", "a long default", 7), "a long");
    char untouched = '#';
    // With size 0 there is no room even for the NUL, so the buffer must not be touched.
    EXPECT_EQ(GetPrivateProfileString("dec", "jpg", "", &untouched, 0, "C:\\App\\tesview.ini"), 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ProfileTest, ListsSectionAndKeyNames)
{
    dir_.Write("App/tesview.ini", kSample);
    char buf[128];
    // A null section asks for the section names, each ended by a NUL, with one more NUL closing
    // the list. The count leaves out that last NUL: 4 + 3 + 5 = 12 here, so n + 1 bytes are
    // compared. The names contain NULs, hence strings built with an explicit length.
    int n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof(buf), "C:\\App\\tesview.ini");
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n) + 1), std::string("dec\0\x83\x5D\0List\0\0", 13));
    // A null key lists the keys of one section in the file's own spelling, without surrounding
    // blanks. The duplicate "jpg" is listed once.
    n = GetPrivateProfileString("DEC", nullptr, "", buf, sizeof(buf), "C:\\App\\tesview.ini");
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n) + 1), std::string("JPG\0bmp\0\0", 9));
    // Cut to the buffer, still closed by two NULs.
    n = GetPrivateProfileString("list", nullptr, "", buf, 8, "C:\\App\\tesview.ini");
    // "icon" and its NUL take 5 of the 8 bytes. The two closing NULs need 2 more, which leaves a
    // single byte for "size".
    EXPECT_EQ(std::string(buf, 8), std::string("icon\0s\0\0", 8));
    // No file, or no such section: an empty list.
    std::memset(buf, '#', sizeof(buf));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof(buf), "C:\\App\\none.ini"), 0);
    EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
    std::memset(buf, '#', sizeof(buf));
    EXPECT_EQ(GetPrivateProfileString("none", nullptr, "", buf, sizeof(buf), "C:\\App\\tesview.ini"), 0);
    EXPECT_EQ(std::string(buf, 2), std::string("\0\0", 2));
}

// Results are the low 16 bits, for parsed numbers and defaults alike: 70000 becomes 4464, and a
// default of -1 becomes 0xFFFF. An empty value has no digits and so gives the default, while "3,2"
// stops at the comma.
TEST_F(ProfileTest, ReadsIntegersFromTheirLeadingDigits)
{
    dir_.Write("App/tesview.ini", kSample);
    struct Case {
        const char* key;
        int def;
        UINT value;
    } cases[] = {
        {"pos", 5, 0xFFFF},   // -1 as the 16-bit value
        {"num", 5, 12},       // leading digits only
        {"bad", 5, 5},        // no digits: the default
        {"empty", -1, 0xFFFF},
        {"missing", 7, 7},
        {"big", 0, 70000 & 0xFFFF},
        {"size", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("LIST", c.key, c.def, "C:\\App\\tesview.ini"), c.value);
    }
}

TEST_F(ProfileTest, WritingCreatesFileSectionAndKey)
{
    EXPECT_TRUE(WritePrivateProfileString("photocd", "size", "3", "C:\\App\\new.ini"));
    EXPECT_EQ(dir_.Read("App/new.ini"), "[photocd]\r\nsize=3\r\n");
    EXPECT_TRUE(WritePrivateProfileString("list", "icon", "200,150", "C:\\App\\new.ini"));
    EXPECT_TRUE(WritePrivateProfileString("PHOTOCD", "mode", "1", "C:\\App\\new.ini"));
    EXPECT_TRUE(WritePrivateProfileString("photocd", "SIZE", "2", "C:\\App\\new.ini"));
    // An existing key keeps its place and spelling and only its value changes, so "SIZE" updates
    // "size". A new key goes after the last entry of its section, and a new section is set off by
    // a blank line.
    EXPECT_EQ(dir_.Read("App/new.ini"), "[photocd]\r\nsize=2\r\nmode=1\r\n\r\n[list]\r\nicon=200,150\r\n");
    // The writer's temporary file must be gone after a successful write too.
    EXPECT_EQ(dir_.Files("App"), (std::vector<std::string>{"new.ini"}));
}

TEST_F(ProfileTest, RewritingKeepsEveryOtherLine)
{
    dir_.Write("App/tesview.ini", kSample);
    ASSERT_TRUE(WritePrivateProfileString("DEC", "jpg", "newdec.dll", "C:\\App\\tesview.ini"));
    ASSERT_TRUE(WritePrivateProfileString("dec", "TIF", "tiffdec.dll", "C:\\App\\tesview.ini"));
    ASSERT_TRUE(WritePrivateProfileString("\x83\x5D", "\x90\xDD\x92\xE8", "\x95\x5C", "C:\\App\\tesview.ini"));
    std::string expected = kSample;
    // Only the first of the duplicate keys is rewritten, the one that reads return.
    // "jpg=second.dll" stays as it was.
    expected.replace(expected.find("JPG=jpegdec.dll"), 15, "JPG=newdec.dll");
    // The new key follows the section's last entry, ahead of the blank line that separates the
    // sections. The 16 skips "jpg=second.dll" and its CRLF.
    expected.replace(expected.find("jpg=second.dll\r\n") + 16, 0, "TIF=tiffdec.dll\r\n");
    // The search starts at "=" because the key has the same leading bytes as the value. Old and
    // new value both end in 0x5C, the ASCII backslash, here only the second byte of a character.
    expected.replace(expected.find("=\x90\xDD\x92\xE8\x83\x5C") + 1, 6, "\x95\x5C");
    EXPECT_EQ(dir_.Read("App/tesview.ini"), expected);
    EXPECT_EQ(read("dec", "jpg"), "newdec.dll");

    // Writing the value a key already has leaves the file alone.
    const auto before = stdfs::last_write_time(root_ + "/App/tesview.ini");
    // Comparing the modification time shows a needless rewrite that would leave the same bytes.
    ASSERT_TRUE(WritePrivateProfileString("list", "size", "3,2", "C:\\App\\tesview.ini"));
    EXPECT_EQ(stdfs::last_write_time(root_ + "/App/tesview.ini"), before);
}

// A null value deletes a key and a null key deletes the whole section.
TEST_F(ProfileTest, DeletesKeysAndSections)
{
    dir_.Write("App/tesview.ini", kSample);
    ASSERT_TRUE(WritePrivateProfileString("dec", "JPG", nullptr, "C:\\App\\tesview.ini"));  // every duplicate
    EXPECT_EQ(read("dec", "jpg"), "<def>");
    EXPECT_EQ(read("dec", "bmp"), "dibdec.dll");
    ASSERT_TRUE(WritePrivateProfileString("LIST", nullptr, nullptr, "C:\\App\\tesview.ini"));
    EXPECT_EQ(dir_.Read("App/tesview.ini"),
        "; viewer settings\r\n[dec]\r\n  bmp  =  dibdec.dll  \r\n\r\n"
        "[\x83\x5D]\r\n\x90\xDD\x92\xE8=\x90\xDD\x92\xE8\x83\x5C\r\n\r\n");
    // A comment after a section's last entry introduces what follows: it stays.
    dir_.Write("App/c.ini", "[a]\r\n; about k\r\nk=1\r\n\r\n; about b\r\n[b]\r\nk=2\r\n[a]\r\nj=3\r\n");
    // Both sections named "a" go. The comment above k=1 lies between the section's entries and
    // goes with them, as does the blank line after it.
    ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "C:\\App\\c.ini"));
    EXPECT_EQ(dir_.Read("App/c.ini"), "; about b\r\n[b]\r\nk=2\r\n");
    // Deleting from a file that does not exist creates nothing.
    EXPECT_TRUE(WritePrivateProfileString("a", "b", nullptr, "C:\\App\\none.ini"));
    EXPECT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, "C:\\App\\none.ini"));
    EXPECT_FALSE(stdfs::exists(root_ + "/App/none.ini"));
}

// Each case would read back as something else: a line break in a value could start a new section,
// "=" would split the key early, "]" would end the section name early, and a leading ";" would
// turn the entry into a comment.
TEST_F(ProfileTest, RefusesTextThatWouldBreakTheFile)
{
    dir_.Write("App/tesview.ini", kSample);
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"dec", "jpg", "a\r\n[evil]"}, {"dec", "a=b", "v"}, {"de]c", "k", "v"}, {"", "k", "v"},
        {"dec", "", "v"},              {"dec", ";k", "v"},  {"dec", "k\n", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "C:\\App\\tesview.ini"));
    }
    EXPECT_EQ(dir_.Read("App/tesview.ini"), kSample);
    // An unmapped drive and a missing directory fail as well; the writer does not create
    // directories.
    EXPECT_FALSE(WritePrivateProfileString("dec", "k", "v", "Q:\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString("dec", "k", "v", "C:\\NODIR\\x.ini"));
}

TEST_F(ProfileTest, BareNamesAndWinIniLiveInTheWindowsDirectory)
{
    dir_.Write("WINDOWS/KvtApp.INI", "[DLLS]\r\n_count=2\r\n");
    // The lower-case name finds KvtApp.INI, and the write below updates that same file instead of
    // creating a second one under the other spelling.
    EXPECT_EQ(GetPrivateProfileInt("dlls", "_COUNT", 0, "kvtapp.ini"), 2);
    EXPECT_TRUE(WritePrivateProfileString("DLLS", "_item0", "Effects", "kvtapp.ini"));
    EXPECT_EQ(dir_.Read("WINDOWS/KvtApp.INI"), "[DLLS]\r\n_count=2\r\n_item0=Effects\r\n");

    EXPECT_TRUE(WriteProfileString("windows", "Device", "Printer,drv,LPT1:"));
    EXPECT_EQ(dir_.Read("WINDOWS/WIN.INI"), "[windows]\r\nDevice=Printer,drv,LPT1:\r\n");
    char buf[64];
    EXPECT_EQ(GetProfileString("Windows", "device", "", buf, sizeof(buf)), 17);
    EXPECT_STREQ(buf, "Printer,drv,LPT1:");
    EXPECT_EQ(GetProfileInt("windows", "none", 42), 42);

    // A relative path with a directory is the task's, not the Windows one.
    ts::kernel::CurrentDosCwd().dir[2] = "APP";
    // Entry 2 of the directory table is drive C, counting A as 0, so ".\" means C:\APP here.
    EXPECT_TRUE(WritePrivateProfileString("a", "b", "c", ".\\local.ini"));
    EXPECT_TRUE(stdfs::exists(root_ + "/App/local.ini"));

    // Success returns the length without the NUL, 10 here, but a buffer that is too small returns
    // the size including it. Ten bytes cannot hold ten characters and a NUL, hence 11.
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof(buf)), 10);
    EXPECT_STREQ(buf, "C:\\WINDOWS");
    EXPECT_EQ(GetWindowsDirectory(buf, 10), 11);  // too small: the size it needs
    EXPECT_EQ(GetSystemDirectory(buf, sizeof(buf)), 17);
    EXPECT_STREQ(buf, "C:\\WINDOWS\\SYSTEM");
}

TEST_F(ProfileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    dir_.Write("App/tesview.ini", kSample);
    // A full drive fails the temporary file at once, or halfway through.
    for (std::uint64_t room : {0u, 100u}) {
        SCOPED_TRACE(room);
        ts::kernel::SetDriveFreeBytes('C', room);
        EXPECT_FALSE(WritePrivateProfileString("dec", "JPG", "lost.dll", "C:\\App\\tesview.ini"));
        EXPECT_FALSE(WritePrivateProfileString("new", "key", "v", "C:\\App\\tesview.ini"));
        // A short new file would fit into 100 bytes, so the value of 200 characters makes this
        // write run out of room in both rounds.
        EXPECT_FALSE(WritePrivateProfileString("new", "key", std::string(200, 'v').c_str(), "C:\\App\\fresh.ini"));
        EXPECT_EQ(dir_.Read("App/tesview.ini"), kSample);
        EXPECT_EQ(dir_.Files("App"), (std::vector<std::string>{"tesview.ini"}));
        DOSDISKFREE info {};
        // Drive numbers count from 1 here, so 3 is C.
        ASSERT_EQ(DosGetDiskFree(3, &info), 0);
        EXPECT_EQ(info.freeClusters * 512ull, room / 512 * 512);  // the room is all given back
    }
    // With room enough the same write goes through; the old file's bytes
    // are freed when the new one replaces it.
    ts::kernel::SetDriveFreeBytes('C', kSample.size() + 64);
    EXPECT_TRUE(WritePrivateProfileString("dec", "JPG", "ok.dll", "C:\\App\\tesview.ini"));
    EXPECT_EQ(read("dec", "jpg"), "ok.dll");
    EXPECT_EQ(dir_.Files("App"), (std::vector<std::string>{"tesview.ini"}));
    // This works only if the replaced file's bytes came back. The first write stores a file 5
    // bytes shorter than the sample, which would leave 64 + 5 = 69 bytes, too few for another full
    // copy.
    EXPECT_TRUE(WritePrivateProfileString("dec", "JPG", "again.dll", "C:\\App\\tesview.ini"));
}

// A file that exists but cannot be read must not be taken for an empty one, or a write would
// replace it with just the new entry.
TEST_F(ProfileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // A directory where the file should be: reads give the default, writes fail.
    stdfs::create_directories(root_ + "/App/dir.ini");
    EXPECT_EQ(read("a", "b", "<def>", 256, "C:\\App\\dir.ini"), "<def>");
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", "C:\\App\\dir.ini"));
    EXPECT_TRUE(stdfs::is_directory(root_ + "/App/dir.ini"));
}

TEST_F(ProfileTest, AFifoOrDeviceReadsAsNoFileAtOnce)
{
    // Nobody writes the FIFO: a read that opened it blocking would wait for ever.
    ASSERT_EQ(::mkfifo((root_ + "/WINDOWS/WIN.INI").c_str(), 0600), 0);
    char value[32] = {};
    EXPECT_EQ(GetProfileString("tessera", "Backend", "auto", value, sizeof value), 4);
    EXPECT_STREQ(value, "auto");
    EXPECT_EQ(GetProfileInt("tessera", "ScreenDepth", 24), 24u);
    // The write must fail too, since putting a regular file in its place would destroy the FIFO.
    EXPECT_FALSE(WriteProfileString("tessera", "Backend", "sdl"));
    EXPECT_TRUE(stdfs::is_fifo(root_ + "/WINDOWS/WIN.INI"));
    EXPECT_EQ(dir_.Files("WINDOWS"), (std::vector<std::string>{"WIN.INI"}));
    ASSERT_TRUE(ts::kernel::MapDrive('D', "/dev"));
    // This path reaches /dev/zero, which never ends, so reading it to the end would not return.
    EXPECT_EQ(read("a", "b", "<def>", 256, "D:\\ZERO"), "<def>");
    // TearDown unmaps only C.
    ts::kernel::UnmapDrive('D');
}

TEST_F(ProfileTest, ANewFileOnTheUserRootIsTheOwnersOnly)
{
    // The umask belongs to the whole process, so the old one is put back right after the write.
    // With 022 a file created with the usual 0666 would end up as 0644, so 0600 can only come from
    // the writer's own choice of mode.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(WritePrivateProfileString("a", "b", "c", "C:\\App\\fresh.ini"));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat((root_ + "/App/fresh.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
