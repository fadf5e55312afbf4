// A small PNG writer: 8-bit RGB, one IDAT of stored (uncompressed) deflate
// blocks, so screenshots and printed pages need no compression library.
#include <array>
#include <cstdio>
#include <memory>

#include "platform/gdi/surface_dc.h"

namespace ts::gdi {

namespace {

// Built once, on the first call, and then shared. Each entry is the effect of one byte value on
// the checksum, so Crc can take a byte per step instead of a bit.
const std::array<std::uint32_t, 256>& CrcTable()
{
    static const std::array<std::uint32_t, 256> t = [] {
        std::array<std::uint32_t, 256> a{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            a[n] = c;
        }
        return a;
    }();
    return t;
}

// The result still lacks the closing inversion that CRC-32 asks for; Chunk applies it with its
// XOR.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n, std::uint32_t c = 0xFFFFFFFFu)
{
    const auto& t = CrcTable();
    for (std::size_t i = 0; i < n; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c;
}

// High byte first, the order PNG uses for lengths and checksums and zlib for its trailer.
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v)
{
    o.push_back(static_cast<std::uint8_t>(v >> 24));
    o.push_back(static_cast<std::uint8_t>(v >> 16));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
    o.push_back(static_cast<std::uint8_t>(v));
}

void Chunk(std::vector<std::uint8_t>& o, const char type[4], const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, but the CRC covers the type as well, so the start is noted
    // after the length has been written.
    Put32(o, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), data.begin(), data.end());
    Put32(o, Crc(o.data() + start, o.size() - start) ^ 0xFFFFFFFFu);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Surface& s)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(s.width));
    Put32(ihdr, static_cast<std::uint32_t>(s.height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(out, "IHDR", ihdr);

    // Raw scan lines: filter byte 0, then R, G, B.
    const std::size_t rowBytes = static_cast<std::size_t>(s.width) * 3 + 1;
    // A 100 x 300 surface gives rows of 301 bytes and 90300 bytes in total.
    std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(s.height));
    for (int y = 0; y < s.height; ++y) {
        std::uint8_t* p = raw.data() + rowBytes * static_cast<std::size_t>(y);
        *p++ = 0;
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = ColorOfValue(s, GetPixelValue(s, x, y));
            *p++ = GetRValue(c);
            *p++ = GetGValue(c);
            *p++ = GetBValue(c);
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // Adler-32 of the raw bytes, not of the stored blocks around them: a starts at 1, and both
    // sums stay below 65521.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t pos = 0;
    // A stored block holds at most 65535 bytes, so 90300 bytes become blocks of 65535 and 24765,
    // the second flagged as last. Testing at the end gives even empty data its one final block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Low byte first, unlike Put32, followed by the complement that lets a decoder check the
        // length.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const Surface& s, const std::string& hostPath)
{
    if (s.width <= 0 || s.height <= 0) return false;
    const std::vector<std::uint8_t> png = EncodePng(s);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(hostPath.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) return false;
    // Buffered bytes may reach the disk as late as the close, so its result counts too. Releasing
    // the pointer first prevents a second close.
    return std::fclose(f.release()) == 0;
}

} // namespace ts::gdi
