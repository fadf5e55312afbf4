// Feeds arbitrary bytes to KVTART as the text tool's block: the settings
// read from it (sizes, faces, styles out of range; a text without its zero
// byte), the text rendered, and the settings written back into the block,
// which may grow or shrink. The text is cut to 64 bytes and the size to 64
// pixels, so that each run stays fast; larger ones take the same paths.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "editor/outside/kvtart/kvtart.h"
#include "platform/kernel/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(size ? size : 1));
    if (!block) return 0;
    if (size) std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
    ts::kvtart::TextSettings s = ts::kvtart::ReadTextBlock(block);
    s.text.resize(std::min<std::size_t>(s.text.size(), 64));
    s.size = std::min(s.size, 64);
    int width = 0, height = 0;
    if (HGLOBAL dib = ts::kvtart::RenderText(s, width, height)) {
        const std::uint64_t stride = (std::uint64_t(width) * (s.depth == 8 ? 8 : 24) + 31) / 32 * 4;
        if (GlobalSize(dib) < 40 + stride * std::uint64_t(height)) __builtin_trap();
        ts::kvtart::WriteTextRect(block, width, height);
        GlobalFree(dib);
    }
    ts::kvtart::WriteTextBlock(&block, s);
    KvtFreeText(block);
    return 0;
}
