/*
 * Supplies the fixed colour tables and the grey curve that the line converters look up. The
 * 256-colour palette and the curve are computed on first use and kept in function-local statics,
 * so later calls return the same object. Palette order is part of the output, because pixels are
 * stored as positions in it.
 */
#include "viewer/encoders/dibenc/dib_palettes.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace ts::dibenc {

const std::array<PaletteColour, 16> kPalette16 = {{
    {0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {128, 128, 128},
    {192, 192, 192}, {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
}};

namespace {

std::array<PaletteColour, 256> BuildPalette256()
{
    constexpr BYTE kNine[] = {0, 32, 64, 96, 128, 160, 191, 224, 255};
    constexpr BYTE kGreens[] = {32, 64, 96, 128, 160, 191, 224, 255};
    constexpr BYTE kReds[] = {0, 64, 128, 191, 255};
    constexpr BYTE kBlues[] = {0, 96, 160, 255};
    // Thirteen blacks, 80 green-free colours, 160 with green and 3 extras make exactly 256, the
    // number copied out below. Sorting puts the blacks at 0 to 12, and the inverse map's downward
    // scan picks 12 for black.
    std::vector<PaletteColour> c(13, PaletteColour{0, 0, 0});
    for (BYTE r : kNine)
        for (BYTE b : kNine)
            if (r != 0 || b != 0)
                c.push_back({r, 0, b});
    for (BYTE g : kGreens)
        for (BYTE r : kReds)
            for (BYTE b : kBlues)
                c.push_back({r, g, b});
    c.push_back({128, 128, 128});
    c.push_back({0, 191, 191});
    c.push_back({191, 191, 191});
    // The inverse colour map scans by green, then red, then blue, and depends on this order.
    std::stable_sort(c.begin(), c.end(), [](const PaletteColour& a, const PaletteColour& b) {
        return std::tie(a.green, a.red, a.blue) < std::tie(b.green, b.red, b.blue);
    });
    std::array<PaletteColour, 256> out{};
    std::copy_n(c.begin(), 256, out.begin());
    return out;
}

std::array<BYTE, 256> BuildToneCurve()
{
    struct Point {
        int grey, level;
    };
    constexpr Point kPoints[] = {{8, 0},    {9, 1},    {32, 3},    {64, 12},   {96, 32},
                                 {128, 61}, {160, 79}, {192, 103}, {224, 126}, {230, 128}};
    std::array<BYTE, 256> out{};
    for (int g = 0; g < 256; ++g) {
        int level = g <= 8 ? 0 : 128;
        for (std::size_t i = 0; i + 1 < std::size(kPoints); ++i) {
            const Point a = kPoints[i], b = kPoints[i + 1];
            if (g >= a.grey && g <= b.grey) {
                // Integer interpolation between two points: grey 48 lies between 32 and 64, giving
                // 3 + 9 * 16 / 32 = 7.
                level = a.level + (b.level - a.level) * (g - a.grey) / (b.grey - a.grey);
                break;
            }
        }
        out[g] = static_cast<BYTE>(level);
    }
    return out;
}

} // namespace

const std::array<PaletteColour, 256>& Palette256()
{
    static const std::array<PaletteColour, 256> palette = BuildPalette256();
    return palette;
}

const std::array<BYTE, 256>& ToneCurve()
{
    static const std::array<BYTE, 256> curve = BuildToneCurve();
    return curve;
}

} // namespace ts::dibenc
