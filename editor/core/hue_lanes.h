// The hue command's per-colour step on eight colours at a time: the same
// integer HSB conversions and the same floating-point steps as
// colour_spaces_inline.h, lane by lane, so every colour comes out as the
// one-colour step makes it. The shifts are tables over the hue the colour
// has (0..240): its new hue (already brought back into 0..240) and the
// saturation and brightness steps.
#pragma once

#include <array>
#include <cstdint>

#include "editor/core/colour_spaces_inline.h"

namespace ts::dib {

struct HueShiftTables {
    std::array<std::int32_t, 241> hue{}; // the new hue of each hue
    std::array<std::int32_t, 241> sat{}; // saturation step of each hue
    std::array<std::int32_t, 241> bright{};
};

// Red, green, blue of eight colours, changed in place.
struct EightColours {
    alignas(32) std::int32_t r[8];
    alignas(32) std::int32_t g[8];
    alignas(32) std::int32_t b[8];
};

// True when this processor runs the eight-lane form.
bool HasHueLanes();
// Adjusts eight colours; only when HasHueLanes().
void AdjustEight(EightColours& c, const HueShiftTables& shifts, const HsbTables& t);
// The same on eight B, G, R pixels (24 bytes) from `in` to `out` (which may
// be the same bytes).
void AdjustEightBgr(const BYTE* in, BYTE* out, const HueShiftTables& shifts, const HsbTables& t);

} // namespace ts::dib
