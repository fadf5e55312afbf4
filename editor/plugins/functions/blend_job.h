// The gradient library's job: the box filled with a blend from the
// foreground colour to the background colour (through the mask), along the
// gradient tool's line from quad[0] to quad[1] in the mode of quad[2].x:
// - linear: the foreground up to the start's perpendicular, the background
//   from the end's, evenly between;
// - rectangular: concentric rectangles about the start point, the
//   foreground there and the background on the rectangle whose corner is
//   the end point (on the box's edges when the line has no length);
// - circular: concentric circles about the start point, the background from
//   the end point's distance outward.
// Bytes are blended in the picture's own packing, so grey, colours and inks
// alike.
#pragma once

#include "editor/plugins/common/plugin_job.h"

namespace ts::plugin {

constexpr WORD kBlendValue = 1;
enum class BlendType { Linear = 0, Rectangular = 1, Circular = 2 };

class BlendJob : public RowJob {
protected:
    bool Prepare(const PackedDib& image, const Block& block) override;
    void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) override;

private:
    // How far (0 foreground .. 1 background) pixel (x, y) of the picture is.
    double Share(int x, int y) const;

    BlendType type_ = BlendType::Linear;
    double sx_ = 0, sy_ = 0, dx_ = 0, dy_ = 0, length2_ = 0;
    double halfWidth_ = 1, halfHeight_ = 1; // rectangular: to the end point
    BYTE fore_[4] = {}, back_[4] = {};
};

} // namespace ts::plugin
