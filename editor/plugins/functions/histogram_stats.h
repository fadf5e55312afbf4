// What the histogram library shows of the block's box: per record the
// counts of the 256 levels and their statistics, over the pixels whose mask
// value is 128 or more (all of them without a mask), the records as the
// editor's own histograms number them: grey alone; the brightness, then
// red, green, blue; the brightness, then cyan, magenta, yellow, black.
#pragma once

#include <array>
#include <cstdint>

#include "editor/plugins/common/plugin_block.h"

namespace ts::plugin {

struct LevelStats {
    std::array<std::uint64_t, 256> counts{};
    std::uint64_t total = 0;
    double mean = 0, deviation = 0; // deviation: of the sample; 0 for one pixel
    int median = 0; // the lowest level with half of the pixels at or below it
    int low = 0, high = 0; // the lowest and highest level seen
};

struct HistogramStats {
    int records = 0; // 1 grey, 4 colour, 5 inks
    std::array<LevelStats, 5> record;
};

// Counts the image's box through the mask; false when the picture cannot
// be read.
bool MeasureHistogram(const Block& block, HistogramStats& out);
// Mean, deviation, median and range from the counts.
void Summarise(LevelStats& s);

} // namespace ts::plugin
