// Feeds arbitrary bytes to KVTUTL's services as the blocks they are handed:
// the last 24 bytes choose the call's parameters (seed, tolerance, limit,
// line ends, pen width, depth), the bytes before them a memory block of exactly that
// size taken as a packed DIB (a leading 14-byte file header is skipped, so
// BMP files seed it; region growing, lines, depth conversion) and,
// padded to 185 bytes, as the brush dialog's block. Every block and region
// made must be freed again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"

namespace {

std::int16_t Short(const std::uint8_t* p)
{
    std::int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kParams = 24;
    if (size < kParams + 1) return 0;
    const std::uint8_t* prm = data + size - kParams;
    const std::uint8_t* body = data;
    std::size_t bodySize = size - kParams;
    if (bodySize > 14 && body[0] == 'B' && body[1] == 'M') body += 14, bodySize -= 14;

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bodySize));
    if (!block) return 0;
    std::memcpy(GlobalLock(block), body, bodySize);
    GlobalUnlock(block);
    const long before = long(ts::kernel::GlobalBlockCount());

    const POINT seed{Short(prm), Short(prm + 2)};
    const RECT limit{Short(prm + 4), Short(prm + 6), Short(prm + 8), Short(prm + 10)};
    HRGN region = 0;
    if (KvtGrowRegion(0, block, 0, seed, WORD(prm[12] | prm[13] << 8), limit, &region)) DeleteObject(region);

    const POINT a{Short(prm + 14), Short(prm + 16)}, b{Short(prm + 18), Short(prm + 20)};
    const LOGPEN pen{0, POINT{std::int16_t(prm[22] % 12), 0}, 0x00FFFFFF};
    if (HGLOBAL line = KvtDrawLine(block, a, b, pen, prm[23] & 1 ? block : 0)) GlobalFree(line);

    static const int kDepths[] = {1, 4, 8, 24, 0, 32};
    HPALETTE palette = 0;
    if (HGLOBAL converted = KvtConvertDepth(block, kDepths[prm[23] % 6], const_cast<RECT*>(&limit), &palette))
        GlobalFree(converted);

    std::vector<BYTE> brush(ts::kvtutl::kBrushBlockBytes, 0);
    std::memcpy(brush.data(), body, std::min(bodySize, brush.size()));
    ts::kvtutl::TipSettings tip;
    const auto state = ts::kvtutl::ReadBrushBlock(brush.data(), tip);
    if (HGLOBAL made = ts::kvtutl::MakeTip(ts::kvtutl::SettingsOf(state))) {
        WORD h = made;
        KvtFreeTip(&h);
    }

    if (long(ts::kernel::GlobalBlockCount()) != before) __builtin_trap();
    GlobalFree(block);
    return 0;
}
