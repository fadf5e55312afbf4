// VIDTEST.DLL: a capture library that gives a known picture (see
// vidtest_picture.h), as a 24-bit DIB, on every call.
#include <cstring>

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "tests/editor/plugins/vidtest_picture.h"

namespace {

// Returns a new block that the caller must free, or 0 when it cannot be allocated or locked; the
// argument is ignored.
HGLOBAL Capture(void FAR*)
{
    constexpr int stride = (kVidTestWidth * 3 + 3) / 4 * 4;
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + stride * kVidTestHeight);
    BYTE* p = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (!p) return 0;
    const auto put32 = [p](int at, std::uint32_t v) { std::memcpy(p + at, &v, 4); };
    put32(0, 40);
    put32(4, kVidTestWidth);
    put32(8, kVidTestHeight);
    p[12] = 1;
    p[14] = 24;
    put32(20, stride * kVidTestHeight);
    for (int y = 0; y < kVidTestHeight; ++y)
        for (int x = 0; x < kVidTestWidth; ++x) {
            // Rows are stored bottom-up: with a stride of 120, y = 0 starts 29 x 120 = 3480 bytes
            // after the header.
            BYTE* px = p + 40 + stride * (kVidTestHeight - 1 - y) + 3 * x;
            const DWORD c = kVidTestColour(x, y);
            // A COLORREF holds red in its low byte, but the DIB wants blue first.
            px[0] = BYTE(c >> 16), px[1] = BYTE(c >> 8), px[2] = BYTE(c);
        }
    GlobalUnlock(h);
    return h;
}

// The function has no export name, so it can be found only by ordinal 2.
const ts::ModuleExport kExports[] = {{nullptr, 2, reinterpret_cast<void*>(&Capture)}};

} // namespace

TS_LIBRARY("VIDTEST", kExports, nullptr, nullptr)
