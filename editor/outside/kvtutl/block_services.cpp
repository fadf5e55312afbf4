// Colour-table size and block duplication.
#include <algorithm>
#include <cstring>

#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/memory.h"

UINT KvtColorTableSize(const BITMAPINFOHEADER FAR* header)
{
    if (!header) return 0;
    DWORD entries = header->biClrUsed ? header->biClrUsed : ts::dib::DefaultColours(header->biBitCount);
    // Above 8 bits a table counts only when biClrUsed declares one, whatever the default for that
    // depth.
    if (header->biBitCount > 8 && header->biClrUsed == 0) entries = 0;
    // Larger counts are capped at 256 entries, or 1024 bytes; biClrUsed = 16 gives 64.
    return UINT(std::min<DWORD>(entries, 256) * 4);
}

HGLOBAL KvtDuplicateBlock(HGLOBAL h)
{
    DWORD size = h ? GlobalSize(h) : 0;
    if (size == 0) return 0;
    const void* src = GlobalLock(h);
    if (!src) return 0;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    void* dst = copy ? GlobalLock(copy) : nullptr;
    if (dst) {
        std::memcpy(dst, src, size);
        GlobalUnlock(copy);
    } else if (copy) {
        // A copy that cannot be locked is freed, so the caller gets a filled block or 0.
        GlobalFree(copy);
        copy = 0;
    }
    GlobalUnlock(h);
    return copy;
}
