/*
 * Writes a picture as a device-independent bitmap, bottom line first, for a file or for another
 * target. MakeLayout has to succeed first: it checks the sizes and fixes the numbers that the
 * other functions rely on. EncodeDib then sends the headers and, for each line, fetches B,G,R
 * pixels, converts them and passes the row to the sink. A non-zero result from the source or the
 * sink ends the encode and is returned unchanged.
 */
#include "viewer/encoders/dibenc/dib_encoder.h"

#include <new>
#include <vector>

#include "platform/gdi/dib_layout.h"
#include "viewer/decoders/decode_contract.h"
#include "viewer/encoders/common/line_bytes.h"
#include "viewer/encoders/dibenc/dib_lines.h"
#include "viewer/encoders/dibenc/dib_palettes.h"

namespace ts::dibenc {

// `layout` is assigned only on success; after a false it holds what it held before.
bool MakeLayout(int depth, int width, int height, DibTarget target, DibLayout& layout)
{
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return false;
    DibLayout l;
    l.depth = depth;
    l.width = width;
    l.height = height;
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    switch (depth) {
    case 1:
        l.bitCount = 1;
        l.paletteEntries = 2;
        break;
    case 4:
        l.bitCount = 4;
        l.paletteEntries = 16;
        break;
    case 8:
        l.bitCount = 8;
        l.paletteEntries = 256;
        break;
    case 15: l.bitCount = 16; break;
    case 16:
        l.bitCount = 16;
        // For a file the compression code alone marks the format. The other target gets three
        // 4-byte masks, which Headers writes after the info header.
        if (target == DibTarget::File) {
            l.compression = kCompressionR565;
        } else {
            l.compression = kCompressionBitfields;
            l.maskBytes = 12;
        }
        break;
    case 24: l.bitCount = 24; break;
    case 32: l.bitCount = 32; break;
    default: return false;
    }
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels at 24 bits hold 15 bytes of
    // data and have a stride of 16.
    l.rowBytes = static_cast<std::uint32_t>(ts::dib::PixelBytesOfRow(w, l.bitCount));
    l.stride = static_cast<std::uint32_t>(ts::dib::RowBytes(w, l.bitCount));
    l.imageBytes = static_cast<std::uint64_t>(l.stride) * static_cast<std::uint64_t>(height);
    // The file header stores the total in 32 bits, so a larger picture is refused.
    if (l.TotalBytes(target) > 0xFFFFFFFFu)
        return false;
    layout = l;
    return true;
}

namespace {

// Low byte first, as bitmap headers require.
void Put16(std::vector<BYTE>& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>& out, std::uint64_t v)
{
    Put16(out, static_cast<unsigned>(v & 0xFFFF));
    Put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

std::vector<BYTE> Headers(const DibLayout& l, DibTarget target)
{
    std::vector<BYTE> h;
    if (target == DibTarget::File) {
        h.push_back('B');
        h.push_back('M');
        Put32(h, l.TotalBytes(target));
        Put32(h, 0);
        Put32(h, l.BitsOffset(target));
    }
    // The size of the info header itself, which also tells readers its kind.
    Put32(h, 40);
    Put32(h, static_cast<std::uint32_t>(l.width));
    // A positive height declares the rows bottom-up, matching the order in which EncodeDib sends
    // them.
    Put32(h, static_cast<std::uint32_t>(l.height));
    Put16(h, 1);
    Put16(h, l.bitCount);
    Put32(h, l.compression);
    for (int i = 0; i < 5; ++i)  // image size, resolutions, colours used and important
        Put32(h, 0);
    if (l.maskBytes != 0) {
        // Red, green and blue, with 5, 6 and 5 bits.
        Put32(h, 0xF800);
        Put32(h, 0x07E0);
        Put32(h, 0x001F);
    }
    auto putColour = [&](const PaletteColour& c) {
        h.push_back(c.blue);
        h.push_back(c.green);
        h.push_back(c.red);
        h.push_back(0);
    };
    if (l.paletteEntries == 2) {
        putColour({0, 0, 0});
        putColour({255, 255, 255});
    } else if (l.paletteEntries == 16) {
        for (const PaletteColour& c : kPalette16)
            putColour(c);
    } else if (l.paletteEntries == 256) {
        for (const PaletteColour& c : Palette256())
            putColour(c);
    }
    return h;
}

} // namespace

// Three areas in a row: one input line, one output row with its padding, and the converter's error
// values. EncodeDib divides `work` in the same way.
std::size_t WorkBytes(const DibLayout& l)
{
    return 3 * static_cast<std::size_t>(l.width) + l.stride + LineConverter::ErrorBytes(l.depth, l.width);
}

// `work` must have at least WorkBytes(l) bytes.
std::int16_t EncodeDib(const enc::ByteSink& sink, ENCODEGETPROC get, const DibLayout& l, DibTarget target,
                       BYTE* work)
{
    std::vector<BYTE> headers;
    try {
        headers = Headers(l, target);
    } catch (const std::bad_alloc&) {
        return DEC_NO_MEMORY;
    }
    if (const std::int16_t r = sink(headers.data(), headers.size()); r != 0)
        return r;
    const std::int16_t lineBytes = enc::LineBytesFor(l.width);
    BYTE* input = work;
    BYTE* row = input + 3 * static_cast<std::size_t>(l.width);
    // One converter serves the whole picture, because the diffusion carries errors from line to
    // line.
    LineConverter convert(l.depth, l.width, row + l.stride);
    auto fetch = [&](int y) {
        return get(0, static_cast<std::int16_t>(y), static_cast<std::int16_t>(l.width), 1, lineBytes, input);
    };
    // The bottom line, converted sixteen times, settles the diffusion.
    if (const std::int16_t r = fetch(l.height - 1); r != 0)
        return r;
    // The rows made here are overwritten unsent; only the errors left in the converter count. The
    // loop below fetches the bottom line again and sends it.
    for (int i = 0; i < 16; ++i)
        convert.Convert(input, row);

    for (int y = l.height - 1; y >= 0; --y) {
        if (const std::int16_t r = fetch(y); r != 0)
            return r;
        convert.Convert(input, row);
        // Sends the full stride, padding included, so the rows add up to imageBytes.
        if (const std::int16_t r = sink(row, l.stride); r != 0)
            return r;
    }
    return DEC_OK;
}

std::int16_t EncodeDib(const enc::ByteSink& sink, ENCODEGETPROC get, const DibLayout& l, DibTarget target)
{
    std::vector<BYTE> work;
    try {
        work.assign(WorkBytes(l), 0);
    } catch (const std::bad_alloc&) {
        return DEC_NO_MEMORY;
    }
    return EncodeDib(sink, get, l, target, work.data());
}

} // namespace ts::dibenc
