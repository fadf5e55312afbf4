/*
 * Turns a handful of settings into a tip record in global memory and back again. Settings are
 * clamped, ShapeOf computes a square grid of coverage bytes from them, and Fill stores the numbers
 * together with two handles the record owns: a region of the painted pixels and a block holding
 * the grid. MakeTip fills a new record, while RebuildTip refills an existing one and then releases
 * the parts it replaced. Whoever drops a record must release both parts first, as KvtFreeTip does.
 */
#include "editor/outside/kvtutl/brush_tip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/kernel/memory.h"

namespace ts::kvtutl {
namespace {

// Offsets of the tip record.
enum TipField : std::size_t {
    kShape = 0,
    kSize = 2,
    kStrength = 4,
    kSoftness = 5,
    kSpacing = 7,
    kAirbrush = 9,
    kPressure = 11,
    kStamps = 13,
    kRegion = 17,
    kLeft = 19,
    kTop = 21,
    kRight = 23,
    kBottom = 25,
    kCloneX = 27,
    kCloneY = 29,
    kCoverage = 47,
};

WORD Word(const BYTE* p, std::size_t at)
{
    WORD v;
    std::memcpy(&v, p + at, 2);
    return v;
}
void PutWord(BYTE* p, std::size_t at, int v)
{
    WORD w = WORD(v);
    std::memcpy(p + at, &w, 2);
}
// Clone offsets may be negative, so the word is sign-extended: FFFF reads as -1, not 65535.
int Signed(const BYTE* p, std::size_t at) { return std::int16_t(Word(p, at)); }

// The coverage of a pixel at distance d from the centre of a tip of radius
// r whose paint is full out to radius inner.
BYTE Coverage(double d, double r, double inner, bool airbrush)
{
    if (d > r) return 0;
    if (airbrush) {
        // A spray: full only at the centre, falling smoothly to the rim.
        const double c = std::cos(d / r * 1.5707963267948966);
        // The floor of 1 keeps rim pixels from rounding to 0, which would drop them from the
        // region.
        return BYTE(std::max(1.0, std::round(255 * c * c)));
    }
    if (d <= inner) return 255;
    // Reached only when inner < d <= r, so the divisor is above zero. For a square tip of size 10
    // and softness 50, r is 5 and inner 2.5; a pixel at distance 3.5 gives t = 0.6 and coverage
    // 165.
    const double t = (r - d) / (r - inner);
    return BYTE(std::max(1.0, std::round(255 * t * t * (3 - 2 * t))));
}

// The region of the pixels a shape paints, in tip coordinates.
HRGN RegionOf(const TipShape& shape)
{
    const int w = shape.right - shape.left;
    std::vector<std::vector<gdi::Span>> rows(std::size_t(shape.bottom - shape.top));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const BYTE* row = shape.coverage.data() + y * std::size_t(w);
        for (int x = 0; x < w;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && row[end]) ++end;
            // The end is exclusive. With left at -2, a row 0, 255, 255, 0, 9 gives the spans -1 to
            // 1 and 2 to 3.
            rows[y].push_back(gdi::Span{shape.left + x, shape.left + end});
            x = end;
        }
    }
    return gdi::NewRegion(gdi::Region::FromRows(shape.top, rows));
}

HGLOBAL CoverageBlock(const TipShape& shape)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(2 + shape.coverage.size()));
    BYTE* p = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    PutWord(p, 0, shape.right - shape.left);
    std::memcpy(p + 2, shape.coverage.data(), shape.coverage.size());
    GlobalUnlock(h);
    return h;
}

// Fills a locked record with the settings, a region and a coverage block;
// false when they cannot be made (the record is then untouched).
bool Fill(BYTE* record, const TipSettings& given)
{
    const TipSettings s = Clamped(given);
    const TipShape shape = ShapeOf(s);
    // Both parts are made before the record is touched, so a failure needs only the new coverage
    // block freed. The handles already in the record are overwritten without being released; a
    // caller refilling a live tip has to keep them.
    HGLOBAL coverage = CoverageBlock(shape);
    HRGN region = coverage ? RegionOf(shape) : 0;
    if (!region) {
        if (coverage) GlobalFree(coverage);
        return false;
    }
    PutWord(record, kShape, s.shape);
    PutWord(record, kSize, s.size);
    record[kStrength] = StrengthOf(s.pressure);
    PutWord(record, kSoftness, s.softness);
    PutWord(record, kSpacing, s.spacing);
    PutWord(record, kAirbrush, s.airbrush);
    PutWord(record, kPressure, s.pressure);
    PutWord(record, kStamps, s.maxStamps);
    PutWord(record, kRegion, region);
    PutWord(record, kLeft, shape.left);
    PutWord(record, kTop, shape.top);
    PutWord(record, kRight, shape.right);
    PutWord(record, kBottom, shape.bottom);
    PutWord(record, kCloneX, s.cloneX);
    PutWord(record, kCloneY, s.cloneY);
    PutWord(record, kCoverage, coverage);
    return true;
}

// Zero handles are skipped. The record's fields are not cleared, so the caller must overwrite or
// free it afterwards, or the same handles could be released twice.
void ReleaseParts(const BYTE* record)
{
    if (HRGN r = Word(record, kRegion)) DeleteObject(r);
    if (HGLOBAL c = Word(record, kCoverage)) GlobalFree(c);
}

} // namespace

TipSettings Clamped(TipSettings s)
{
    s.shape = s.shape ? 1 : 0;
    s.size = std::clamp(s.size, 1, 100);
    s.softness = std::clamp(s.softness, 0, 100);
    s.spacing = std::clamp(s.spacing, 0, 100);
    s.airbrush = s.airbrush ? 1 : 0;
    s.maxStamps = std::clamp(s.maxStamps, 0, 100);
    s.pressure = std::clamp(s.pressure, 0, 100);
    // Keeps the offset within what a signed 16-bit field can hold, so it survives PutWord and
    // Signed unchanged.
    s.cloneX = std::clamp(s.cloneX, -32767, 32767);
    s.cloneY = std::clamp(s.cloneY, -32767, 32767);
    return s;
}

// Adding 50 before the division rounds to nearest: setting 50 gives 12800 / 100 = 128, and 100
// gives 0.
BYTE StrengthOf(int pressure) { return BYTE(((100 - std::clamp(pressure, 0, 100)) * 255 + 50) / 100); }

TipShape ShapeOf(const TipSettings& given)
{
    const TipSettings s = Clamped(given);
    TipShape t;
    t.left = t.top = -(s.size / 2);
    t.right = t.bottom = t.left + s.size;
    // The centre is that of the pixel grid: size 10 spans -5 to 5 (exclusive) with its centre at
    // -0.5, size 5 spans -2 to 3 with its centre at 0.
    const double centre = (t.left + t.right - 1) / 2.0, r = s.size / 2.0;
    const double inner = r * (100 - s.softness) / 100.0;
    t.coverage.resize(std::size_t(s.size) * std::size_t(s.size));
    for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) {
            const double dx = std::abs(x - centre), dy = std::abs(y - centre);
            // Pixel centres within the tip; a square's distance is the larger
            // of the two, so its paint fades toward the sides.
            const double d = s.shape ? std::max(dx, dy) : std::sqrt(dx * dx + dy * dy);
            // The extra half pixel widens the reach of the smallest round tips, so their pixels
            // lie further inside the rim and fade less when softened.
            const double edge = s.shape ? r : r + (s.size <= 2 ? 0.5 : 0.0);
            t.coverage[std::size_t(y - t.top) * std::size_t(s.size) + std::size_t(x - t.left)] =
                Coverage(d, edge, std::min(inner, edge), s.airbrush);
        }
    return t;
}

HGLOBAL MakeTip(const TipSettings& s)
{
    HGLOBAL h = GlobalAlloc(GHND, kTipRecordBytes);
    BYTE* p = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    // GHND zeroes the memory, so the bytes Fill does not write are 0 and there are no earlier
    // handles to lose.
    if (!p || !Fill(p, s)) {
        if (p) GlobalUnlock(h);
        if (h) GlobalFree(h);
        return 0;
    }
    GlobalUnlock(h);
    return h;
}

bool ReadTip(HGLOBAL tip, TipSettings& out)
{
    if (!tip || GlobalSize(tip) < kTipRecordBytes) return false;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(tip));
    if (!p) return false;
    TipSettings s;
    s.shape = Word(p, kShape), s.size = Word(p, kSize), s.softness = Word(p, kSoftness);
    s.spacing = Word(p, kSpacing), s.airbrush = Word(p, kAirbrush), s.pressure = Word(p, kPressure);
    s.maxStamps = Word(p, kStamps), s.cloneX = Signed(p, kCloneX), s.cloneY = Signed(p, kCloneY);
    GlobalUnlock(tip);
    // Assigned only on success; a failed read leaves the caller's settings as they were.
    out = Clamped(s);
    return true;
}

bool RebuildTip(HGLOBAL tip, const TipSettings& s)
{
    if (!tip || GlobalSize(tip) < kTipRecordBytes) return false;
    BYTE* p = static_cast<BYTE*>(GlobalLock(tip));
    if (!p) return false;
    BYTE old[kTipRecordBytes];
    // Fill replaces both handles, so the old ones survive only in this copy. They are released
    // once the new parts are in place, and after a failure the record still owns them.
    std::memcpy(old, p, sizeof old);
    const bool ok = Fill(p, s);
    if (ok) ReleaseParts(old);
    GlobalUnlock(tip);
    return ok;
}

} // namespace ts::kvtutl

void KvtFreeTip(WORD FAR* tip)
{
    if (!tip || !*tip) return;
    // A block too small to be a tip record is freed without looking for handles in it.
    if (GlobalSize(*tip) >= ts::kvtutl::kTipRecordBytes) {
        if (const BYTE* p = static_cast<const BYTE*>(GlobalLock(*tip))) {
            ts::kvtutl::ReleaseParts(p);
            GlobalUnlock(*tip);
        }
    }
    GlobalFree(*tip);
    *tip = 0;
}

HGLOBAL KvtDefaultTip(WORD shape, WORD size, WORD softness, WORD spacing, WORD airbrush, WORD maxStamps, WORD pressure,
    WORD cloneX, WORD cloneY)
{
    ts::kvtutl::TipSettings s;
    s.shape = shape, s.size = size, s.softness = softness, s.spacing = spacing, s.airbrush = airbrush;
    // The casts restore the sign a WORD parameter loses; the other values stay unsigned, so a size
    // of 65535 is clamped to 100.
    s.maxStamps = maxStamps, s.pressure = pressure, s.cloneX = std::int16_t(cloneX), s.cloneY = std::int16_t(cloneY);
    return ts::kvtutl::MakeTip(s);
}
