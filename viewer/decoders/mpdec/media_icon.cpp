/*
 * Chooses a built-in picture by file extension and unpacks such a picture, an uncompressed palette
 * BMP held in memory, into 24-bit lines. ReadIconBmp has ReadLayout check the header and fill an
 * IconLayout, then either reports the size or runs the rows through ConvertRow into a stack
 * buffer, handed on strip by strip. The layout's pointers lead into the caller's bytes, so these
 * must stay in place until ReadIconBmp returns.
 */
#include "viewer/decoders/mpdec/media_icon.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/dib_layout.h"
#include "platform/kernel/text.h"

std::string_view FileExtension(std::string_view path)
{
    // Walk by characters: a trail byte may be 0x5C ("\").
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (ts::text::IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
        } else if (c == '\\' || c == '/' || c == ':') {
            nameStart = i + 1;
        }
    }
    const std::string_view name = path.substr(nameStart);
    const std::size_t dot = name.find_last_of('.');  // "." is never a trail byte
    // The dot was sought in the name alone: "a.b\clip" has no extension, "clip.old.avi" has "avi",
    // and "clip." gives an empty one.
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

WORD IconTypeFor(std::string_view path)
{
    const std::string_view extension = FileExtension(path);
    if (ts::text::EqualNoCase(extension, "avi")) return kVideoIconType;
    if (ts::text::EqualNoCase(extension, "wav")) return kSoundIconType;
    if (ts::text::EqualNoCase(extension, "mid")) return kMidiIconType;
    return kOtherIconType;
}

namespace {

std::uint32_t U16(const BYTE* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const BYTE* p) { return U16(p) | (U16(p + 2) << 16); }

struct IconLayout {
    std::int32_t width = 0, height = 0, bitCount = 0;
    const BYTE* palette = nullptr;  // 2^bitCount entries of B, G, R, 0
    const BYTE* bits = nullptr;     // the bottom row
    std::size_t stride = 0;
};

// Checks every header value against the bytes there are.
bool ReadLayout(const BYTE* bmp, std::size_t size, IconLayout& icon)
{
    // The size test comes before the reads: 54 bytes hold both headers, and the last field read
    // here ends at byte 34.
    if (bmp == nullptr || size < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    const std::uint64_t bitsOffset = U32(bmp + 10);
    const std::uint64_t headerBytes = U32(bmp + 14);
    const auto width = static_cast<std::int32_t>(U32(bmp + 18));
    const auto height = static_cast<std::int32_t>(U32(bmp + 22));
    icon.bitCount = static_cast<std::int32_t>(U16(bmp + 28));
    const std::uint32_t compression = U32(bmp + 30);
    if (headerBytes < 40 || compression != 0 || (icon.bitCount != 1 && icon.bitCount != 4 && icon.bitCount != 8))
        return false;
    // Bottom-up rows only; a line must fit the line buffer.
    if (width < 1 || height < 1 || 3 * width > kIconLineBufferBytes) return false;
    const std::uint64_t paletteOffset = 14 + headerBytes;
    // A full palette is demanded, whatever colour count the header gives, so no pixel value can
    // index past it: 8 bits need 4 << 8 = 1,024 bytes.
    const std::uint64_t paletteBytes = 4ull << icon.bitCount;
    icon.stride = static_cast<std::size_t>(ts::dib::RowBytes(static_cast<std::uint64_t>(width), icon.bitCount));
    // The offset is compared with size first, so the subtraction cannot wrap.
    if (paletteOffset + paletteBytes > size || bitsOffset > size ||
        icon.stride * static_cast<std::uint64_t>(height) > size - bitsOffset)
        return false;
    icon.width = width;
    icon.height = height;
    icon.palette = bmp + paletteOffset;
    icon.bits = bmp + bitsOffset;
    return true;
}

void ConvertRow(const IconLayout& icon, const BYTE* row, BYTE* out)
{
    const int perByte = 8 / icon.bitCount;
    const int mask = (1 << icon.bitCount) - 1;
    for (std::int32_t x = 0; x < icon.width; ++x, out += 3) {
        // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0;
        // at 1 bit x = 0 shifts by 7.
        const int shift = 8 - icon.bitCount * (x % perByte + 1);
        const BYTE* colour = icon.palette + 4 * ((row[x / perByte] >> shift) & mask);
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
    }
}

} // namespace

std::int16_t ReadIconBmp(const BYTE* bmp, std::size_t size, std::int16_t mode, void FAR* arg)
{
    IconLayout icon;
    if (!ReadLayout(bmp, size, icon)) return DEC_UNSUPPORTED;
    if ((mode & DECODE_PIXELS) == 0) {
        auto* record = static_cast<DECODESIZE*>(arg);
        record->width = static_cast<std::int16_t>(icon.width);
        record->height = static_cast<std::int16_t>(icon.height);
        return DEC_OK;
    }
    const auto put = reinterpret_cast<DECODEPUTPROC>(arg);
    const std::int32_t lineBytes = 3 * icon.width;
    // For a width of 32 a line takes 96 bytes and 21 lines fit, so 32 rows go out as 21 and then
    // 11.
    const std::int32_t linesPerStrip = kIconLineBufferBytes / lineBytes;
    BYTE lines[kIconLineBufferBytes];
    for (std::int32_t y = 0; y < icon.height;) {
        const std::int32_t n = std::min(linesPerStrip, icon.height - y);
        for (std::int32_t line = 0; line < n; ++line) {
            const std::size_t stored = static_cast<std::size_t>(icon.height - 1 - (y + line));
            ConvertRow(icon, icon.bits + stored * icon.stride, lines + line * lineBytes);
        }
        // The answer is not examined: the picture always comes whole.
        put(0, static_cast<std::int16_t>(y), static_cast<std::int16_t>(icon.width), static_cast<std::int16_t>(n),
            static_cast<std::int16_t>(lineBytes), lines);
        y += n;
    }
    return DEC_OK;
}
