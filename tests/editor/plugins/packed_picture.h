// Pictures for the plug-in jobs' tests: packed DIBs behind global handles,
// as the editor hands them to a library.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/kernel/memory.h"

namespace plugintest {

// A bottom-up packed DIB of w x h at `bits` (8 with a grey ramp table, 24 or
// 32), byte c of pixel (x, y) = at(x, y, c).
inline HGLOBAL MakePacked(int w, int h, int bits, const std::function<int(int, int, int)>& at)
{
    const int bpp = bits / 8, stride = (w * bpp + 3) & ~3, table = bits == 8 ? 1024 : 0;
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(40 + table + stride * h));
    BYTE* p = static_cast<BYTE*>(GlobalLock(g));
    const std::int32_t head[] = {40, w, h};
    std::memcpy(p, head, sizeof head);
    p[12] = 1;
    p[14] = BYTE(bits);
    for (int i = 0; i < table / 4; ++i) p[40 + 4 * i] = p[41 + 4 * i] = p[42 + 4 * i] = BYTE(i);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c) p[40 + table + stride * (h - 1 - y) + x * bpp + c] = BYTE(at(x, y, c));
    GlobalUnlock(g);
    return g;
}

} // namespace plugintest
