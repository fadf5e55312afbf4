// The bounded reader every decoder reads its file through.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/common/file_reader.h"

namespace {

using decode_test::Bytes;
using decode_test::TempDir;

// Runs FileReader over small files written to a temporary directory and opened with _lopen,
// covering values read in sequence, direct reads and range checks. The fixture owns the handle and
// closes it in TearDown, before the directory is removed. It holds one handle, so a test calls
// open once; a second call would lose the first handle unclosed.
class FileReaderTest : public ::testing::Test {
protected:
    HFILE open(const Bytes& bytes)
    {
        file = _lopen(dir.write("DATA.BIN", bytes).c_str(), OF_READ);
        EXPECT_NE(file, HFILE_ERROR);
        return file;
    }
    void TearDown() override
    {
        if (file != HFILE_ERROR) _lclose(file);
    }
    TempDir dir;
    HFILE file = HFILE_ERROR;
};

Bytes Counting(std::size_t n)
{
    Bytes b(n);
    // The step of 7 is odd, so 256 bytes in a row all differ (1, 8, 15 and so on) and a read from
    // a slightly wrong offset shows up.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i * 7 + 1);
    return b;
}

TEST_F(FileReaderTest, EmptyFileReadsAsFFBytes)
{
    FileReader r(open({}));
    EXPECT_EQ(r.size(), 0u);
    EXPECT_EQ(r.u16(), 0xFFFF);
    EXPECT_EQ(r.u32(true), 0xFFFFFFFFu);
    EXPECT_TRUE(r.ranPastEnd());
}

TEST_F(FileReaderTest, ValuesInBothByteOrdersAcrossTheReadAheadBoundary)
{
    Bytes data = Counting(600);
    FileReader r(open(data));
    EXPECT_EQ(r.size(), 600u);
    // The four-byte reads at 253, 254 and 255 cross offset 256, the one at 510 crosses 512, and
    // the one at 596 ends exactly at the file's 600 bytes, so none of them may count as running
    // past the end.
    for (std::uint64_t at : {0u, 253u, 254u, 255u, 256u, 510u, 596u}) {
        r.seek(at);
        DWORD le = r.u32();
        r.seek(at);
        DWORD be = r.u32(true);
        DWORD wantLe = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | DWORD(data[at + 3]) << 24;
        DWORD wantBe = DWORD(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        EXPECT_EQ(le, wantLe) << at;
        EXPECT_EQ(be, wantBe) << at;
    }
    EXPECT_FALSE(r.ranPastEnd());
    // Backwards after a later refill.
    r.seek(10);
    EXPECT_EQ(r.u8(), data[10]);
}

TEST_F(FileReaderTest, AValueStraddlingTheEndKeepsItsFileBytesAndFFsBeyond)
{
    FileReader r(open({0x11, 0x22, 0x33}));
    r.seek(1);
    // The file supplies 22 33 and the two missing bytes read as FF, which gives 0xFFFF3322 in
    // little-endian order.
    EXPECT_EQ(r.u32(), 0xFFFF3322u);
    EXPECT_TRUE(r.ranPastEnd());
    r.seek(1ull << 40);
    EXPECT_EQ(r.u8(), 0xFF);
}

TEST_F(FileReaderTest, DirectReadsZeroFillWhatTheFileDoesNotHold)
{
    Bytes data = Counting(100);
    FileReader r(open(data));
    struct Case {
        std::uint64_t offset;
        std::size_t bytes;
        std::size_t inFile;
    };
    for (Case c : {Case{0, 100, 100}, Case{90, 20, 10}, Case{100, 8, 0}, Case{1ull << 33, 8, 0}, Case{99, 1, 1}}) {
        // The 0xAA filling shows that the tail is really written: for offset 90 and 20 bytes, ten
        // come from the file and ten must turn from AA to 0.
        Bytes out(c.bytes, 0xAA);
        EXPECT_EQ(r.readAt(c.offset, out.data(), out.size()), c.inFile) << c.offset;
        for (std::size_t i = 0; i < c.bytes; ++i)
            EXPECT_EQ(out[i], i < c.inFile ? data[c.offset + i] : 0) << c.offset << "+" << i;
    }
}

TEST_F(FileReaderTest, HoldsChecksRangesWithoutOverflow)
{
    FileReader r(open(Counting(100)));
    EXPECT_TRUE(r.holds(0, 100));
    EXPECT_TRUE(r.holds(100, 0));
    EXPECT_FALSE(r.holds(0, 101));
    EXPECT_FALSE(r.holds(101, 0));
    // In 64 bits 50 + ~0 wraps to 49 and ~0 + 2 wraps to 1, so a check that simply compared offset
    // plus length with 100 would accept both ranges.
    EXPECT_FALSE(r.holds(50, ~0ull));
    EXPECT_FALSE(r.holds(~0ull, 2));
}

} // namespace
