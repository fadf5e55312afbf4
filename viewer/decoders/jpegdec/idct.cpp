#include "viewer/decoders/jpegdec/idct.h"

#include "viewer/decoders/jpegdec/tables.h"

namespace jpegdec {

namespace {

// One 8-point pass with the even/odd split: in[f] are the frequency values,
// out[p] the samples. Frequencies 0 and 4 are added as they are; the others
// go through their tables, whose indexes are clamped.
inline void Pass(const int* in, int* out)
{
    auto p = [](int angle, int v) { return static_cast<int>(Lookup(kIdctTable[angle], v)); };
    int v0 = in[0], v1 = in[1], v2 = in[2], v3 = in[3], v4 = in[4], v5 = in[5], v6 = in[6], v7 = in[7];
    int e0 = v0 + p(2, v2) + v4 + p(6, v6);
    int e1 = v0 + p(6, v2) - v4 - p(2, v6);
    int e2 = v0 - p(6, v2) - v4 + p(2, v6);
    int e3 = v0 - p(2, v2) + v4 - p(6, v6);
    int o0 = p(1, v1) + p(3, v3) + p(5, v5) + p(7, v7);
    int o1 = p(3, v1) - p(7, v3) - p(1, v5) - p(5, v7);
    int o2 = p(5, v1) - p(1, v3) + p(7, v5) + p(3, v7);
    int o3 = p(7, v1) - p(5, v3) + p(3, v5) - p(1, v7);
    out[0] = e0 + o0;
    out[7] = e0 - o0;
    out[1] = e1 + o1;
    out[6] = e1 - o1;
    out[2] = e2 + o2;
    out[5] = e2 - o2;
    out[3] = e3 + o3;
    out[4] = e3 - o3;
}

} // namespace

void IdctPortable(const std::int16_t* coef, std::int16_t* out, int, int)
{
    // work[c][y]: the vertical pass of column frequency c at line y.
    int work[8][8];
    for (int c = 0; c < 8; ++c) {
        int in[8];
        bool any = false;
        for (int r = 0; r < 8; ++r) {
            in[r] = coef[r * 8 + c];
            any |= in[r] != 0;
        }
        if (!any) {
            for (int y = 0; y < 8; ++y) work[c][y] = 0;
            continue;
        }
        Pass(in, work[c]);
    }
    for (int y = 0; y < 8; ++y) {
        int in[8];
        for (int c = 0; c < 8; ++c) in[c] = work[c][y];
        int line[8];
        Pass(in, line);
        for (int x = 0; x < 8; ++x) out[y * 8 + x] = static_cast<std::int16_t>(line[x]);
    }
}

} // namespace jpegdec
