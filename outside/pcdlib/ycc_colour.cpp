/*
 * Builds the chroma tables that YccToBgr adds to luma, in fixed point with 8 fraction bits, so
 * that blue[157], one step above the centre, holds 256 * 1.63273 rounded to 418.
 */
#include "outside/pcdlib/ycc_colour.h"

#include <cmath>

namespace pcd {

namespace {

YccTables MakeTables()
{
    constexpr double kScale = 1.0 / 1.3584;
    constexpr double kBlue = 2.2179 * kScale;
    constexpr double kRed = 1.8215 * kScale;
    YccTables t{};
    for (int v = 0; v < 256; ++v) {
        const double c1 = v - 156.0;
        const double c2 = v - 137.0;
        t.blue[v] = static_cast<std::int32_t>(std::lround(256.0 * kBlue * c1));
        t.red[v] = static_cast<std::int32_t>(std::lround(256.0 * kRed * c2));
        t.greenC1[v] = static_cast<std::int32_t>(std::lround(-256.0 * 0.194 * kBlue * c1));
        t.greenC2[v] = static_cast<std::int32_t>(std::lround(-256.0 * 0.509 * kRed * c2));
    }
    return t;
}

} // namespace

const YccTables& Ycc()
{
    // Computed on the first call; later calls share the same tables.
    static const YccTables tables = MakeTables();
    return tables;
}

} // namespace pcd
