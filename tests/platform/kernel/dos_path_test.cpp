// DOS paths over the drive map: case-insensitive resolution (exact match
// first), folding against the task's current directory, host <-> DOS paths
// and DosSplitPath.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/file.h"
#include "platform/kernel/task_state.h"
#include "tests/support/temp_dir.h"

namespace {

namespace stdfs = std::filesystem;
using ts::kernel::CurrentDosCwd;

// Checks DOS path handling against real files in a temporary directory mapped as C:. Tests build
// small host trees, turn DOS paths into host paths through host(), and go back with HostToDosPath.
// The drive map and current directory outlive a test object, so SetUp gives a known start and
// TearDown clears what tests changed. One test needs names that differ only in letter case, so the
// host file system must be case-sensitive. The splitting test at the end works on text alone,
// without the fixture.
class DosPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_));
        CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    void TearDown() override
    {
        // Takes in the letters that tests map as well as C:. A Z: left bound to a temporary
        // directory would break a later lookup that relies on Z: standing for the host root.
        for (char l : {'C', 'D', 'P', 'Z'}) ts::kernel::UnmapDrive(l);
        CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    void touch(const std::string& rel)
    {
        stdfs::create_directories((stdfs::path(root_) / rel).parent_path());
        std::ofstream(root_ + "/" + rel) << rel;
    }
    std::string host(const std::string& dos)
    {
        std::string h;
        return ts::kernel::DosToHostPath(dos, h) ? h : "<none>";
    }
    tstest::TempDir dir_{"ts_dos_path"};
    std::string root_;
};

TEST_F(DosPathTest, ResolvesNamesInEitherLetterCase)
{
    touch("Pic/Photo.BMP");
    for (const char* dos : {"C:\\Pic\\Photo.BMP", "C:\\PIC\\PHOTO.BMP", "c:\\pic\\photo.bmp", "c:/PIC/photo.Bmp"}) {
        SCOPED_TRACE(dos);
        EXPECT_EQ(host(dos), root_ + "/Pic/Photo.BMP");
    }
}

TEST_F(DosPathTest, ExactMatchWinsThenFirstInNameOrder)
{
    touch("a.txt");
    touch("A.TXT");
    touch("A.txt");
    // The last row has no file of its own spelling. In byte order "A.TXT" comes before "A.txt"
    // because they first differ at the third character, where 'T' (0x54) is below 't' (0x74).
    struct Case {
        const char* dos;
        const char* hostName;
    } cases[] = {
        {"C:\\a.txt", "a.txt"},
        {"C:\\A.TXT", "A.TXT"},
        {"C:\\A.txt", "A.txt"},
        {"C:\\a.TXT", "A.TXT"},  // no exact match: "A.TXT" < "A.txt" < "a.txt"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(host(c.dos), root_ + "/" + c.hostName);
    }
}

TEST_F(DosPathTest, NewFileResolvesItsDirectoryAndKeepsItsName)
{
    touch("Pic/x");
    touch("plain.txt");
    EXPECT_EQ(host("C:\\PIC\\New.Bmp"), root_ + "/Pic/New.Bmp");
    EXPECT_EQ(host("C:\\"), root_);
    EXPECT_EQ(host("C:\\MISSING\\A.BMP"), "<none>");   // a directory on the way is missing
    EXPECT_EQ(host("C:\\PLAIN.TXT\\A.BMP"), "<none>"); // a file is no directory
    EXPECT_EQ(host("Q:\\A.BMP"), "<none>");            // unmapped drive
}

TEST_F(DosPathTest, ResolvesShiftJisNamesWhoseSecondByteIsABackslash)
{
    // The host holds UTF-8 names; the programs see Shift-JIS. U+8868 is
    // 0x95 0x5C, whose second byte is "\".
    touch("\xE8\xA1\xA8/\xE5\x86\x99\xE7\x9C\x9F.bmp");
    // The bytes run 95 5C 5C 8E CA 90 5E: the first 5C completes a character and the second one
    // separates names. A split that looked at single bytes would cut the directory name in half.
    EXPECT_EQ(host("C:\\\x95\x5C\\\x8E\xCA\x90\x5E.BMP"), root_ + "/\xE8\xA1\xA8/\xE5\x86\x99\xE7\x9C\x9F.bmp");
    std::string dos;
    ASSERT_TRUE(ts::kernel::HostToDosPath(root_ + "/\xE8\xA1\xA8/\xE5\x86\x99\xE7\x9C\x9F.bmp", dos));
    EXPECT_EQ(dos, "C:\\\x95\x5C\\\x8E\xCA\x90\x5E.bmp");
}

TEST_F(DosPathTest, FullPathFoldsAgainstTheTasksCurrentDirectory)
{
    ASSERT_TRUE(ts::kernel::MapDrive('D', root_));
    // drive counts from 1 while dir counts from 0: drive 3 is C:, whose directory is dir[2], and
    // dir[3] belongs to D:. Stored directories carry no drive and no leading backslash.
    CurrentDosCwd().drive = 3;
    CurrentDosCwd().dir[2] = "PIC\\NEW";
    CurrentDosCwd().dir[3] = "WORK";
    // The test creates none of these names, so folding needs nothing on disk. In the row with B,
    // "." vanishes, ".." takes B away and the trailing separator is dropped, leaving C:\A\C.
    // "d:f.bmp" starts from D:'s own directory, WORK, although C: is current.
    struct Case {
        const char* given;
        const char* full;
    } cases[] = {
        {"a.bmp", "C:\\PIC\\NEW\\a.bmp"},
        {"..\\b.bmp", "C:\\PIC\\b.bmp"},
        {"..\\..\\..\\..\\c.bmp", "C:\\c.bmp"},  // ".." stops at the root
        {"\\ROOT\\d.bmp", "C:\\ROOT\\d.bmp"},
        {"/x/y", "C:\\x\\y"},
        {"C:e.bmp", "C:\\PIC\\NEW\\e.bmp"},
        {"d:f.bmp", "D:\\WORK\\f.bmp"},
        {"D:\\g.bmp", "D:\\g.bmp"},
        {"C:", "C:\\PIC\\NEW"},
        {"C:\\A\\.\\B\\..\\C\\", "C:\\A\\C"},
        {"C:\\..", "C:\\"},
        {".", "C:\\PIC\\NEW"},
        {"\x95\x5C\\h", "C:\\PIC\\NEW\\\x95\x5C\\h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string full;
        ASSERT_TRUE(ts::kernel::FullDosPath(c.given, full));
        EXPECT_EQ(full, c.full);
    }
    std::string full;
    EXPECT_FALSE(ts::kernel::FullDosPath("", full));
    EXPECT_FALSE(ts::kernel::FullDosPath("1:\\x", full));
}

TEST_F(DosPathTest, RelativePathsResolveFromTheCurrentDirectory)
{
    touch("Pic/Old/a.bmp");
    // Spelled in another letter case than the disk's Pic/Old, so the current directory's names
    // must go through the same matching as the path's own.
    CurrentDosCwd().dir[2] = "PIC\\OLD";
    EXPECT_EQ(host("A.BMP"), root_ + "/Pic/Old/a.bmp");
    EXPECT_EQ(host("..\\OLD\\A.BMP"), root_ + "/Pic/Old/a.bmp");
    CurrentDosCwd().dir[2] = "";
    EXPECT_EQ(host("A.BMP"), root_ + "/A.BMP");
}

TEST_F(DosPathTest, HostPathTakesTheLongestMappedRoot)
{
    stdfs::create_directories(root_ + "/prog/bin");
    ASSERT_TRUE(ts::kernel::MapDrive('P', root_ + "/prog/"));
    // The file under /prog/bin lies below both C: and P:, and the longer root wins. /progress
    // begins with the letters of /prog but has no slash after them, so it stays on C:. The paths
    // need not exist: /a is never created, yet /a/../pic folds.
    struct Case {
        std::string hostPath;
        const char* dos;
    } cases[] = {
        {root_ + "/pic/a.bmp", "C:\\pic\\a.bmp"},
        {root_, "C:\\"},
        {root_ + "/prog/bin/tesview", "P:\\bin\\tesview"},
        {root_ + "/prog", "P:\\"},
        {root_ + "/progress/x", "C:\\progress\\x"},  // a root matches whole names only
        {root_ + "/a/../pic/./b.bmp", "C:\\pic\\b.bmp"},
        {"/usr/share/x", "Z:\\usr\\share\\x"},  // outside every root: Z: is the host root
        {"/", "Z:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostPath);
        std::string dos;
        ASSERT_TRUE(ts::kernel::HostToDosPath(c.hostPath, dos));
        EXPECT_EQ(dos, c.dos);
    }
    // Once Z: is mapped elsewhere, a path outside every root has no DOS name.
    ASSERT_TRUE(ts::kernel::MapDrive('Z', root_ + "/prog/bin"));
    std::string dos;
    EXPECT_FALSE(ts::kernel::HostToDosPath("/usr/share/x", dos));
}

TEST_F(DosPathTest, DriveMapBindsOnlyExistingDirectories)
{
    EXPECT_EQ(ts::kernel::DriveRoot('C'), root_);
    EXPECT_EQ(ts::kernel::DriveRoot('c'), root_);
    EXPECT_EQ(ts::kernel::DriveRoot('D'), "");
    EXPECT_FALSE(ts::kernel::MapDrive('D', root_ + "/missing"));
    touch("file");
    EXPECT_FALSE(ts::kernel::MapDrive('D', root_ + "/file"));
    EXPECT_FALSE(ts::kernel::MapDrive('1', root_));
    ts::kernel::UnmapDrive('C');
    EXPECT_EQ(ts::kernel::DriveRoot('C'), "");
}

TEST(DosSplitPath, SplitsDriveDirectoryNameAndExtension)
{
    // In each row the four parts joined give the path back, with its slashes unchanged. The
    // extension starts at the last dot after the last separator, so c.tar.gz gives c.tar and .gz.
    struct Case {
        const char* path;
        const char *drive, *dir, *name, *ext;
        int flags;
    } cases[] = {
        {"C:\\DIR\\NAME.EXT", "C:", "\\DIR\\", "NAME", ".EXT", FNS_DRIVE | FNS_DIRECTORY | FNS_FILENAME | FNS_EXTENSION},
        {"NAME.EXT", "", "", "NAME", ".EXT", FNS_FILENAME | FNS_EXTENSION},
        {"C:NAME", "C:", "", "NAME", "", FNS_DRIVE | FNS_FILENAME},
        {"\\A.B\\C", "", "\\A.B\\", "C", "", FNS_DIRECTORY | FNS_FILENAME},  // a dot in a directory is no extension
        {"C:\\", "C:", "\\", "", "", FNS_DRIVE | FNS_DIRECTORY},
        {"a/b/c.tar.gz", "", "a/b/", "c.tar", ".gz", FNS_DIRECTORY | FNS_FILENAME | FNS_EXTENSION},
        {"*.JPG", "", "", "*", ".JPG", FNS_FILENAME | FNS_EXTENSION | FNS_WILDCARDS},
        {"averyverylongname.jpeg", "", "", "averyverylongname", ".jpeg", FNS_FILENAME | FNS_EXTENSION},
        // U+8868 ends in 0x5C: it is no separator.
        {"C:\\\x95\x5C.BMP", "C:", "\\", "\x95\x5C", ".BMP", FNS_DRIVE | FNS_DIRECTORY | FNS_FILENAME | FNS_EXTENSION},
        {"", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Seeded with "?" so that a part the path lacks must be written out as an empty string to
        // pass. drive has room for the letter, the colon and the terminator.
        char drive[3] = "?", dir[256] = "?", name[256] = "?", ext[256] = "?";
        EXPECT_EQ(DosSplitPath(c.path, drive, dir, name, ext), c.flags);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
    }
    EXPECT_EQ(DosSplitPath("C:\\X.Y", nullptr, nullptr, nullptr, nullptr),
              FNS_DRIVE | FNS_DIRECTORY | FNS_FILENAME | FNS_EXTENSION);
}

} // namespace
