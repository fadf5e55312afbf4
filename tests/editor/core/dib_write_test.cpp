// Writing BMP files and the free-space check in front of it.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

#include "dib_fixtures.h"

using namespace fixtures;

namespace {

std::uint32_t Le32(const Bytes& b, std::size_t at)
{
    // The top byte is widened first: a byte promotes to a signed int, and shifting 128 or more by
    // 24 would not fit in it.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// Copies the whole block by its allocated size, so comparing it with a file also shows any surplus
// bytes at its end.
Bytes BlockOf(TDib& d)
{
    auto* p = static_cast<std::uint8_t*>(GlobalLock(d.hDib));
    Bytes b(p, p + GlobalSize(d.hDib));
    GlobalUnlock(d.hDib);
    return b;
}

void Fill(TDib& d, std::uint8_t seed)
{
    // Line DWORD(-1) stands for the start of the pixel storage, not a row. The loop runs over
    // PixelBytes() from there and so fills the row padding too, which the file must also
    // reproduce.
    std::uint8_t* p = d.GetLinePointer(DWORD(-1));
    for (std::uint64_t i = 0; i < d.PixelBytes(); ++i) p[i] = std::uint8_t(i * 7 + seed);
    GlobalUnlock(d.hDib);
}

} // namespace

// The file is 14 header bytes and then the block as it lies in memory. The pixels start at 14 + 40
// = 54, and 256 quads add 1024 at 8 bits.
TEST(DibWrite, FileHeaderThenTheBlockExactly)
{
    TempDrive drive;
    struct Case {
        unsigned short bits;
        DWORD w, h;
        std::uint32_t offBits;
    } cases[] = {{24, 640, 480, 54}, {8, 5, 3, 54 + 1024}, {32, 3, 2, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TDib d(c.bits, c.w, c.h);
        Fill(d, std::uint8_t(c.bits));
        std::string path = TempDrive::dos("OUT.BMP");
        ASSERT_EQ(d.WriteFile(path.data()), 1);
        Bytes file = drive.read("OUT.BMP");
        Bytes block = BlockOf(d);
        ASSERT_EQ(file.size(), 14 + block.size());
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Le32(file, 2), file.size());
        EXPECT_EQ(Le32(file, 6), 0u);
        EXPECT_EQ(Le32(file, 10), c.offBits);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), file.begin() + 14));
        d.Clear();
    }
    TDib d(24, 640, 480);
    // Rows of 640 x 3 = 1920 bytes need no padding, and 480 of them make 921600.
    EXPECT_EQ(d.BlockBytes(), 40u + 921600u);
    d.Clear();
    EXPECT_EQ(drive.files(), std::vector<std::string>{"OUT.BMP"});  // no temporary file left
}

// The fixtures state their size and colour count in full, 5 x 4 x 3 = 60 bytes and 256 colours.
// Reading fills the size in from the dimensions, so a file that left it 0 would not come back
// identical.
TEST(DibWrite, CmykAndGreyFilesAreWrittenBackByteForByte)
{
    TempDrive drive;
    Bmp cmyk;
    cmyk.width = 5, cmyk.height = 3, cmyk.bits = 32, cmyk.sizeImage = 60;
    for (int i = 0; i < 60; ++i) cmyk.pixels.push_back(std::uint8_t(i * 13));
    Bmp grey;
    grey.width = 3, grey.height = 2, grey.clrUsed = 256, grey.sizeImage = 8, grey.table = GreyRamp();
    grey.pixels = {0, 128, 255, 0, 7, 8, 9, 0};
    for (const Bmp& b : {cmyk, grey}) {
        Bytes original = b.bytes();
        drive.write("IN.BMP", original);
        TDib d;
        std::string in = TempDrive::dos("IN.BMP"), out = TempDrive::dos("OUT.BMP");
        ASSERT_EQ(d.ReadFile(in.data()), 1);
        ASSERT_EQ(d.AdjustToFullcolor(), int(b.bits / 8));
        ASSERT_EQ(d.WriteFile(out.data()), 1);
        EXPECT_EQ(drive.read("OUT.BMP"), original);
        d.Clear();
    }
}

TEST(DibWrite, TooLittleRoomLeavesTheOldFileUntouched)
{
    TempDrive drive;
    drive.write("OLD.BMP", Bytes{1, 2, 3});
    // A row of 30 bytes is padded to 32, hence 1600 for 50 rows. Three clusters, 1536 bytes, are
    // too few and four, 2048, are enough.
    TDib d(24, 10, 50);  // block 40 + 1600: the file needs 1654 bytes
    std::string path = TempDrive::dos("OLD.BMP");
    // The drive reports whole 512-byte clusters.
    struct Case {
        std::uint64_t freeBytes;
        int result;
    } cases[] = {{1536, 0}, {2048, 1}, {0, 0}};
    for (const Case& c : cases) {
        ts::kernel::SetDriveFreeBytes('T', c.freeBytes);
        EXPECT_EQ(d.CheckFreeSpace(path.data()), c.result) << c.freeBytes;
    }
    // 100 bytes do not make one whole cluster, so the save must stop before it touches the
    // existing file.
    ts::kernel::SetDriveFreeBytes('T', 100);
    EXPECT_EQ(d.WriteFile(path.data()), 0);
    EXPECT_EQ(drive.read("OLD.BMP"), (Bytes{1, 2, 3}));
    EXPECT_EQ(drive.files(), std::vector<std::string>{"OLD.BMP"});
    d.Clear();
}

// Only the drive letter matters: the lower-case form is accepted, and SUB need not exist. '@' and
// '[' are the characters just before A and just after Z, which tests both ends of the range.
TEST(DibWrite, DrivesOfTheFreeSpaceCheck)
{
    TempDrive drive;
    TDib d(8, 4, 4);
    for (const char* path : {"t:\\A.BMP", "T:\\SUB\\A.BMP"}) EXPECT_EQ(d.CheckFreeSpace(const_cast<char*>(path)), 1) << path;
    // Letters outside A..Z and unmapped drives have no room.
    for (const char* path : {"[:\\A.BMP", "@:\\A.BMP", "Q:\\A.BMP"}) EXPECT_EQ(d.CheckFreeSpace(const_cast<char*>(path)), 0) << path;
    // Free space of 4 GiB and more must not wrap to "no room".
    ts::kernel::SetDriveFreeBytes('T', 5ull << 30);
    EXPECT_EQ(d.CheckFreeSpace(const_cast<char*>("T:\\A.BMP")), 1);
    d.Clear();
}

TEST(DibWrite, AShortWriteFailsAndKeepsTheOldFile)
{
    TempDrive drive;
    Bytes old(5000, 0x77);
    drive.write("PHOTO.BMP", old);
    TDib d(24, 300, 300);  // 270 KB: larger than the limit below
    Fill(d, 1);
    std::string path = TempDrive::dos("PHOTO.BMP");

    // The file-size limit makes the kernel's writes come up short.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = d.WriteFile(path.data());
    // Limit and handler are restored before any expectation runs, so the test's own output is not
    // cut short and a failure cannot leave them in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(drive.read("PHOTO.BMP"), old);
    EXPECT_EQ(drive.files(), std::vector<std::string>{"PHOTO.BMP"});
    // Without the limit the same save replaces the old file.
    EXPECT_EQ(d.WriteFile(path.data()), 1);
    EXPECT_EQ(drive.read("PHOTO.BMP").size(), 14 + d.BlockBytes());
    EXPECT_EQ(drive.files(), std::vector<std::string>{"PHOTO.BMP"});
    d.Clear();
}

// Replacing a file by renaming another over it needs write permission on the directory, not on the
// file, so mode 0444 alone would not stop such a save. The writer has to refuse by itself and
// leave the mode unchanged.
TEST(DibWrite, AReadOnlyFileIsNeverReplacedAndAStrayTemporaryIsKept)
{
    TempDrive drive;
    drive.write("LOCKED.BMP", Bytes{1, 2, 3});
    ASSERT_EQ(::chmod(drive.host("LOCKED.BMP").c_str(), 0444), 0);
    TDib d(8, 2, 2);
    std::string locked = TempDrive::dos("LOCKED.BMP");
    EXPECT_EQ(d.WriteFile(locked.data()), 0);
    EXPECT_EQ(drive.read("LOCKED.BMP"), (Bytes{1, 2, 3}));
    struct stat st {};
    ASSERT_EQ(::stat(drive.host("LOCKED.BMP").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // A file that happens to have the temporary name is not written over.
    drive.write("PHOTO.$$$", Bytes{9});
    std::string photo = TempDrive::dos("PHOTO.BMP");
    EXPECT_EQ(d.WriteFile(photo.data()), 1);
    EXPECT_EQ(drive.read("PHOTO.$$$"), Bytes{9});
    std::vector<std::string> files = drive.files();
    // Directory order is unspecified; sorted, '$' comes before 'B'.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"LOCKED.BMP", "PHOTO.$$$", "PHOTO.BMP"}));
    d.Clear();
}

// An image without a block and a path whose directory is missing both fail, and neither may leave
// a file behind, not even an empty one.
TEST(DibWrite, NothingToWriteOrNowhereToWriteIt)
{
    TempDrive drive;
    TDib empty;
    std::string path = TempDrive::dos("A.BMP");
    EXPECT_EQ(empty.WriteFile(path.data()), 0);
    TDib d(8, 2, 2);
    std::string missingDir = TempDrive::dos("NO\\SUCH\\A.BMP");
    EXPECT_EQ(d.WriteFile(missingDir.data()), 0);
    EXPECT_TRUE(drive.files().empty());
    d.Clear();
}
