// The records shared by the statistics, tone and hue members of TDib.
//
// Record index: 0 for an 8-bit image (and the luminance of a colour image,
// statistics only); 1, 2, 3 for red, green, blue; 1..4 for cyan, magenta,
// yellow, black.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Statistics of one channel. The caller supplies and zeroes the counts.
struct HISTDATA {
    DWORD FAR* counts = nullptr;  // 256 occurrences, added to
    double mean = 0;
    double deviation = 0;  // sample standard deviation
    BYTE max = 0;          // highest value seen
    LONG total = 0;        // pixels counted
};

// The level and gradation parameters of one channel.
struct MAPDATA {
    std::int16_t low = 0;   // levels: lowest input above 0; gradation: first break
    std::int16_t high = 0;  // levels: highest input below 255; gradation: second break
    double scale = 1;       // output steps per input step between low and high
    double gamma = 1;       // 1 or <= 0: none
    double slope[3] = {};
    std::int16_t xorigin[3] = {};
    std::int16_t yorigin[3] = {};
};

// Shifts of the hue command: degrees, percent, percent.
struct HUESAT {
    std::int16_t hue = 0;
    std::int16_t sat = 0;
    std::int16_t bright = 0;
};
