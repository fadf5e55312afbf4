// The ink model: full black generation. Black takes everything the three
// colours share (k = 255 - max(r, g, b)), and the coloured inks carry the
// rest relative to the remaining lightness, so greys print with black alone.
// Both directions round to nearest, which makes colour -> inks -> colour
// exact for every colour (and greys map to greys).
#include <algorithm>

#include "editor/outside/kvtcmyk/kvtcmyk.h"

namespace {

// round((255 - ink) x light / 255)
BYTE Channel(unsigned ink, unsigned light) { return BYTE((2 * (255 - ink) * light + 255) / 510); }

// round((light - v) x 255 / light); light > 0
BYTE Ink(unsigned v, unsigned light) { return BYTE((2 * (light - v) * 255 + light) / (2 * light)); }

} // namespace

DWORD KvtCmykToRgb(BYTE c, BYTE m, BYTE y, BYTE k)
{
    unsigned light = 255u - k;
    return RGB(Channel(c, light), Channel(m, light), Channel(y, light));
}

DWORD KvtRgbToCmyk(BYTE FAR* out, BYTE r, BYTE g, BYTE b)
{
    unsigned light = std::max({r, g, b});
    BYTE c = 0, m = 0, y = 0, k = BYTE(255 - light);
    if (light > 0) {  // pure black has no colour left to share out
        c = Ink(r, light);
        m = Ink(g, light);
        y = Ink(b, light);
    }
    if (out) out[0] = c, out[1] = m, out[2] = y, out[3] = k;
    return DWORD(c) | DWORD(m) << 8 | DWORD(y) << 16 | DWORD(k) << 24;
}
