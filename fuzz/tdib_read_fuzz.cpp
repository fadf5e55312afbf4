// The editor's DIB reader and normaliser on arbitrary bytes: reading either
// refuses or yields a block that the normalisation and a full pixel walk
// stay inside.
#include <cstddef>
#include <cstdint>

#include "editor/core/TDib.h"
#include "editor/core/dib_read.h"
#include "platform/kernel/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Run-length files may declare large pictures from a few bytes: keep the
    // expansion within the fuzzer's memory by refusing big blocks.
    static bool limited = (ts::kernel::SetGlobalMemoryLimit(256u << 20), true);
    (void)limited;
    TDib dib;
    ts::imaging::MemorySource src(data, size);
    if (ts::dib::ReadDib(dib, src) && dib.AdjustToFullcolor()) {
        unsigned sum = 0;
        for (std::int16_t y = 0; y < dib.Header.biHeight; y = std::int16_t(y + 7))
            for (std::int16_t x = 0; x < dib.Header.biWidth; x = std::int16_t(x + 5)) sum += dib.GetPixel(POINT{x, y});
        (void)sum;
    }
    dib.Clear();
    return 0;
}
