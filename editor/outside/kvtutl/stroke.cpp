// Strokes and the colour a painted pixel shows on the screen.
#include <algorithm>
#include <vector>

#include "common/imaging/ordered_dither.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/dither_target.h"
#include "editor/outside/kvtutl/kvtutl.h"

namespace {

constexpr auto kThresholds = ts::imaging::ThresholdTable();

// Live stroke handles, lowest free first. Strokes only hand out the shared
// table, so a handle is all a stroke is.
std::vector<WORD>& Strokes()
{
    static std::vector<WORD> live;
    return live;
}

ts::kvtutl::Rgb ColourOf(WORD bytesPerPixel, WORD low, WORD high)
{
    const BYTE b0 = BYTE(low), b3 = BYTE(low >> 8), b2 = BYTE(high), b1 = BYTE(high >> 8);
    if (bytesPerPixel == 1) return {b0, b0, b0};
    if (bytesPerPixel == 3) return {b0, b1, b2};
    const DWORD c = KvtCmykToRgb(b0, b1, b2, b3);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

} // namespace

BOOL KvtBeginStroke(WORD FAR* stroke, const BYTE FAR* FAR* threshold)
{
    std::vector<WORD>& live = Strokes();
    WORD h = 1;
    while (std::find(live.begin(), live.end(), h) != live.end()) ++h;
    if (h == 0) {
        if (stroke) *stroke = 0;
        if (threshold) *threshold = nullptr;
        return FALSE;
    }
    live.push_back(h);
    if (stroke) *stroke = h;
    if (threshold) *threshold = kThresholds.data();
    return TRUE;
}

void KvtEndStroke(WORD stroke)
{
    std::vector<WORD>& live = Strokes();
    live.erase(std::remove(live.begin(), live.end(), stroke), live.end());
}

COLORREF KvtDeviceColor(
    HDC, WORD bytesPerPixel, WORD low, WORD high, int x, int y, const WORD FAR* depth, const BYTE FAR* threshold)
{
    const ts::kvtutl::Rgb c = ColourOf(bytesPerPixel, low, high);
    const int bits = depth ? *depth : 24;
    if (bits > 8) return RGB(BYTE(c.r), BYTE(c.g), BYTE(c.b));
    const BYTE* table = threshold ? threshold : kThresholds.data();
    const int offset = table[(y & 7) * 8 + (x & 7)];
    // Only the depths the display conversion makes: 1, 4 and 8 bits.
    static const ts::kvtutl::DitherTarget targets[2][3] = {
        {{1, false}, {4, false}, {8, false}}, {{1, true}, {4, true}, {8, true}}};
    const int which = bits <= 1 ? 0 : bits <= 4 ? 1 : 2;
    return targets[bytesPerPixel == 1][which].colour(c, offset);
}
