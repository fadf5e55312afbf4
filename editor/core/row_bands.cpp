// The thread limit of the pixel operations.
#include "editor/core/row_bands.h"

namespace ts::dib {

namespace {

unsigned MachineThreads()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 8u);
}

std::atomic<unsigned>& Limit()
{
    static std::atomic<unsigned> limit{MachineThreads()};
    return limit;
}

} // namespace

unsigned RowThreadLimit() { return Limit().load(std::memory_order_relaxed); }

// Zero restores the machine's default; other values are capped, so 100 becomes 64.
void SetRowThreadLimit(unsigned limit) { Limit().store(limit ? std::min(limit, 64u) : MachineThreads()); }

} // namespace ts::dib
