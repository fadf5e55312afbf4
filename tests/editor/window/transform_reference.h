// What the transform modes make of a selection, by the image core itself:
// the selection's box turned into the quadrilateral (corners top-left,
// top-right, bottom-right, bottom-left) by the mode's own transform and
// laid over the picture through the result's mask.
#pragma once

#include <algorithm>
#include <array>

#include "editor/core/TDib.h"
#include "editor/window/TDibWindow.h"

namespace dochost {

// `picture` with `box` (all of it selected) transformed by the mode of
// `tool` into `q`; false when the core refuses the shape.
inline bool TransformByCore(TDib& picture, int tool, const RECT& box, const std::array<POINT, 4>& q)
{
    TDib mask(8, DWORD(picture.Header.biWidth), DWORD(picture.Header.biHeight));
    RECT sel = box;
    mask.FillDIB(&sel, UINT(0), 255);
    RECT dst{std::min(q[0].x, q[3].x), std::min(q[0].y, q[1].y), std::max(q[1].x, q[2].x), std::max(q[2].y, q[3].y)};
    POINT corners[4] = {q[0], q[1], q[2], q[3]};
    TDib* out[2] = {nullptr, nullptr};
    int done = 0;
    switch (tool) {
    case TOOL_SCALE: done = picture.DibStretch(&sel, &dst, &mask, out); break;
    case TOOL_SKEW: done = picture.DibSkew(&sel, &dst, corners, &mask, out); break;
    case TOOL_PERSPECTIVE_H: done = picture.DibPerseH(&sel, &dst, corners, &mask, out); break;
    case TOOL_PERSPECTIVE_V: done = picture.DibPerseV(&sel, &dst, corners, &mask, out); break;
    default: done = picture.DibDistort(&sel, &dst, corners, &mask, out); break;
    }
    if (done) picture.PasteDIB(&dst, out[0], out[1]);
    for (TDib* d : out)
        if (d) d->Clear(), delete d;
    mask.Clear();
    return done == 1;
}

} // namespace dochost
