// The text tool's picture: the coverage of the set text laid from the
// background colour to the text colour, in the document's depth.
#include <cstring>

#include "editor/outside/kvtart/kvtart.h"
#include "platform/gdi/dib_layout.h"
#include "platform/gdi/outline_text.h"
#include "platform/kernel/memory.h"

namespace ts::kvtart {

namespace {

// Copied in one piece to the start of the DIB, so the fields must keep this order and these widths
// with no padding; the assertion below guards the 40 bytes.
struct InfoHeader {
    std::uint32_t size;
    std::int32_t width, height;
    std::uint16_t planes, bitCount;
    std::uint32_t compression, sizeImage;
    std::int32_t xPels, yPels;
    std::uint32_t used, important;
};
static_assert(sizeof(InfoHeader) == 40);

// Weighs the two levels by coverage, 0 for the background and 255 for the text, rounding to
// nearest; the preview uses the same formula.
BYTE Mix(int back, int fore, int cover) { return BYTE((fore * cover + back * (255 - cover) + 127) / 255); }

} // namespace

HGLOBAL RenderText(const TextSettings& s, int& width, int& height)
{
    // Cleared first, so every return of 0 also reports an empty picture.
    width = height = 0;
    gdi::OutlineTextStyle style;
    style.face = s.face == 1 ? gdi::OutlineFace::Mincho : gdi::OutlineFace::Gothic;
    style.pixelSize = s.size;
    style.bold = s.bold;
    style.vertical = s.vertical;
    gdi::CoverageImage c;
    if (!gdi::SetOutlineText(s.text, style, c) || c.width == 0) return 0;

    const int bits = s.depth == 8 ? 8 : 24;
    // Sizes are worked out in 64 bits, so a huge picture cannot wrap round before the limit below
    // refuses it.
    const std::uint64_t stride = dib::RowBytes(std::uint64_t(c.width), std::uint64_t(bits));
    // An 8-bit DIB carries 256 colour entries of 4 bytes, 1024 in all, between header and pixels;
    // a 24-bit one has none.
    const DWORD table = bits == 8 ? 256 * 4 : 0;
    const std::uint64_t total = dib::kInfoHeaderSize + table + stride * std::uint64_t(c.height);
    if (total > 0x7FFFFFFF) return 0;
    // GHND fills the memory with zeros, so the fourth byte of each table entry and any row padding
    // need no writing.
    HGLOBAL h = GlobalAlloc(GHND, DWORD(total));
    BYTE* b = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (!b) {
        if (h) GlobalFree(h);
        return 0;
    }
    // The positive height marks the rows as bottom-up, which the row order below must match.
    InfoHeader ih{40, c.width, c.height, 1, std::uint16_t(bits), 0, DWORD(stride * std::uint64_t(c.height)), 2835, 2835,
        bits == 8 ? 256u : 0u, 0};
    std::memcpy(b, &ih, sizeof ih);
    BYTE* pixels = b + dib::kInfoHeaderSize + table;
    if (bits == 8)
        for (int i = 0; i < 256; ++i) {
            // Entry i is grey level i, so a pixel's value is its grey level.
            BYTE* e = b + dib::kInfoHeaderSize + 4 * i;
            e[0] = e[1] = e[2] = BYTE(i);
        }
    for (int y = 0; y < c.height; ++y) {
        // In a picture of 3 rows, y = 0 goes to the last row in memory and y = 2 to the first.
        BYTE* row = pixels + stride * std::uint64_t(c.height - 1 - y); // bottom-up
        for (int x = 0; x < c.width; ++x) {
            const int cover = c.at(x, y);
            if (bits == 8) {
                row[x] = Mix(int(s.back & 0xFF), int(s.fore & 0xFF), cover);
                continue;
            }
            BYTE* p = row + 3 * x;
            // The DIB wants blue first while the packed colour has it in bits 16-23, hence the
            // falling shifts.
            p[0] = Mix(int(s.back >> 16 & 0xFF), int(s.fore >> 16 & 0xFF), cover);
            p[1] = Mix(int(s.back >> 8 & 0xFF), int(s.fore >> 8 & 0xFF), cover);
            p[2] = Mix(int(s.back & 0xFF), int(s.fore & 0xFF), cover);
        }
    }
    GlobalUnlock(h);
    // The size is reported only once the picture is complete; the handle is returned unlocked.
    width = c.width;
    height = c.height;
    return h;
}

} // namespace ts::kvtart
