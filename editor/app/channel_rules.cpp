/*
 * Turns pixel depths, modes, sizes and typed numbers into the values that channel commands work
 * with. The functions keep no state and can be called in any order. Out-of-range input is clamped,
 * wrapped or replaced by a default, and no error is reported.
 */
#include "editor/app/channel_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "editor/app/command_ids.h"
#include "platform/kernel/file.h"

namespace tsedit {

std::vector<std::string> SplitSuffixes(int bytesPerPixel, int mode)
{
    // Depth is tested before mode: four bytes per pixel give the ink names whatever the mode says.
    if (bytesPerPixel == 4) return {"C", "M", "Y", "K"};
    if (bytesPerPixel != 3) return {};
    if (mode == kModeHsl) return {"H", "S", "L"};
    if (mode == kModeHsb) return {"H", "S", "B"};
    return {"R", "G", "B"};
}

std::string SplitChannelName(const char* fileName, const std::string& suffix)
{
    char drive[4] = {}, dir[260] = {}, name[260] = {}, ext[260] = {};
    // A name of 256 characters or more is not split, which leaves name empty and leads to
    // "Untitled." below.
    if (fileName && *fileName && std::char_traits<char>::length(fileName) < 256)
        DosSplitPath(fileName, drive, dir, name, ext);
    if (!name[0]) return std::string("Untitled.") + suffix;
    return std::string(drive) + dir + name + "." + suffix;
}

std::vector<std::string> ChannelEntries(int mode)
{
    switch (mode) {
    case kModeRgb: return {"RGB", "R", "G", "B"};
    case kModeCmyk: return {"CMYK", "C", "M", "Y", "K"};
    case kModeHsl: return {"HSL", "H", "S", "L"};
    case kModeHsb: return {"HSB", "H", "S", "B"};
    default: return {"Grey"};
    }
}

ImageSize LargestSize(const std::vector<ImageSize>& sizes)
{
    ImageSize out;
    for (const ImageSize& s : sizes) out = {std::max(out.width, s.width), std::max(out.height, s.height)};
    return out;
}

ImageSize SmallestSize(const std::vector<ImageSize>& sizes)
{
    // The minimum must start from a real size; starting from 0 x 0 would always give 0 x 0.
    if (sizes.empty()) return {};
    ImageSize out = sizes.front();
    for (const ImageSize& s : sizes) out = {std::min(out.width, s.width), std::min(out.height, s.height)};
    return out;
}

// The finite test comes first because clamping passes NaN through; infinity also becomes 1.0, not
// 2.0.
double ClampCalcScale(double scale) { return std::isfinite(scale) ? std::clamp(scale, 1.0, 2.0) : 1.0; }

int ClampCalcOffset(int offset) { return std::clamp(offset, -255, 255); }

// The remainder is taken before the limit: 300 gives 44, 200 gives 100 and 256 gives 0.
BYTE BlendPercentage(unsigned value) { return BYTE(std::min(100u, value % 256)); }

int LeadingInteger(const char* text)
{
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long v = 0;
    // Capping at INT_MAX after each digit keeps v * 10 within long long however many digits
    // follow, and lets the negated value fit an int.
    for (; *text >= '0' && *text <= '9'; ++text) v = std::min<long long>(v * 10 + (*text - '0'), INT_MAX);
    return int(negative ? -v : v);
}

// Negative values wrap as well: -1 gives 255.
BYTE ConstantLevel(int value) { return BYTE(unsigned(value) & 0xFF); }

int ReinsertedOperand(bool firstExtracted, bool secondExtracted, int resultBits)
{
    // With both or neither operand extracted there is no single channel to replace, so the result
    // stands alone.
    if (resultBits != 8 || firstExtracted == secondExtracted) return 0;
    return firstExtracted ? 1 : 2;
}

} // namespace tsedit
