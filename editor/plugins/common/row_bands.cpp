/*
 * Holds the process-wide thread limit that ForEachBand reads at each run.
 */
#include "editor/plugins/common/row_bands.h"

namespace ts::plugin {

namespace {

std::atomic<unsigned> g_limit{0};

} // namespace

unsigned BandThreadLimit()
{
    const unsigned set = g_limit.load(std::memory_order_relaxed);
    if (set != 0) return set;
    // hardware_concurrency may return 0 when unknown; the clamp makes that 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

void SetBandThreadLimit(unsigned limit) { g_limit.store(limit, std::memory_order_relaxed); }

} // namespace ts::plugin
