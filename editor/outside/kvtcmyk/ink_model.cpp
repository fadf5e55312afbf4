// The ink model: black generation g (0..100 %). Black takes g of what the
// three colours share (k = round(g x (255 - max(r, g, b)) / 100)), and the
// coloured inks carry the rest relative to the lightness black leaves, so at
// 100 % greys print with black alone and at 0 % with the three inks alone.
// Both directions round to nearest, which makes colour -> inks -> colour
// exact for every colour at every setting (and greys map to greys).
#include <algorithm>
#include <atomic>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/kernel/profile.h"

namespace {

// Read by the conversions from any thread, set by the ink dialog.
std::atomic<int> gBlackGeneration{100};

// round((255 - ink) x light / 255)
BYTE Channel(unsigned ink, unsigned light) { return BYTE((2 * (255 - ink) * light + 255) / 510); }

// round((light - v) x 255 / light); light > 0
BYTE Ink(unsigned v, unsigned light) { return BYTE((2 * (light - v) * 255 + light) / (2 * light)); }

// The black of a colour whose largest component is `max`.
BYTE BlackOf(unsigned max, int percent)
{
    const unsigned shared = 255u - max;
    const unsigned generation = unsigned(std::clamp(percent, 0, 100));
    return BYTE((shared * generation + 50) / 100);
}

} // namespace

DWORD KvtCmykToRgb(BYTE c, BYTE m, BYTE y, BYTE k)
{
    unsigned light = 255u - k;
    return RGB(Channel(c, light), Channel(m, light), Channel(y, light));
}

DWORD KvtRgbToCmyk(BYTE FAR* out, BYTE r, BYTE g, BYTE b)
{
    return ts::kvtcmyk::RgbToCmykAt(gBlackGeneration.load(std::memory_order_relaxed), out, r, g, b);
}

namespace ts::kvtcmyk {

DWORD RgbToCmykAt(int percent, BYTE* out, BYTE r, BYTE g, BYTE b)
{
    const BYTE k = BlackOf(std::max({r, g, b}), percent);
    const unsigned light = 255u - k;
    BYTE c = 0, m = 0, y = 0;
    if (light > 0) { // pure black at full generation has no colour left to share out
        c = Ink(r, light);
        m = Ink(g, light);
        y = Ink(b, light);
    }
    if (out) out[0] = c, out[1] = m, out[2] = y, out[3] = k;
    return DWORD(c) | DWORD(m) << 8 | DWORD(y) << 16 | DWORD(k) << 24;
}

void MakeInkTables(int percent, InkTables& t)
{
    for (unsigned max = 0; max < 256; ++max) {
        const BYTE k = BlackOf(max, percent);
        const unsigned light = 255u - k;
        t.black[max] = k;
        std::array<BYTE, 256>& row = t.ink[max];
        row.fill(0);
        if (light > 0)
            for (unsigned v = 0; v <= max; ++v) row[v] = Ink(v, light);
    }
}

int BlackGeneration() { return gBlackGeneration.load(std::memory_order_relaxed); }

void SetBlackGeneration(int percent) { gBlackGeneration.store(std::clamp(percent, 0, 100), std::memory_order_relaxed); }

void LoadSettings() { SetBlackGeneration(int(GetPrivateProfileInt(kInkSection, kBlackKey, 100, kSettingsFile))); }

} // namespace ts::kvtcmyk
