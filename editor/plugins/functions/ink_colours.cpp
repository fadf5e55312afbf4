/*
 * Converts between inks and red, green, blue through two functions looked up once in the
 * constructor, and by plain arithmetic for whichever of them was not found. The function pointers
 * rely on the library staying loaded, so it is freed in the destructor.
 */
#include "editor/plugins/functions/ink_colours.h"

#include <algorithm>

#include "platform/kernel/module.h"

namespace ts::plugin {

InkColours::InkColours()
{
    const HINSTANCE lib = LoadLibrary("KVTCMYK.DLL");
    // Handles below 32 are error codes, so library_ stays 0 and nothing is freed later.
    if (lib < 32) return;
    library_ = lib;
    toRgb_ = ts::ProcAs<DWORD (*)(BYTE, BYTE, BYTE, BYTE)>(GetProcAddress(lib, MAKEINTRESOURCE(2)));
    toInks_ = ts::ProcAs<DWORD (*)(BYTE FAR*, BYTE, BYTE, BYTE)>(GetProcAddress(lib, MAKEINTRESOURCE(3)));
}

InkColours::~InkColours()
{
    if (library_) FreeLibrary(library_);
}

DWORD InkColours::ToRgb(BYTE c, BYTE m, BYTE y, BYTE k) const
{
    if (toRgb_) return toRgb_(c, m, y, k);
    // Black adds to each ink, capped at full: ink 100 with k 50 gives 105.
    const auto one = [k](BYTE ink) { return static_cast<DWORD>(255 - std::min(255, ink + k)); };
    return one(c) | one(m) << 8 | one(y) << 16;
}

void InkColours::ToInks(BYTE r, BYTE g, BYTE b, BYTE* cmyk) const
{
    if (toInks_) {
        toInks_(cmyk, r, g, b);
        return;
    }
    cmyk[0] = static_cast<BYTE>(255 - r);
    cmyk[1] = static_cast<BYTE>(255 - g);
    cmyk[2] = static_cast<BYTE>(255 - b);
    cmyk[3] = 0;
}

} // namespace ts::plugin
