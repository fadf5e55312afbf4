// The frame of the geometric transforms: the (image, mask) pair of the
// destination rectangle's size, one pass over its rows, and the copy of
// each mapped source pixel with its mask byte.
#pragma once

#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/core/row_bands.h"

namespace ts::dib {

// The rows of the pair: pixels of N bytes copied from the mapped source
// positions inside `box`, with their mask bytes. False when cancelled. The
// map is called from several threads at once, so it must keep no state.
template <int N, class Map>
bool TransformRows(TDib& self, const Pixels& s, const Pixels& sm, const Pixels& o, const Pixels& om, const RECT& box,
                   const Map& map)
{
    RowProgress progress(self, kTextTransform, DWORD(o.height), true);
    unsigned threads = RowThreads(o.height, std::uint64_t(o.stride));
    return ForEachRow(o.height, threads, &progress, [&](unsigned, LONG i) {
        BYTE* q = o.row(i);
        BYTE* w = om.row(i);
        for (LONG j = 0; j < o.width; ++j, q += N, ++w) {
            LONG sx, sy;
            if (!map(i, j, sx, sy) || sx < box.left || sx >= box.right || sy < box.top || sy >= box.bottom)
                continue;
            std::memcpy(q, s.at(sx, sy), N);
            *w = *sm.at(sx, sy);
        }
    });
}

// map(i, j, sx, sy) gives the source position of output row i, column j,
// or false where the output keeps the background (the cut of dst) and the
// mask stays 0. Source positions outside src or the image are not read.
// 1 when done; 0 with out[0] and out[1] null on failure or cancel.
template <class Map>
int RunTransform(TDib& self, const RECT* src, const RECT* dst, TDib* mask, TDib** out, const Map& map)
{
    if (!out) return 0;
    out[0] = out[1] = nullptr;
    if (!src || !dst || IsEmpty(*src) || IsEmpty(*dst)) return 0;
    if (!IsMaskFor(mask, self.Header.biWidth, self.Header.biHeight)) return 0;
    OwnedDib image = CutRect(self, *dst);
    if (!image) return 0;
    OwnedDib shape = NewDib(8, image->Header.biWidth, image->Header.biHeight);
    if (!shape) return 0;
    {
        Pixels s(&self), sm(mask), o(image.get()), om(shape.get());
        if (!s || !sm || !o || !om) return 0;
        RECT box = ClipToImage(*src, s.width, s.height);
        bool done = o.bytes == 1   ? TransformRows<1>(self, s, sm, o, om, box, map)
                    : o.bytes == 3 ? TransformRows<3>(self, s, sm, o, om, box, map)
                                   : TransformRows<4>(self, s, sm, o, om, box, map);
        if (!done) return 0;
    }
    out[0] = image.release();
    out[1] = shape.release();
    return 1;
}

} // namespace ts::dib
