// The DOS calls: searches from a sorted snapshot, delete, rename, directories,
// file times and attributes, free space, current drive and directory, drive
// types and network connections.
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
#include "platform/kernel/task_state.h"
#include "tests/support/temp_dir.h"

namespace {

namespace stdfs = std::filesystem;
using ts::kernel::CurrentDosCwd;

// Gives each test its own C: and D:, mapped to two directories below a temporary one. The drive
// table and the current directories live outside the fixture, so they are set up before each test
// and cleared after it.
class DosCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        stdfs::create_directories(root_ + "/c");
        stdfs::create_directories(root_ + "/d");
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_ + "/c"));
        ASSERT_TRUE(ts::kernel::MapDrive('D', root_ + "/d"));
        // Starts from default directories, so a test does not depend on where an earlier one had
        // changed to.
        CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    void TearDown() override
    {
        // Goes through the whole alphabet because some tests map more letters than the two from
        // SetUp.
        for (char l = 'A'; l <= 'Z'; ++l) ts::kernel::UnmapDrive(l);
        CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    // Paths below the C: root.
    // Files on drive C:.
    void put(const std::string& rel, const std::string& content = "") { dir_.Write("c/" + rel, content); }
    // Reads by the host's spelling of the name, so it also shows which letter case a DOS call left
    // on disk.
    std::string get(const std::string& rel) { return dir_.Read("c/" + rel); }
    std::string c() const { return root_ + "/c"; }

    // Every name a search yields, in order.
    static std::vector<std::string> walk(const char* pattern, BYTE attrib)
    {
        // The loop ends at the first nonzero result, whatever it is. An error therefore looks like
        // an empty or short list here, and exact codes are checked in other tests.
        std::vector<std::string> names;
        DOSFIND f {};
        for (int r = DosFindFirst(pattern, attrib, &f); r == 0; r = DosFindNext(&f)) names.push_back(f.longName);
        return names;
    }
    tstest::TempDir dir_{"ts_dos_calls"};
    std::string root_;
};

using Names = std::vector<std::string>;

// The order compares capitals, which decides where "_" goes: it comes after "Z" but before "a", so
// "_x.jpg" is last here and would be first if lower case were compared.
TEST_F(DosCallsTest, SearchComesSortedByUpperCasedName)
{
    for (const char* n : {"b.jpg", "A.JPG", "c.Jpg", "_x.jpg", "d.txt", "noext", ".hidden.jpg", "Sub/in.jpg"}) put(n);
    // A directory whose name fits the pattern, to show that it appears only when FA_DIREC is asked
    // for.
    stdfs::create_directories(c() + "/Dir.jpg");
    struct Case {
        const char* pattern;
        // The attribute adds to the normal files and does not select: with FA_DIREC the files are
        // still listed. A name with a leading dot counts as hidden and needs FA_HIDDEN.
        BYTE attrib;
        Names names;
    } cases[] = {
        {"C:\\*.JPG", 0, {"A.JPG", "b.jpg", "c.Jpg", "_x.jpg"}},
        {"C:\\*.jpg", FA_DIREC, {"A.JPG", "b.jpg", "c.Jpg", "Dir.jpg", "_x.jpg"}},
        {"C:\\*.jpg", FA_HIDDEN, {".hidden.jpg", "A.JPG", "b.jpg", "c.Jpg", "_x.jpg"}},
        {"C:\\*.*", 0, {"A.JPG", "b.jpg", "c.Jpg", "d.txt", "noext", "_x.jpg"}},
        {"C:\\*", 0, {"A.JPG", "b.jpg", "c.Jpg", "d.txt", "noext", "_x.jpg"}},
        {"C:\\?.JPG", 0, {"A.JPG", "b.jpg", "c.Jpg"}},
        {"C:\\NOEXT.*", 0, {"noext"}},  // "X.*" matches "X" too
        {"C:\\*.", 0, {"noext"}},       // names without an extension
        {"C:\\B.JPG", 0, {"b.jpg"}},
        {"C:\\SUB\\*.*", FA_DIREC, {".", "..", "in.jpg"}},  // the root has no "." and ".."
        {"C:\\*.*", FA_DIREC, {"A.JPG", "b.jpg", "c.Jpg", "d.txt", "Dir.jpg", "noext", "Sub", "_x.jpg"}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.pattern);
        EXPECT_EQ(walk(cs.pattern, cs.attrib), cs.names);
    }
}

TEST_F(DosCallsTest, SearchReportsSizeAttributesAndShortName)
{
    put("averyverylongname.jpeg", "12345");
    put("Sub/x");
    DOSFIND f {};
    ASSERT_EQ(DosFindFirst("C:\\AVERY*", 0, &f), 0);
    // The short name is cut to 12 bytes, while longName keeps the whole name.
    EXPECT_STREQ(f.name, "averyverylon");
    EXPECT_STREQ(f.longName, "averyverylongname.jpeg");
    EXPECT_EQ(f.size, 5u);
    EXPECT_EQ(f.attrib, FA_ARCH);
    EXPECT_EQ(DosFindNext(&f), DOSERR_NO_MORE_FILES);
    // Asked again after the end, the record must give the same answer and not start over.
    EXPECT_EQ(DosFindNext(&f), DOSERR_NO_MORE_FILES);

    ASSERT_EQ(DosFindFirst("C:\\SUB", FA_DIREC, &f), 0);
    EXPECT_EQ(f.attrib, FA_DIREC);
    EXPECT_EQ(f.size, 0u);
    // The search was left before its end, so its snapshot is released by hand.
    DosFindClose(&f);

    // A double-byte name is never cut in half: "x" and six double-byte
    // characters are 13 bytes, so the short name keeps "x" and five.
    put("x\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg");
    // The host name is UTF-8 and the program sees it in Shift-JIS, where each of the six
    // characters takes two bytes.
    ASSERT_EQ(DosFindFirst("C:\\*.JPG", 0, &f), 0);
    // "x" and five characters are 11 bytes; a twelfth would be the first half of the next
    // character, so the name stops one byte short of the limit.
    EXPECT_STREQ(f.name, "x\x93\xFA\x96\x7B\x8C\xEA\x93\xFA\x96\x7B");
    EXPECT_STREQ(f.longName, "x\x93\xFA\x96\x7B\x8C\xEA\x93\xFA\x96\x7B\x8C\xEA.jpg");
    DosFindClose(&f);
}

// A program may rename or create files while it walks a directory. The names are fixed by
// DosFindFirst, so no file is met twice and none turns up in mid-walk.
TEST_F(DosCallsTest, SearchWalksASnapshot)
{
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) put(n);
    DOSFIND f {};
    std::vector<std::string> seen;
    for (int r = DosFindFirst("C:\\*.JPG", 0, &f); r == 0; r = DosFindNext(&f)) {
        seen.push_back(f.longName);
        if (seen.size() == 1) {
            // Rewriting the file seen first under a later name, and adding a
            // new one, changes nothing in the walk.
            ASSERT_EQ(DosRename("C:\\A.JPG", "C:\\Z.JPG"), 0);
            put("bb.jpg");
        }
    }
    EXPECT_EQ(seen, (Names{"a.jpg", "b.jpg", "c.jpg"}));
    // A new search takes a new snapshot and sees both changes.
    EXPECT_EQ(walk("C:\\*.JPG", 0), (Names{"b.jpg", "bb.jpg", "c.jpg", "Z.JPG"}));
}

TEST_F(DosCallsTest, SearchFailuresAndStaleRecords)
{
    put("a.jpg");
    put("b.jpg");
    DOSFIND f {};
    // Three different failures: nothing matches, the directory is missing, or the drive is not
    // mapped.
    EXPECT_EQ(DosFindFirst("C:\\*.TIF", 0, &f), DOSERR_FILE_NOT_FOUND);
    EXPECT_EQ(DosFindFirst("C:\\NODIR\\*.*", 0, &f), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(DosFindFirst("Q:\\*.*", 0, &f), DOSERR_INVALID_DRIVE);

    // Closing in the middle frees the snapshot; the record then reads as ended.
    ASSERT_EQ(DosFindFirst("C:\\*.JPG", 0, &f), 0);
    DosFindClose(&f);
    EXPECT_EQ(DosFindNext(&f), DOSERR_NO_MORE_FILES);

    // A record never started, or full of garbage, is not followed.
    DOSFIND junk;
    // Fills the record with a pattern that no search wrote. DosFindNext has to notice this before
    // it uses anything stored in it.
    std::memset(&junk, 0x5A, sizeof(junk));
    EXPECT_EQ(DosFindNext(&junk), DOSERR_NO_MORE_FILES);
    // Starting again on a record in mid-walk drops the old walk.
    ASSERT_EQ(DosFindFirst("C:\\*.JPG", 0, &f), 0);
    ASSERT_EQ(DosFindFirst("C:\\B.JPG", 0, &f), 0);
    // The second search matched one file only, so it ends here; an old walk still going would have
    // returned another name.
    EXPECT_EQ(DosFindNext(&f), DOSERR_NO_MORE_FILES);
}

TEST_F(DosCallsTest, RenameFollowsDosRules)
{
    put("a.bmp", "A");
    put("b.bmp", "B");
    put("Sub/x");
    struct Case {
        const char *from, *to;
        int result;
    } cases[] = {
        {"C:\\A.BMP", "D:\\A.BMP", DOSERR_NOT_SAME_DEVICE},
        {"C:\\A.BMP", "B.BMP", DOSERR_ACCESS_DENIED},  // never over an existing file
        {"C:\\MISSING.BMP", "C:\\N.BMP", DOSERR_FILE_NOT_FOUND},
        {"C:\\A.BMP", "C:\\NODIR\\A.BMP", DOSERR_PATH_NOT_FOUND},
        {"Q:\\A.BMP", "Q:\\B.BMP", DOSERR_INVALID_DRIVE},
    };
    // The refused cases run first and must leave both files as they were, which the two reads
    // after the loop confirm.
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::string(cs.from) + " -> " + cs.to);
        EXPECT_EQ(DosRename(cs.from, cs.to), cs.result);
    }
    EXPECT_EQ(get("a.bmp"), "A");
    EXPECT_EQ(get("b.bmp"), "B");

    EXPECT_EQ(DosRename("C:\\A.BMP", "C:\\SUB\\Moved.bmp"), 0);
    EXPECT_EQ(get("Sub/Moved.bmp"), "A");
    // Names are looked up without regard to case, so source and target are the same file here. The
    // rule against existing targets must not apply, and the new spelling has to reach the disk.
    EXPECT_EQ(DosRename("C:\\SUB\\MOVED.BMP", "C:\\SUB\\MOVED.BMP"), 0);  // only the letter case changes
    EXPECT_EQ(get("Sub/MOVED.BMP"), "A");
    EXPECT_FALSE(stdfs::exists(c() + "/Sub/Moved.bmp"));
}

// Unlike DosRename, DosReplaceFile may overwrite its target. The refusals come first, then the way
// a program saves: write a new file, commit it, close it and put it in place of the old one.
TEST_F(DosCallsTest, ReplaceTakesTheOldFilesPlaceInOneStep)
{
    put("photo.jpg", "OLD");
    put("new.tmp", "NEW");
    put("other.tmp", "X");
    put("locked.jpg", "RO");
    ::chmod((c() + "/locked.jpg").c_str(), 0444);
    struct Case {
        const char *from, *to;
        int result;
    } refusals[] = {
        {"C:\\NEW.TMP", "D:\\PHOTO.JPG", DOSERR_NOT_SAME_DEVICE},
        {"C:\\MISSING.TMP", "C:\\PHOTO.JPG", DOSERR_FILE_NOT_FOUND},
        {"C:\\OTHER.TMP", "C:\\LOCKED.JPG", DOSERR_ACCESS_DENIED},  // read-only stays
    };
    for (const Case& cs : refusals) {
        SCOPED_TRACE(std::string(cs.from) + " -> " + cs.to);
        EXPECT_EQ(DosReplaceFile(cs.from, cs.to), cs.result);
    }
    // After a refusal the target still has its old content, whether it was read-only or its source
    // was missing.
    EXPECT_EQ(get("locked.jpg"), "RO");
    EXPECT_EQ(get("photo.jpg"), "OLD");

    HFILE h = _lopen("C:\\NEW.TMP", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    // The commit needs an open handle, so it comes before _lclose; the same call on the closed
    // handle has to fail.
    EXPECT_EQ(DosCommitFile(h), 0);
    _lclose(h);
    EXPECT_NE(DosCommitFile(h), 0);  // closed
    EXPECT_EQ(DosReplaceFile("C:\\NEW.TMP", "C:\\PHOTO.JPG"), 0);
    EXPECT_EQ(get("photo.jpg"), "NEW");
    EXPECT_FALSE(stdfs::exists(c() + "/new.tmp"));
    EXPECT_EQ(DosReplaceFile("C:\\OTHER.TMP", "C:\\Fresh.jpg"), 0);  // no old file: a rename
    EXPECT_EQ(get("Fresh.jpg"), "X");
}

TEST_F(DosCallsTest, DeleteAndDirectories)
{
    put("f.txt");
    put("Full/x");
    stdfs::create_directories(c() + "/Empty");
    // The read-only attribute is given at creation. The file has to be closed at once, as only its
    // presence matters for the delete below.
    const HFILE ro = _lcreat("C:\\RO.TXT", FA_RDONLY);
    _lclose(ro);
    struct Case {
        // The three calls take one path and return a code, so a pointer to the call lets one table
        // drive them all.
        int (*call)(LPCSTR);
        const char* path;
        int result;
    } cases[] = {
        {DosDelete, "C:\\MISSING", DOSERR_FILE_NOT_FOUND},
        {DosDelete, "C:\\NODIR\\F.TXT", DOSERR_PATH_NOT_FOUND},
        {DosDelete, "C:\\RO.TXT", DOSERR_ACCESS_DENIED},
        {DosDelete, "C:\\EMPTY", DOSERR_ACCESS_DENIED},
        {DosMkDir, "C:\\F.TXT", DOSERR_ACCESS_DENIED},
        {DosMkDir, "C:\\EMPTY", DOSERR_ACCESS_DENIED},
        {DosMkDir, "C:\\NODIR\\NEW", DOSERR_PATH_NOT_FOUND},
        {DosRmDir, "C:\\FULL", DOSERR_ACCESS_DENIED},
        {DosRmDir, "C:\\MISSING", DOSERR_PATH_NOT_FOUND},
        {DosRmDir, "C:\\F.TXT", DOSERR_PATH_NOT_FOUND},
        {DosDelete, "C:\\F.TXT", 0},
        {DosMkDir, "C:\\EMPTY\\New", 0},
        {DosRmDir, "C:\\EMPTY\\NEW", 0},
        {DosRmDir, "C:\\EMPTY", 0},
    };
    // The order of the table matters. F.TXT serves as an obstacle for DosMkDir and DosRmDir before
    // it is deleted, and New has to be removed before EMPTY can be.
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.path);
        EXPECT_EQ(cs.call(cs.path), cs.result);
    }
    EXPECT_FALSE(stdfs::exists(c() + "/f.txt"));
    EXPECT_FALSE(stdfs::exists(c() + "/Empty"));
    EXPECT_TRUE(stdfs::exists(c() + "/RO.TXT"));
}

TEST_F(DosCallsTest, FileTimeRoundTripsAsDosDateAndTime)
{
    const HFILE h = _lcreat("C:\\T.BIN", 0);
    ASSERT_GE(h, 0);
    // The date packs the years since 1980 from bit 9, the month from bit 5 and the day below: (16
    // << 9) + (7 << 5) + 14 = 8430.
    const WORD date = static_cast<WORD>(((1996 - 1980) << 9) | (7 << 5) | 14);
    // The time packs hours from bit 11, minutes from bit 5 and seconds in steps of two. An even 58
    // becomes 29 and comes back unchanged; an odd second could not.
    const WORD time = static_cast<WORD>((13 << 11) | (45 << 5) | (58 / 2));
    EXPECT_EQ(DosSetFileTime(h, date, time), 0);
    WORD d = 0, t = 0;
    EXPECT_EQ(DosGetFileTime(h, &d, &t), 0);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, time);
    _lclose(h);

    DOSFIND f {};
    // The search reads the time from the directory after the file is closed, so this shows that
    // closing did not replace it with the current time.
    ASSERT_EQ(DosFindFirst("C:\\T.BIN", 0, &f), 0);
    EXPECT_EQ(f.date, date);
    EXPECT_EQ(f.time, time);
    EXPECT_EQ(DosGetFileTime(h, &d, &t), 6);  // closed handle
    EXPECT_EQ(DosSetFileTime(h, date, time), 6);
}

TEST_F(DosCallsTest, AttributesOfFilesAndDirectories)
{
    put("f.txt");
    put("Sub/x");
    const HFILE ro = _lcreat("C:\\RO.TXT", FA_RDONLY);
    _lclose(ro);
    struct Case {
        const char* path;
        int result;
        BYTE attrib;
    } cases[] = {
        {"C:\\F.TXT", 0, FA_ARCH},
        {"C:\\RO.TXT", 0, FA_ARCH | FA_RDONLY},
        {"C:\\SUB", 0, FA_DIREC},
        {"C:\\MISSING", DOSERR_FILE_NOT_FOUND, 0xEE},
        {"C:\\NODIR\\X", DOSERR_PATH_NOT_FOUND, 0xEE},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.path);
        // A marker value that none of the expected attributes equals: the failing rows want it
        // back, which shows that a failed call leaves the output untouched.
        BYTE a = 0xEE;
        EXPECT_EQ(DosGetAttributes(cs.path, &a), cs.result);
        EXPECT_EQ(a, cs.attrib);
    }
}

TEST_F(DosCallsTest, FreeSpaceComesFromTheOverrideOrTheHost)
{
    // Turns the DOS answer into bytes, with -1 for a failed call. The cast comes first so that the
    // whole product is worked out in 64 bits.
    auto freeBytes = [](int drive) {
        DOSDISKFREE info {};
        if (DosGetDiskFree(drive, &info) != 0) return std::int64_t{-1};
        return static_cast<std::int64_t>(info.freeClusters) * info.sectorsPerCluster * info.bytesPerSector;
    };
    ts::kernel::SetDriveFreeBytes('C', 1u << 20);
    // Drives are numbered from 1 here, so 3 is C: and 5 is E:.
    EXPECT_EQ(freeBytes(3), 1 << 20);
    EXPECT_EQ(freeBytes(0), 1 << 20);  // 0 is the current drive
    ts::kernel::SetDriveFreeBytes('C', 1000);
    // 1000 bytes hold one full sector of 512, and the remaining 488 are dropped.
    EXPECT_EQ(freeBytes(3), 512);  // whole sectors only
    // Huge disks stay below 2 GiB so the callers' 32-bit products hold.
    ts::kernel::SetDriveFreeBytes('C', 1ull << 40);
    // A terabyte is reported as just under 2 GiB. The lower bound makes sure that the value is
    // capped near the limit and has not wrapped to something small.
    EXPECT_GT(freeBytes(3), 0x7F000000);
    EXPECT_LE(freeBytes(3), 0x7FFFFFFF);
    ts::kernel::ClearDriveFreeBytes('C');
    // With the override gone the answer depends on the host's disk, so only success can be
    // checked.
    EXPECT_GE(freeBytes(3), 0);
    EXPECT_EQ(freeBytes(5), -1);  // E: is not mapped
    EXPECT_EQ(freeBytes(27), -1);
}

TEST_F(DosCallsTest, CurrentDriveAndDirectory)
{
    put("Pic/New/a.bmp", "A");
    EXPECT_EQ(DosGetDrive(), 3);
    EXPECT_EQ(DosSetDrive(5), DOSERR_INVALID_DRIVE);
    // A refused change must leave the current drive as it was.
    EXPECT_EQ(DosGetDrive(), 3);

    EXPECT_EQ(DosChDir("pic\\new"), 0);
    char dir[64] = "?";
    EXPECT_EQ(DosGetCurDir(0, dir, sizeof(dir)), 0);
    EXPECT_STREQ(dir, "Pic\\New");  // kept as the host spells it
    // Has no drive and no directory, so it opens only if the change of directory took effect; the
    // capitals again find a.bmp.
    const HFILE h = _lopen("A.BMP", OF_READ);  // relative to it
    EXPECT_GE(h, 0);
    _lclose(h);
    EXPECT_EQ(DosChDir(".."), 0);
    EXPECT_EQ(DosGetCurDir(3, dir, sizeof(dir)), 0);
    EXPECT_STREQ(dir, "Pic");
    // A buffer of 3 bytes holds "Pi" and the terminator, and the call still reports success.
    EXPECT_EQ(DosGetCurDir(3, dir, 3), 0);  // cut to the buffer
    EXPECT_STREQ(dir, "Pi");

    // Another drive's directory changes without changing the current drive.
    stdfs::create_directories(root_ + "/d/Work");
    // Each drive remembers its own directory. Here D: moves to Work while C: stays current, and
    // the directory shows up under number 0 once D: is selected.
    EXPECT_EQ(DosChDir("D:\\WORK"), 0);
    EXPECT_EQ(DosGetDrive(), 3);
    EXPECT_EQ(DosGetCurDir(4, dir, sizeof(dir)), 0);
    EXPECT_STREQ(dir, "Work");
    EXPECT_EQ(DosSetDrive(4), 0);
    EXPECT_EQ(DosGetDrive(), 4);
    EXPECT_EQ(DosGetCurDir(0, dir, sizeof(dir)), 0);
    EXPECT_STREQ(dir, "Work");

    EXPECT_EQ(DosChDir("C:\\MISSING"), DOSERR_PATH_NOT_FOUND);
    // The path exists but is a file, which counts as a missing path for a change of directory.
    EXPECT_EQ(DosChDir("C:\\PIC\\NEW\\A.BMP"), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(DosChDir("Q:\\"), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(DosGetCurDir(17, dir, sizeof(dir)), DOSERR_INVALID_DRIVE);
    // The current directory of a drive cannot be removed.
    EXPECT_EQ(DosRmDir("D:\\WORK"), 16);
}

TEST_F(DosCallsTest, DriveTypesAndNetworkConnections)
{
    stdfs::create_directories(root_ + "/share");
    ASSERT_TRUE(ts::kernel::MapDrive('A', root_ + "/d", DRIVE_REMOVABLE));
    ASSERT_TRUE(ts::kernel::MapDrive('P', root_ + "/share", DRIVE_REMOTE));
    ASSERT_TRUE(ts::kernel::MapDrive('Q', root_ + "/share"));
    // The last argument marks Q: as having no network connection behind it, so it reports the same
    // type as P: but WNetGetConnection has to fail for it.
    ts::kernel::SetDriveType('Q', DRIVE_REMOTE, false);  // a CD-ROM-like drive
    struct Case {
        char letter;
        UINT type;
        bool connected;
    } cases[] = {
        {'A', DRIVE_REMOVABLE, false}, {'C', DRIVE_FIXED, false}, {'E', 0, false},
        {'P', DRIVE_REMOTE, true},     {'Q', DRIVE_REMOTE, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.letter);
        // Drives count from 0 in this call, so A: is 0 and 25 is the last valid number, unlike the
        // DOS calls above, where A: is 1.
        EXPECT_EQ(GetDriveType(cs.letter - 'A'), cs.type);
        const char local[] = {cs.letter, ':', '\0'};
        char remote[128] = "";
        UINT size = sizeof(remote);
        EXPECT_EQ(WNetGetConnection(local, remote, &size) == 0, cs.connected);
        if (cs.connected) {
            // The name of a connected share starts with two backslashes; the rest is left open.
            EXPECT_EQ(std::string(remote).substr(0, 2), "\\\\");
        }
    }
    EXPECT_EQ(GetDriveType(-1), 0u);
    EXPECT_EQ(GetDriveType(26), 0u);
    char small[4];
    UINT size = sizeof(small);
    // Size works both ways: it goes in as the room in the buffer, here 4 bytes, and on failure
    // comes back as the room needed, so a caller can try again.
    EXPECT_NE(WNetGetConnection("P:", small, &size), 0);
    EXPECT_GT(size, sizeof(small));  // tells the size it needs
}

} // namespace
