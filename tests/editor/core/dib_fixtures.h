// Small DIB files and images built byte by byte for the image-core tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/dib_read.h"
#include "platform/kernel/file.h"
#include "platform/kernel/memory.h"
#include "tests/support/temp_dir.h"

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// Low byte goes first and only the lower 16 bits survive: 0x1234 is stored as 34 12.
inline void Put16(Bytes& b, unsigned v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); }
inline void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A BMP file: optional file header, 40-byte header, table of quads, data.
struct Bmp {
    // The fields are written as they stand and never checked against each other, so a test can
    // state a count, size or offset that the data does not match.
    bool fileHeader = true;
    std::int32_t width = 1, height = 1;
    unsigned bits = 8;
    std::uint32_t compression = 0, sizeImage = 0, clrUsed = 0, offBits = 0;  // offBits 0: computed
    std::vector<std::uint32_t> table;  // 0x00RRGGBB
    Bytes pixels;

    // A negative height goes out as its two's complement bit pattern, and without the file header
    // the block starts at the 40-byte header.
    Bytes bytes() const
    {
        Bytes b;
        // With 256 table entries the pixels begin at 14 + 40 + 1024 = 1078; offBits replaces this
        // value in the header field but moves no data.
        std::uint32_t off = 14 + 40 + 4 * std::uint32_t(table.size());
        if (fileHeader) {
            b = {'B', 'M'};
            Put32(b, off + std::uint32_t(pixels.size()));
            Put32(b, 0);
            Put32(b, offBits ? offBits : off);
        }
        Put32(b, 40), Put32(b, std::uint32_t(width)), Put32(b, std::uint32_t(height));
        Put16(b, 1), Put16(b, bits);
        Put32(b, compression), Put32(b, sizeImage), Put32(b, 2835), Put32(b, 2835), Put32(b, clrUsed), Put32(b, 0);
        for (std::uint32_t c : table) Put32(b, c);
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

inline std::vector<std::uint32_t> GreyRamp(int n = 256)
{
    std::vector<std::uint32_t> t;
    for (int i = 0; i < n; ++i) t.push_back(std::uint32_t(i) * 0x010101u);
    return t;
}

// Reads bytes as a file would be read; 1 on success.
inline int Load(TDib& dib, const Bytes& b)
{
    ts::imaging::MemorySource src(b.data(), b.size());
    return ts::dib::ReadDib(dib, src);
}

// The pixel bytes of the block (behind header and table).
inline Bytes PixelsOf(TDib& dib)
{
    auto* p = static_cast<std::uint8_t*>(GlobalLock(dib.hDib));
    // The start relies on biClrUsed giving the number of quads really stored: 256 entries put the
    // pixels at 40 + 1024 = 1064.
    std::uint64_t start = 40 + 4ull * dib.Header.biClrUsed;
    Bytes out(p + start, p + start + dib.PixelBytes());
    GlobalUnlock(dib.hDib);
    return out;
}

// A host directory mapped to drive T: for the file tests.
class TempDrive {
public:
    // The directory member is built before this body runs and removed after the destructor's body,
    // so the drive is never mapped to a missing directory.
    TempDrive() { ts::kernel::MapDrive('T', dir_.path()); }
    ~TempDrive()
    {
        // A free-space figure set by one test would otherwise stay in force for the next user of
        // T:.
        ts::kernel::ClearDriveFreeBytes('T');
        ts::kernel::UnmapDrive('T');
    }
    std::string host(const std::string& name) const { return dir_ / name; }
    static std::string dos(const std::string& name) { return "T:\\" + name; }
    void write(const std::string& name, const Bytes& b) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the call returns.
        std::ofstream(host(name), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    Bytes read(const std::string& name) const
    {
        std::ifstream in(host(name), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Directory order is unspecified: sort the names before comparing more than one.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
        return names;
    }

private:
    tstest::TempDir dir_{"tdib_test"};
};

} // namespace fixtures
