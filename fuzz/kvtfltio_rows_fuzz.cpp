// Feeds arbitrary bytes to KVTFLTIO as the document a user exports: a
// memory block of exactly that size taken as a packed DIB (a leading 14-byte
// file header is skipped, so BMP files seed it), read as the encoders read
// it, in bands of rows and one block past the picture.
#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/kernel/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 14 && data[0] == 'B' && data[1] == 'M') data += 14, size -= 14;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(size ? size : 1));
    if (!block) return 0;
    if (size) std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
    ts::kvtfltio::DibRows rows;
    if (rows.Open(block)) {
        const int w = rows.width(), band = 7;
        std::vector<BYTE> out(std::size_t(3 * w) * band);
        for (int y = 0; y < rows.height() && y < 512; y += band) {
            const int h = std::min(band, rows.height() - y);
            if (rows.Get(0, y, w, h, 3 * w, out.data()) != 0) __builtin_trap();
        }
        if (rows.Get(0, rows.height(), w, 1, 3 * w, out.data()) == 0) __builtin_trap();
        rows.Close();
    }
    GlobalFree(block);
    return 0;
}
