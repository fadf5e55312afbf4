// File handles: _lopen and friends, OpenFile, and short writes on a drive
// that runs out of room.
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

// Drives the file-handle calls on files in a temporary directory mapped as C:, and checks the
// outcome in return values and on the host disk. Handles come from _lcreat, _lopen or OpenFile,
// pass through reads, writes and seeks, and end at _lclose. Drive mappings, the current directory
// and a drive's free-byte limit live outside the fixture: SetUp sets the first two, and the test
// that limits space lifts the limit itself. Some tests map A: as a second drive, which TearDown
// also unmaps.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_));
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    void TearDown() override
    {
        ts::kernel::UnmapDrive('C');
        ts::kernel::UnmapDrive('A');
    }
    tstest::TempDir dir_{"ts_file_io"};
    std::string root_;
};

TEST_F(FileIoTest, WritesSeeksAndReadsBack)
{
    const HFILE h = _lcreat("C:\\DATA.BIN", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "0123456789", 10), 10);
    // The rows run in order on one handle: 2 from the current position gives 6 because the row
    // before left it at 4. -3 from the end of ten bytes gives 7. A target before the start, or an
    // unknown origin such as 7, returns -1.
    struct Seek {
        LONG offset;
        int origin;
        LONG position;
    } seeks[] = {{0, SEEK_BEGIN, 0}, {4, SEEK_BEGIN, 4}, {2, SEEK_CURRENT, 6}, {-3, SEEK_END_, 7},
                 {0, SEEK_END_, 10}, {-11, SEEK_BEGIN, -1}, {0, 7, -1}};
    for (const Seek& s : seeks) {
        SCOPED_TRACE(s.offset);
        EXPECT_EQ(_llseek(h, s.offset, s.origin), s.position);
    }
    ASSERT_EQ(_llseek(h, 3, SEEK_BEGIN), 3);
    char buf[16] = {};
    // Reading 4 bytes from 3 leaves the position at 7 of 10, so the next read finds 3 bytes and
    // the one after finds none. The zeroed buffer ends the string after "3456".
    EXPECT_EQ(_lread(h, buf, 4), 4);
    EXPECT_STREQ(buf, "3456");
    EXPECT_EQ(_lread(h, buf, 16), 3);  // a short read at the end shows
    EXPECT_EQ(_lread(h, buf, 16), 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
    EXPECT_EQ(_lread(h, buf, 1), 0xFFFF);
    EXPECT_EQ(dir_.Read("DATA.BIN"), "0123456789");
}

TEST_F(FileIoTest, HandlesAreSmallAndReusedLowestFirst)
{
    dir_.Write("a", "a");
    const HFILE a = _lopen("C:\\A", OF_READ), b = _lopen("C:\\A", OF_READ), c = _lopen("C:\\A", OF_READ);
    EXPECT_GE(a, 5);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    _lclose(b);
    EXPECT_EQ(_lopen("C:\\a", OF_READ), b);
    _lclose(a);
    // b now names the handle opened again above, which took the freed number while c was still
    // open; this closes that second one.
    _lclose(b);
    _lclose(c);
}

TEST_F(FileIoTest, HugeTransfersGoThroughInOneCall)
{
    std::vector<char> data(200000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    const HFILE h = _lcreat("C:\\BIG", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_hwrite(h, data.data(), static_cast<LONG>(data.size())), 200000);
    ASSERT_EQ(_llseek(h, 0, SEEK_BEGIN), 0);
    // Ten bytes more than the file holds: the read must stop at the end and return 200000, and the
    // spare bytes are dropped before the comparison.
    std::vector<char> back(data.size() + 10);
    EXPECT_EQ(_hread(h, back.data(), static_cast<LONG>(back.size())), 200000);
    back.resize(data.size());
    EXPECT_EQ(back, data);
    _lclose(h);
}

TEST_F(FileIoTest, OpenHonoursTheAccessMode)
{
    dir_.Write("r.txt", "abc");
    const HFILE r = _lopen("C:\\R.TXT", OF_READ);
    ASSERT_GE(r, 0);
    EXPECT_EQ(_lwrite(r, "x", 1), 0xFFFF);  // read-only handle
    _lclose(r);
    const HFILE w = _lopen("C:\\R.TXT", OF_WRITE);
    ASSERT_GE(w, 0);
    char c;
    EXPECT_EQ(_lread(w, &c, 1), 0xFFFF);
    EXPECT_EQ(_lwrite(w, "X", 1), 1);
    _lclose(w);
    EXPECT_EQ(dir_.Read("r.txt"), "Xbc"); // _lopen never truncates

    stdfs::create_directories(root_ + "/dir");
    struct Bad {
        const char* path;
        int mode;
    } bad[] = {{"C:\\MISSING", OF_READ}, {"C:\\DIR", OF_READ}, {"C:\\NODIR\\R.TXT", OF_READ}, {"Q:\\R.TXT", OF_READ}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.path);
        EXPECT_EQ(_lopen(b.path, b.mode), HFILE_ERROR);
    }
}

TEST_F(FileIoTest, ReadOnlyFilesRefuseWriting)
{
    const HFILE h = _lcreat("C:\\RO.TXT", FA_RDONLY);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "ok", 2), 2);  // the creating handle may write
    _lclose(h);
    EXPECT_EQ(_lopen("C:\\RO.TXT", OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\RO.TXT", 0), HFILE_ERROR);
    const HFILE r = _lopen("C:\\RO.TXT", OF_READ);
    EXPECT_GE(r, 0);
    _lclose(r);
    EXPECT_EQ(dir_.Read("RO.TXT"), "ok");
}

TEST_F(FileIoTest, CreateTruncatesAndEmptyWriteSetsTheEnd)
{
    dir_.Write("t.txt", "long old content");
    HFILE h = _lcreat("C:\\T.TXT", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "new", 3), 3);
    _lclose(h);
    EXPECT_EQ(dir_.Read("t.txt"), "new"); // the existing file, case resolved
    EXPECT_FALSE(stdfs::exists(root_ + "/T.TXT"));

    h = _lopen("C:\\T.TXT", OF_READWRITE);
    ASSERT_EQ(_llseek(h, 1, SEEK_BEGIN), 1);
    // A write of no bytes still changes the file: it ends the file at the current position, so
    // "new" cut at 1 leaves "n".
    EXPECT_EQ(_lwrite(h, "", 0), 0);
    _lclose(h);
    EXPECT_EQ(dir_.Read("t.txt"), "n");
}

TEST_F(FileIoTest, WriteOnAFullDriveStopsShortAndSaysSo)
{
    // Gives C: a limit of 1024 bytes, whatever room the host has. The first write asks for 1500
    // and gets 1024; the next two get 0, which is a count and not the 0xFFFF of a failed write.
    ts::kernel::SetDriveFreeBytes('C', 1024);
    const HFILE h = _lcreat("C:\\FULL.BIN", 0);
    ASSERT_GE(h, 0);
    const std::string block(1500, 'x');
    EXPECT_EQ(_lwrite(h, block.data(), 1500), 1024);
    EXPECT_EQ(_lwrite(h, block.data(), 1), 0);
    EXPECT_EQ(_hwrite(h, block.data(), 10), 0);
    DOSDISKFREE info {};
    ASSERT_EQ(DosGetDiskFree(3, &info), 0);
    EXPECT_EQ(info.freeClusters, 0u);

    // Overwriting bytes already on the disk needs no room.
    ASSERT_EQ(_llseek(h, 0, SEEK_BEGIN), 0);
    EXPECT_EQ(_lwrite(h, "OVER", 4), 4);
    // A write that starts inside and runs past the end gets only the part inside.
    ASSERT_EQ(_llseek(h, 1014, SEEK_BEGIN), 1014);
    // The file ends at 1024, so 1024 - 1014 = 10 of the 20 bytes fit.
    EXPECT_EQ(_hwrite(h, block.data(), 20), 10);
    _lclose(h);
    EXPECT_EQ(stdfs::file_size(root_ + "/FULL.BIN"), 1024u);

    // Deleting gives the room back.
    ASSERT_EQ(DosDelete("C:\\FULL.BIN"), 0);
    ASSERT_EQ(DosGetDiskFree(0, &info), 0);
    EXPECT_EQ(static_cast<std::uint64_t>(info.freeClusters) * info.sectorsPerCluster * info.bytesPerSector, 1024u);
    const HFILE again = _lcreat("C:\\AGAIN.BIN", 0);
    EXPECT_EQ(_lwrite(again, block.data(), 1500), 1024);
    _lclose(again);
    ts::kernel::ClearDriveFreeBytes('C');
}

TEST_F(FileIoTest, OpenFileParsesTestsCreatesAndDeletes)
{
    dir_.Write("Pic/Photo.bmp", "BM");
    ts::kernel::CurrentDosCwd().dir[2] = "PIC";
    OFSTRUCT of {};

    EXPECT_EQ(OpenFile("new.bmp", &of, OF_PARSE), 0);  // parsing touches nothing
    EXPECT_STREQ(of.szPathName, "C:\\PIC\\new.bmp");
    EXPECT_FALSE(stdfs::exists(root_ + "/Pic/new.bmp"));

    EXPECT_GE(OpenFile("PHOTO.BMP", &of, OF_EXIST), 0);
    EXPECT_STREQ(of.szPathName, "C:\\Pic\\Photo.bmp");  // the name as the disk has it
    EXPECT_EQ(of.fFixedDisk, 1);

    // A missing last name and a missing directory give different errors. OF_CREATE makes the file
    // only, so a missing directory still stops it.
    struct Fail {
        const char* path;
        UINT style;
        UINT error;
    } fails[] = {
        {"MISSING.BMP", OF_EXIST, DOSERR_FILE_NOT_FOUND},
        {"MISSING.BMP", OF_READ, DOSERR_FILE_NOT_FOUND},
        {"C:\\NODIR\\A.BMP", OF_READ, DOSERR_PATH_NOT_FOUND},
        {"C:\\NODIR\\A.BMP", OF_CREATE, DOSERR_PATH_NOT_FOUND},
        {"Q:\\A.BMP", OF_READ, DOSERR_INVALID_DRIVE},
        {"MISSING.BMP", OF_DELETE, DOSERR_FILE_NOT_FOUND},
    };
    for (const Fail& f : fails) {
        SCOPED_TRACE(f.path);
        // Cleared on each pass so that an error code left by the row before cannot satisfy the
        // check.
        of = {};
        EXPECT_EQ(OpenFile(f.path, &of, f.style), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, f.error);
    }

    HFILE h = OpenFile("C:\\PIC\\OUT.BMP", &of, OF_CREATE | OF_WRITE);
    ASSERT_GE(h, 0);
    EXPECT_EQ(_lwrite(h, "data", 4), 4);
    _lclose(h);
    EXPECT_STREQ(of.szPathName, "C:\\Pic\\OUT.BMP");

    of = {};
    // OF_REOPEN takes the path from szPathName, so the name argument may be null.
    std::strcpy(of.szPathName, "C:\\PIC\\OUT.BMP");
    h = OpenFile(nullptr, &of, OF_READ | OF_REOPEN);
    ASSERT_GE(h, 0);
    char buf[8] = {};
    EXPECT_EQ(_lread(h, buf, sizeof(buf)), 4);
    _lclose(h);

    EXPECT_NE(OpenFile("OUT.BMP", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(stdfs::exists(root_ + "/Pic/OUT.BMP"));
}

TEST_F(FileIoTest, RemovableDriveIsNoFixedDisk)
{
    // A: and C: share one root here, so the drive type passed to MapDrive is what makes fFixedDisk
    // 0; C:, mapped with no type, gives 1 in the test above.
    ASSERT_TRUE(ts::kernel::MapDrive('A', root_, DRIVE_REMOVABLE));
    dir_.Write("f", "");
    OFSTRUCT of {};
    EXPECT_GE(OpenFile("A:\\F", &of, OF_EXIST), 0);
    EXPECT_EQ(of.fFixedDisk, 0);
}

// A FIFO or a device where a file is expected opens as nothing, at once:
// an open that waited for a writer would hang the program for ever.
TEST_F(FileIoTest, OnlyRegularFilesOpen)
{
    ASSERT_EQ(::mkfifo((root_ + "/pipe.bmp").c_str(), 0600), 0);
    // Supplies real character devices: NULL and ZERO match /dev/null and /dev/zero in spite of the
    // letter case. The host normally lets these be opened for reading and writing, so the refusal
    // has to come from the kind of file.
    ASSERT_TRUE(ts::kernel::MapDrive('A', "/dev"));
    for (const char* path : {"C:\\PIPE.BMP", "A:\\NULL", "A:\\ZERO"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(_lopen(path, OF_READ), HFILE_ERROR);
        EXPECT_EQ(_lopen(path, OF_READWRITE), HFILE_ERROR);
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(path, &of, OF_READ), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, static_cast<UINT>(DOSERR_ACCESS_DENIED));
        EXPECT_EQ(OpenFile(path, &of, OF_CREATE | OF_WRITE), HFILE_ERROR);
    }
    EXPECT_EQ(_lcreat("C:\\PIPE.BMP", 0), HFILE_ERROR);
    struct stat st {};
    // The FIFO must still be there as a FIFO: a refused create neither deletes it nor puts a
    // regular file in its place.
    ASSERT_EQ(::stat((root_ + "/pipe.bmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// C: is the user's own root: what the platform makes there is the owner's
// only; other drives follow the host's umask.
TEST_F(FileIoTest, FilesAndFoldersMadeOnTheUserRootAreTheOwnersOnly)
{
    // Lies inside C:'s root on the host but is reached through A:, so the modes below show that
    // the enclosing folder does not decide them.
    const stdfs::path other = stdfs::path(root_) / "other";
    stdfs::create_directories(other);
    ASSERT_TRUE(ts::kernel::MapDrive('A', other.string()));
    // Fixed so that the expected modes do not depend on who runs the test: 0666 without 022 is
    // 0644 for a file, and 0777 without 022 is 0755 for a folder. C: gives 0600 and 0700 under the
    // same mask. The mask belongs to the whole process, so it is put back before the checks.
    const mode_t mask = ::umask(022);
    EXPECT_NE(_lclose(_lcreat("C:\\NEW.TXT", 0)), HFILE_ERROR);
    EXPECT_EQ(DosMkDir("C:\\PRINT"), 0);
    OFSTRUCT of{};
    EXPECT_NE(_lclose(OpenFile("C:\\PRINT\\PAGE.PNG", &of, OF_CREATE | OF_WRITE)), HFILE_ERROR);
    EXPECT_NE(_lclose(_lcreat("A:\\SHARED.TXT", 0)), HFILE_ERROR);
    EXPECT_EQ(DosMkDir("A:\\DIR"), 0);
    ::umask(mask);
    struct Case {
        stdfs::path path;
        unsigned mode;
    } cases[] = {
        {stdfs::path(root_) / "NEW.TXT", 0600},
        {stdfs::path(root_) / "PRINT", 0700},
        {stdfs::path(root_) / "PRINT" / "PAGE.PNG", 0600},
        {other / "SHARED.TXT", 0644},
        {other / "DIR", 0755},
    };
    for (const Case& c : cases) {
        struct stat st {};
        ASSERT_EQ(::stat(c.path.c_str(), &st), 0) << c.path;
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.path;
    }
}

} // namespace
