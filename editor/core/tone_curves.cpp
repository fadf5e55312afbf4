// Levels with gamma, the three-segment gradation and the tone map. Each
// builds one table of 256 outputs per channel from its record, then walks a
// copy of the image (or the cut rectangle under the mask) once.
#include <array>
#include <cmath>
#include <optional>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/core/row_bands.h"

using namespace ts::dib;

namespace {

using Table = std::array<BYTE, 256>;

// Truncates toward zero and clamps to 0..255; NaN and huge values are
// clamped in floating point first, where converting them would be undefined.
BYTE TruncByte(double v)
{
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return BYTE(int(v));
}

Table Levels(const MAPDATA& m, int offset)
{
    Table t;
    for (int v = 0; v < 256; ++v) {
        long x = long(v) + offset;
        double value = x < m.low ? 0.0 : x <= m.high ? double(x - m.low) * m.scale : 255.0;
        if (m.gamma != 1 && m.gamma > 0) value = 255 * std::pow(value / 255, 1 / m.gamma);
        t[v] = TruncByte(value);
    }
    return t;
}

Table Gradation(const MAPDATA& m)
{
    Table t;
    for (int v = 0; v < 256; ++v) {
        int s = v < m.low ? 0 : v > m.high ? 2 : 1;
        t[v] = TruncByte(double(v - m.xorigin[s]) * m.slope[s] + m.yorigin[s]);
    }
    return t;
}

// The record (or tone table) of memory byte i: 0 for grey, 3 - i for
// blue, green, red, 4 - i for K, Y, M, C.
int RecordOfByte(int bytes, int i) { return bytes == 1 ? 0 : bytes - i; }

// Runs the per-byte tables over a copy of the image, or over the cut
// rectangle blended by the mask. Null when refused, out of memory or
// cancelled.
TDib* ApplyTables(TDib& img, const std::array<Table, 5>& tables, const RECT* rect, TDib* mask, const char* text,
                  bool imageHeightTotal)
{
    int bytes = WorkingBytes(img);
    if (!bytes || !img.hDib) return nullptr;
    const BYTE* lut[4] = {};
    for (int i = 0; i < bytes; ++i) lut[i] = tables[RecordOfByte(bytes, i)].data();

    if (!rect) {
        OwnedDib copy(img.DibDup());
        if (!copy) return nullptr;
        Pixels p(copy.get());
        if (!p) return nullptr;
        RowProgress progress(img, text, DWORD(p.height), true);
        unsigned threads = RowThreads(p.height, std::uint64_t(p.stride));
        bool done = ForEachRow(p.height, threads, &progress, [&](unsigned, LONG s) {
            BYTE* q = p.storageRow(s);
            BYTE* end = q + std::int64_t(p.width) * bytes;
            switch (bytes) {
            case 1:
                for (; q < end; ++q) q[0] = lut[0][q[0]];
                break;
            case 3:
                for (; q < end; q += 3) q[0] = lut[0][q[0]], q[1] = lut[1][q[1]], q[2] = lut[2][q[2]];
                break;
            default:
                for (; q < end; q += 4)
                    q[0] = lut[0][q[0]], q[1] = lut[1][q[1]], q[2] = lut[2][q[2]], q[3] = lut[3][q[3]];
                break;
            }
        });
        return done ? copy.release() : nullptr;
    }

    if (!IsMaskFor(mask, img.Header.biWidth, img.Header.biHeight)) return nullptr;
    OwnedDib cut = CutRect(img, *rect);
    if (!cut) return nullptr;
    Pixels p(cut.get()), m(mask);
    if (!p || !m) return nullptr;
    RowProgress progress(img, text, DWORD(imageHeightTotal ? img.Header.biHeight : p.height), true);
    unsigned threads = RowThreads(p.height, std::uint64_t(p.stride));
    bool done = ForEachRow(p.height, threads, &progress, [&](unsigned, LONG y) {
        BYTE* q = p.row(y);
        for (LONG x = 0; x < p.width; ++x, q += bytes) {
            unsigned w = MaskAt(m, rect->left + x, rect->top + y);
            if (w == 0) continue;
            for (int i = 0; i < bytes; ++i) q[i] = Mix(lut[i][q[i]], q[i], w);
        }
    });
    return done ? cut.release() : nullptr;
}

std::array<Table, 5> LevelTables(const MAPDATA* map, int offset)
{
    std::array<Table, 5> t;
    for (int r = 0; r < 5; ++r) t[r] = Levels(map[r], offset);
    return t;
}

std::array<Table, 5> GradationTables(const MAPDATA* map)
{
    std::array<Table, 5> t;
    for (int r = 0; r < 5; ++r) t[r] = Gradation(map[r]);
    return t;
}

// The tone map's bytes read unsigned: entries of 128 and above are levels,
// not negative numbers.
std::array<Table, 5> MapTables(const char* tables)
{
    std::array<Table, 5> t;
    for (int r = 0; r < 5; ++r)
        for (int v = 0; v < 256; ++v) t[r][v] = static_cast<BYTE>(tables[256 * r + v]);
    return t;
}

} // namespace

TDib* TDib::AdjustHist(MAPDATA* map, int offset)
{
    if (!map) return nullptr;
    return ApplyTables(*this, LevelTables(map, offset), nullptr, nullptr, kTextAdjust, false);
}

TDib* TDib::AdjustHist(MAPDATA* map, int offset, RECT* rect, TDib* mask)
{
    if (!map || !rect) return nullptr;
    return ApplyTables(*this, LevelTables(map, offset), rect, mask, kTextAdjust, true);
}

TDib* TDib::AdjustHist2(MAPDATA* map)
{
    if (!map) return nullptr;
    return ApplyTables(*this, GradationTables(map), nullptr, nullptr, kTextAdjust, false);
}

TDib* TDib::AdjustHist2(MAPDATA* map, RECT* rect, TDib* mask)
{
    if (!map || !rect) return nullptr;
    return ApplyTables(*this, GradationTables(map), rect, mask, kTextAdjust, false);
}

TDib* TDib::DibMap(char* tables)
{
    if (!tables) return nullptr;
    return ApplyTables(*this, MapTables(tables), nullptr, nullptr, kTextMap, false);
}

TDib* TDib::DibMap(char* tables, RECT* rect, TDib* mask)
{
    if (!tables || !rect) return nullptr;
    return ApplyTables(*this, MapTables(tables), rect, mask, kTextMap, false);
}
