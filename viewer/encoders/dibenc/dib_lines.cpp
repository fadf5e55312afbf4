#include "viewer/encoders/dibenc/dib_lines.h"

#include <cstring>

#include "viewer/encoders/dibenc/dib_palettes.h"

namespace ts::dibenc {

namespace {

std::vector<BYTE> BuildInverseColourMap()
{
    const auto& palette = Palette256();
    std::vector<BYTE> map(4096);
    for (int lg = 0; lg < 16; ++lg)
        for (int lr = 0; lr < 16; ++lr)
            for (int lb = 0; lb < 16; ++lb) {
                // Scan the sorted palette downwards: the largest entry whose
                // half green fits, then on down until half red fits, then
                // half blue. Entry 0 (black) fits every level.
                int i = 255;
                while (palette[i].green / 2 > lg * 16)
                    --i;
                while (palette[i].red / 2 > lr * 16)
                    --i;
                while (palette[i].blue / 2 > lb * 16)
                    --i;
                map[lg << 8 | lr << 4 | lb] = static_cast<BYTE>(i);
            }
    return map;
}

} // namespace

const std::vector<BYTE>& InverseColourMap()
{
    static const std::vector<BYTE> map = BuildInverseColourMap();
    return map;
}

LineConverter::LineConverter(int depth, int width, BYTE* errors) : depth_(depth), width_(width), errors_(errors) {}

std::size_t LineConverter::ErrorBytes(int depth, int width)
{
    if (depth == 1)
        return static_cast<std::size_t>(width) + 2;
    if (depth == 4)
        return 3 * (static_cast<std::size_t>(width) + 1);
    return 0;
}

void LineConverter::Convert(const BYTE* bgr, BYTE* row)
{
    switch (depth_) {
    case 1: Bits1(bgr, row); return;
    case 4: Bits4(bgr, row); return;
    case 8: Bits8(bgr, row); return;
    case 15:
        for (int x = 0; x < width_; ++x, bgr += 3, row += 2) {
            const unsigned w = (bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | (bgr[0] >> 3);
            row[0] = static_cast<BYTE>(w);
            row[1] = static_cast<BYTE>(w >> 8);
        }
        return;
    case 16:
        for (int x = 0; x < width_; ++x, bgr += 3, row += 2) {
            const unsigned w = (bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | (bgr[0] >> 3);
            row[0] = static_cast<BYTE>(w);
            row[1] = static_cast<BYTE>(w >> 8);
        }
        return;
    case 24:
        std::memcpy(row, bgr, 3 * static_cast<std::size_t>(width_));
        return;
    case 32:
        for (int x = 0; x < width_; ++x, bgr += 3, row += 4) {
            row[0] = bgr[0];
            row[1] = bgr[1];
            row[2] = bgr[2];
            row[3] = 0;
        }
        return;
    }
}

// Black and white: grey through the tone curve plus the error kept for the
// column (8-bit wrap-around); the top bit is the pixel (1 = white); the rest
// goes a third to each neighbour and the remainder down. errors_[x + 1]
// belongs to column x.
void LineConverter::Bits1(const BYTE* bgr, BYTE* row)
{
    const auto& curve = ToneCurve();
    BYTE* e = errors_ + 1;
    std::memset(row, 0, (static_cast<std::size_t>(width_) + 7) / 8);
    for (int x = 0; x < width_; ++x, bgr += 3) {
        const int grey = (3 * bgr[2] + 6 * bgr[1] + bgr[0]) / 10;
        const BYTE f = static_cast<BYTE>(curve[grey] + e[x]);
        const BYTE g = f & 0x7F;
        const BYTE d = g / 3;
        e[x + 1] = static_cast<BYTE>(e[x + 1] + d);
        e[x - 1] = static_cast<BYTE>(e[x - 1] + d);
        e[x] = static_cast<BYTE>(d + g % 3);
        if (f & 0x80)
            row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
    }
}

// Eight primaries: each channel at half scale plus the carried error; bit 7
// is the channel's bit. Half of the rest goes down, the same half right,
// where it joins what the line above left for the next column.
void LineConverter::Bits4(const BYTE* bgr, BYTE* row)
{
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    BYTE* down[3] = {errors_, errors_ + stride, errors_ + 2 * stride};  // red, green, blue
    int carry[3] = {1, 3, 5};
    for (int x = 0; x < width_; ++x, bgr += 3) {
        const int channel[3] = {bgr[2], bgr[1], bgr[0]};
        int index = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = channel[c] / 2 + carry[c];
            const int half = (v & 0x7F) / 2;
            if (v & 0x80)
                index |= 1 << c;
            carry[c] = half + down[c][x + 1];
            down[c][x] = static_cast<BYTE>(half);
        }
        if (x & 1)
            row[x >> 1] = static_cast<BYTE>(row[x >> 1] | index);
        else
            row[x >> 1] = static_cast<BYTE>(index << 4);
    }
}

// 256 colours: half-scale channels plus the error carried along the line
// (8-bit), looked up in the inverse map; the new error is the value less
// the entry's half value, green and blue as one 16-bit word, so that a
// borrow from blue runs into green.
void LineConverter::Bits8(const BYTE* bgr, BYTE* row)
{
    const auto& palette = Palette256();
    const BYTE* map = InverseColourMap().data();
    BYTE er = 0, eg = 0, eb = 0;
    for (int x = 0; x < width_; ++x, bgr += 3) {
        const BYTE vr = static_cast<BYTE>(bgr[2] / 2 + er);
        const BYTE vg = static_cast<BYTE>(bgr[1] / 2 + eg);
        const BYTE vb = static_cast<BYTE>(bgr[0] / 2 + eb);
        const BYTE index = map[(vg >> 4) << 8 | (vr >> 4) << 4 | (vb >> 4)];
        const PaletteColour& p = palette[index];
        er = static_cast<BYTE>(vr - p.red / 2);
        const unsigned gb = ((vg << 8 | vb) - ((p.green / 2) << 8 | (p.blue / 2))) & 0xFFFF;
        eg = static_cast<BYTE>(gb >> 8);
        eb = static_cast<BYTE>(gb);
        row[x] = index;
    }
}

} // namespace ts::dibenc
