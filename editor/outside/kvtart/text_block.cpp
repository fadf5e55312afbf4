// The text tool's block: what the dialog keeps in it between uses.
#include <algorithm>
#include <cstring>

#include "editor/outside/kvtart/kvtart.h"
#include "platform/kernel/memory.h"

namespace ts::kvtart {

namespace {

// Values are put together byte by byte, low byte first, because fields such as the size at 5 or
// the colour at 61 lie at odd offsets.
int Word(const BYTE* b, int at) { return b[at] | b[at + 1] << 8; }
DWORD Dword(const BYTE* b, int at)
{
    return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}
void PutWord(BYTE* b, int at, int v)
{
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

} // namespace

TextSettings ReadTextBlock(HGLOBAL block)
{
    TextSettings s;
    const DWORD size = block ? GlobalSize(block) : 0;
    // A block shorter than the fixed part is not read at all, so every setting keeps its default.
    if (size < kTextBlockBytes) return s;
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(block));
    if (!b) return s;
    s.depth = b[kDepthAt] == 8 ? 8 : 24;
    const int px = Word(b, kSizeAt);
    s.size = px == 0 ? kDefaultSize : std::clamp(px, kMinSize, kMaxSize);
    s.bold = (b[kStyleAt] & kStyleBold) != 0;
    s.vertical = (b[kStyleAt] & kStyleVertical) != 0;
    s.face = b[kFaceAt] == 1 ? 1 : 0;
    s.fore = Dword(b, kForeAt);
    s.back = Dword(b, kBackAt);
    const char* text = reinterpret_cast<const char*>(b + kTextBlockBytes);
    // The search for the zero byte stops at the end of the block or at kMaxTextBytes, whichever
    // comes first, so a text without its terminator is never read past the memory.
    const std::size_t room = std::min<std::size_t>(size - kTextBlockBytes, kMaxTextBytes);
    s.text.assign(text, strnlen(text, room));
    GlobalUnlock(block);
    return s;
}

bool WriteTextBlock(HGLOBAL FAR* block, const TextSettings& s)
{
    if (!block || !*block || GlobalSize(*block) < kTextBlockBytes) return false;
    const std::size_t length = std::min(s.text.size(), kMaxTextBytes);
    // Three bytes of text need 85 + 3 + 1 = 89 bytes, the last one for the closing zero.
    const DWORD wanted = kTextBlockBytes + DWORD(length) + 1;
    HGLOBAL h = *block;
    if (GlobalSize(h) != wanted) {
        // The resized block may come back under another handle, so the caller's *block is updated
        // at once. When resizing fails the old block and handle remain valid and nothing has been
        // written yet.
        HGLOBAL moved = GlobalReAlloc(h, wanted, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!moved) return false;
        h = *block = moved;
    }
    BYTE* b = static_cast<BYTE*>(GlobalLock(h));
    if (!b) return false;
    // Only size, style, face and text are written. The kind, depth and colours belong to the
    // window and pass through unchanged.
    PutWord(b, kSizeAt, std::clamp(s.size, kMinSize, kMaxSize));
    b[kStyleAt] = BYTE((s.bold ? kStyleBold : 0) | (s.vertical ? kStyleVertical : 0));
    b[kFaceAt] = BYTE(s.face == 1 ? 1 : 0);
    std::memcpy(b + kTextBlockBytes, s.text.data(), length);
    b[kTextBlockBytes + length] = 0;
    GlobalUnlock(h);
    return true;
}

void WriteTextRect(HGLOBAL block, int width, int height)
{
    if (!block || GlobalSize(block) < kTextBlockBytes) return;
    BYTE* b = static_cast<BYTE*>(GlobalLock(block));
    if (!b) return;
    // The rectangle is four 16-bit values: left, top, right, bottom. With left and top at 0, right
    // and bottom equal the width and height.
    PutWord(b, kRectAt, 0);
    PutWord(b, kRectAt + 2, 0);
    PutWord(b, kRectAt + 4, width);
    PutWord(b, kRectAt + 6, height);
    GlobalUnlock(block);
}

} // namespace ts::kvtart

void KvtFreeText(HGLOBAL block)
{
    if (block) GlobalFree(block);
}
