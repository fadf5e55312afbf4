// Dropped files. The drop block is global memory: WORD count, POINT where
// (client coordinates), WORD inClient, then the DOS names, each ending in a
// NUL, and a final NUL.
#include <cstring>

#include "platform/user/drop.h"

namespace ts::user {

HDROP MakeDrop(const std::vector<std::string>& names, POINT pt, bool inClient)
{
    // The fixed part is 2 + 4 + 2 bytes. With the names "A.TXT" and "B" the block is 8 + 6 + 2 + 1
    // = 17 bytes.
    std::size_t size = 8;
    for (const std::string& n : names) size += n.size() + 1;
    size += 1;
    if (size > 0xFFFFFF) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    if (!p) return 0;
    WORD count = static_cast<WORD>(names.size()), flag = inClient ? 1 : 0;
    std::memcpy(p, &count, 2);
    std::memcpy(p + 2, &pt, 4);
    std::memcpy(p + 6, &flag, 2);
    std::size_t at = 8;
    for (const std::string& n : names) {
        // The copy includes each name's NUL. The final NUL is not written here; it is there
        // because GMEM_ZEROINIT cleared the block.
        std::memcpy(p + at, n.c_str(), n.size() + 1);
        at += n.size() + 1;
    }
    GlobalUnlock(h);
    return h;
}

} // namespace ts::user

using namespace ts::user;

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    Window* w = W(hwnd);
    if (!w) return;
    if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
    else w->exStyle &= ~WS_EX_ACCEPTFILES;
}

// Index 0xFFFF returns the number of names. Otherwise the result is the name's length without its
// NUL, or the bytes copied when a buffer is given; an index out of range gives 0.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    DWORD total = GlobalSize(drop);
    auto* p = static_cast<const BYTE*>(GlobalLock(drop));
    // The smallest block MakeDrop builds, with no names, is 9 bytes: the fixed part and the final
    // NUL.
    if (!p || total < 9) {
        if (p) GlobalUnlock(drop);
        return 0;
    }
    WORD count;
    std::memcpy(&count, p, 2);
    UINT result = 0;
    if (index == 0xFFFF) {
        result = count;
    } else if (index < count) {
        std::size_t at = 8;
        // Each pass reads through one NUL, so with "A.TXT" and "B" index 1 moves from offset 8 to
        // 14. The size limit ends the scan when a NUL is missing.
        for (UINT i = 0; i < index && at < total; ++i)
            while (at < total && p[at++]) {}
        std::size_t end = at;
        while (end < total && p[end]) ++end;
        std::size_t len = end - at;
        if (!buffer) result = static_cast<UINT>(len);
        else if (size > 0) {
            // One byte is kept for the NUL: size 4 turns "A.TXT" into "A.T" and returns 3.
            std::size_t n = std::min<std::size_t>(len, size - 1u);
            std::memcpy(buffer, p + at, n);
            buffer[n] = 0;
            result = static_cast<UINT>(n);
        }
    }
    GlobalUnlock(drop);
    return result;
}

// FALSE can also mean that the point lies outside the client area; the point has been copied even
// then.
BOOL DragQueryPoint(HDROP drop, POINT FAR* pt)
{
    auto* p = static_cast<const BYTE*>(GlobalLock(drop));
    if (!p || GlobalSize(drop) < 8) {
        if (p) GlobalUnlock(drop);
        return FALSE;
    }
    WORD flag;
    if (pt) std::memcpy(pt, p + 2, 4);
    std::memcpy(&flag, p + 6, 2);
    GlobalUnlock(drop);
    return flag ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }
