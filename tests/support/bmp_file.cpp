/*
 * Builds a whole uncompressed BMP in memory, then writes it in one go. Bytes not set explicitly,
 * row padding included, stay zero from the vector's initial fill.
 */
#include "tests/support/bmp_file.h"

#include <fstream>
#include <vector>

namespace tstest {

bool WriteBmp(const std::string& path, int bits, int w, int h, const std::function<std::uint32_t(int, int)>& colour)
{
    using Byte = std::uint8_t;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits need 9 and take 12.
    const int stride = ((w * bits + 31) / 32) * 4;
    const int tableBytes = bits == 8 ? 1024 : 0;
    std::vector<Byte> f(54 + tableBytes + std::size_t(stride) * h);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = Byte(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(2, std::uint32_t(f.size()));
    put32(10, std::uint32_t(54 + tableBytes));
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    f[26] = 1;
    f[28] = Byte(bits);
    put32(34, std::uint32_t(stride * h));
    put32(38, 2835);
    put32(42, 2835);
    // Entries are blue, green, red and a zero byte.
    for (int i = 0; i < tableBytes / 4; ++i) f[54 + 4 * i] = f[55 + 4 * i] = f[56 + 4 * i] = Byte(i);
    for (int y = 0; y < h; ++y) {
        // The top row, y = 0, is stored last.
        Byte* row = &f[54 + tableBytes + std::size_t(stride) * (h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            if (bits == 24)
                row[3 * x] = Byte(c >> 16), row[3 * x + 1] = Byte(c >> 8), row[3 * x + 2] = Byte(c);
            else
                row[x] = Byte(c);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    // Flushing brings out late write errors; a failed open ends up false here too.
    return static_cast<bool>(out.flush());
}

} // namespace tstest
