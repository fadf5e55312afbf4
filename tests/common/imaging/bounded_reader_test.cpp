// The bounded reader every image reader reads through: over a file (opened
// by path or borrowed open) and over memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "common/imaging/bounded_reader.h"
#include "platform/kernel/file.h"

namespace {

using Bytes = std::vector<BYTE>;
using ts::imaging::BoundedReader;
using ts::imaging::FileSource;
using ts::imaging::MemorySource;

// A fresh host directory over drive Z:, removed with the object.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and it returns null on
        // failure, which leaves dir_ empty for the check below.
        std::string pattern = (std::filesystem::temp_directory_path() / "tsreadXXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(dir_.empty());
    }
    ~TempDir() { std::filesystem::remove_all(dir_); }
    // Writes bytes to a file of the directory and returns its DOS path.
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone opens the path.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Z: stands for the host's root, which gives a temporary directory anywhere on the host a
        // DOS path.
        ts::kernel::MapDrive('Z', "/");
        std::string dos;
        EXPECT_TRUE(ts::kernel::HostToDosPath((dir_ / name).string(), dos));
        return dos;
    }

private:
    std::filesystem::path dir_;
};

// A borrowed open file and the reader over it.
class FileReaderTest : public ::testing::Test {
protected:
    BoundedReader& open(const Bytes& bytes)
    {
        file = _lopen(dir.write("DATA.BIN", bytes).c_str(), OF_READ);
        EXPECT_NE(file, HFILE_ERROR);
        source = std::make_unique<FileSource>(file);
        reader = std::make_unique<BoundedReader>(*source);
        return *reader;
    }
    void TearDown() override
    {
        // The fixture opened the handle, so it closes it here, before the members and the
        // directory go away.
        if (file != HFILE_ERROR) _lclose(file);
    }
    // Members are destroyed in reverse order: the reader before the source it refers to, and the
    // directory last.
    TempDir dir;
    HFILE file = HFILE_ERROR;
    std::unique_ptr<FileSource> source;
    std::unique_ptr<BoundedReader> reader;
};

// A step of 7 makes neighbouring bytes differ and repeats only after 256 bytes, so a read from a
// slightly wrong offset shows up. Entry 36 is 253 and entry 37 wraps to 4.
Bytes Counting(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<BYTE>(i * 7 + 1);
    return b;
}

TEST_F(FileReaderTest, EmptyFileReadsAsFFBytes)
{
    BoundedReader& r = open({});
    EXPECT_EQ(r.size(), 0u);
    EXPECT_EQ(r.u16(), 0xFFFF);
    EXPECT_EQ(r.u32(true), 0xFFFFFFFFu);
    EXPECT_TRUE(r.ranPastEnd());
}

TEST_F(FileReaderTest, ValuesInBothByteOrdersAcrossTheReadAheadBoundary)
{
    Bytes data = Counting(600);
    BoundedReader& r = open(data);
    EXPECT_EQ(r.size(), 600u);
    // Values at 253 to 255 straddle offset 256 and the one at 510 straddles 512. The value at 596
    // ends exactly at 600, so nothing runs past the end.
    for (std::uint64_t at : {0u, 253u, 254u, 255u, 256u, 510u, 596u}) {
        r.seek(at);
        DWORD le = r.u32();
        r.seek(at);
        DWORD be = r.u32(true);
        // The byte bound for the top is widened to DWORD first, as shifting it by 24 as an int
        // could reach the sign bit.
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
    BoundedReader& r = open({0x11, 0x22, 0x33});
    r.seek(1);
    // Bytes 0x22 and 0x33 exist and the two beyond the end read as 0xFF, which gives 0xFFFF3322 in
    // little-endian order.
    EXPECT_EQ(r.u32(), 0xFFFF3322u);
    EXPECT_TRUE(r.ranPastEnd());
    // Cut to 32 bits, this offset would be 0 and the read would return 0x11.
    r.seek(1ull << 40);
    EXPECT_EQ(r.u8(), 0xFF);
}

TEST_F(FileReaderTest, DirectReadsZeroFillWhatTheFileDoesNotHold)
{
    Bytes data = Counting(100);
    BoundedReader& r = open(data);
    struct Case {
        std::uint64_t offset;
        std::size_t bytes;
        std::size_t inFile;
    };
    // At offset 90, ten bytes exist and ten are zeroed. 1 << 33 would become 0 if the offset were
    // cut to 32 bits, and would wrongly find data.
    for (Case c : {Case{0, 100, 100}, Case{90, 20, 10}, Case{100, 8, 0}, Case{1ull << 33, 8, 0}, Case{99, 1, 1}}) {
        // The 0xAA filling proves that the missing bytes are really written as zero, unlike value
        // reads, which see 0xFF there.
        Bytes out(c.bytes, 0xAA);
        EXPECT_EQ(r.readAt(c.offset, out.data(), out.size()), c.inFile) << c.offset;
        for (std::size_t i = 0; i < c.bytes; ++i)
            EXPECT_EQ(out[i], i < c.inFile ? data[c.offset + i] : 0) << c.offset << "+" << i;
    }
}

TEST_F(FileReaderTest, HoldsChecksRangesWithoutOverflow)
{
    BoundedReader& r = open(Counting(100));
    EXPECT_TRUE(r.holds(0, 100));
    EXPECT_TRUE(r.holds(100, 0));
    EXPECT_FALSE(r.holds(0, 101));
    EXPECT_FALSE(r.holds(101, 0));
    // A plain 64-bit sum would wrap to 49 here and to 1 in the next line, and both would look as
    // if they fitted into 100 bytes.
    EXPECT_FALSE(r.holds(50, ~0ull));
    EXPECT_FALSE(r.holds(~0ull, 2));
}

TEST_F(FileReaderTest, ExactReadsFailWithoutMovingWhenBytesAreMissing)
{
    Bytes data = Counting(300);
    BoundedReader& r = open(data);
    Bytes out(40, 0xAA);
    // Small reads come from the read-ahead window, large ones straight from the file.
    for (std::uint64_t at : {0u, 250u, 260u}) {
        ASSERT_TRUE(r.seek(at));
        ASSERT_TRUE(r.read(out.data(), 40));
        EXPECT_EQ(Bytes(out.begin(), out.end()), Bytes(data.begin() + at, data.begin() + at + 40)) << at;
        EXPECT_EQ(r.position(), at + 40);
    }
    Bytes big(290);
    ASSERT_TRUE(r.seek(5));
    ASSERT_TRUE(r.read(big.data(), big.size()));
    EXPECT_EQ(big, Bytes(data.begin() + 5, data.begin() + 295));
    ASSERT_TRUE(r.seek(280));
    // 280 + 21 is one byte more than the file holds. The refused read leaves the position at 280,
    // so the 20-byte read below still succeeds and ends exactly at 300.
    EXPECT_FALSE(r.read(out.data(), 21));
    EXPECT_EQ(r.position(), 280u);
    EXPECT_TRUE(r.read(out.data(), 20));
    EXPECT_FALSE(r.has(1));
    EXPECT_FALSE(r.skip(1));
    EXPECT_FALSE(r.seek(301));
}

TEST(BoundedReader, FileOpenedByPathAndMemoryReadTheSame)
{
    TempDir dir;
    Bytes data = Counting(70);
    std::string path = dir.write("SAME.BIN", data);
    FileSource file(path.c_str());
    ASSERT_TRUE(file.isOpen());
    MemorySource memory(data.data(), data.size());
    // The casts give both list entries the same pointer type, without which the loop's list could
    // not be deduced.
    for (ts::imaging::ByteSource* src :
        {static_cast<ts::imaging::ByteSource*>(&file), static_cast<ts::imaging::ByteSource*>(&memory)}) {
        BoundedReader r(*src);
        EXPECT_EQ(r.size(), 70u);
        r.seek(3);
        EXPECT_EQ(r.u16(true), WORD(data[3] << 8 | data[4]));
        Bytes out(10);
        EXPECT_EQ(r.readAt(65, out.data(), out.size()), 5u);
        EXPECT_EQ(out, (Bytes{data[65], data[66], data[67], data[68], data[69], 0, 0, 0, 0, 0}));
        // The position is 5 after the 16-bit read, as readAt does not move it, so this skip
        // reaches 65.
        EXPECT_TRUE(r.skip(60));
        EXPECT_FALSE(r.skip(10)); // 75 > 70
        // data[65] is 0xC8, so reading 0xFF shows that the refused skip did not leave the reader
        // at 65.
        EXPECT_EQ(r.u8(), 0xFF);
        EXPECT_TRUE(r.ranPastEnd());
    }
    // Both file names have eight characters, so the cut keeps the directory and only the name
    // changes.
    std::string missing = path.substr(0, path.size() - 8) + "NONE.BIN";
    EXPECT_FALSE(FileSource(missing.c_str()).isOpen());
}

} // namespace
