// Splitting a colour image into grey planes and merging planes back: red,
// green, blue (or the HSL and HSB components of those views) for 24 bits,
// cyan, magenta, yellow, black for 32 bits.
#include <algorithm>
#include <array>
#include <optional>

#include "editor/core/TDib.h"
#include "editor/core/colour_spaces.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"

using namespace ts::dib;

namespace {

using Split = void (*)(BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*);
using Join = void (*)(BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*);

// Ties the plane count to the pixel size, 3 to 24 bits and 4 to 32 bits. Both methods rely on it
// to keep their byte offsets inside one pixel.
bool CountFits(int count, const TDib& d)
{
    return (count == 3 && d.Header.biBitCount == 24) || (count == 4 && d.Header.biBitCount == 32);
}

} // namespace

// The new planes stay in OwnedDib holders until every row is done, so a failure or a stopped
// progress leaves out untouched. On success the caller owns the count images placed in out.
int TDib::Separate(int count, TDib** out)
{
    if (!out || !CountFits(count, *this)) return 0;
    std::array<OwnedDib, 4> planes;
    for (int i = 0; i < count; ++i) {
        planes[size_t(i)] = NewDib(8, Header.biWidth, Header.biHeight);
        if (!planes[size_t(i)]) return 0;
    }
    {
        // The inner scope ends the Pixels views and the progress object before the planes are
        // handed over.
        Pixels in(this);
        if (!in) return 0;
        std::array<std::optional<Pixels>, 4> p;
        for (int i = 0; i < count; ++i) {
            // std::optional lets the array exist before its views do. With three planes the fourth
            // element stays empty.
            p[size_t(i)].emplace(planes[size_t(i)].get());
            if (!*p[size_t(i)]) return 0;
        }
        Split split = Mode == MODE_HSL ? Split(&RGBTOHSL) : Mode == MODE_HSB ? Split(&RGBTOHSB) : nullptr;
        // The row loop is then skipped, yet the call still succeeds and returns all three planes.
        bool black = count == 3 && Mode != MODE_RGB && !split;  // another mode: the planes stay black
        RowProgress progress(*this, kTextSeparate, DWORD(in.height), true);
        for (LONG s = 0; s < in.height && !black; ++s) {
            const BYTE* q = in.storageRow(s);
            BYTE* o[4] = {};
            for (int i = 0; i < count; ++i) o[i] = p[size_t(i)]->storageRow(s);
            if (count == 4) {
                // A 32-bit pixel lies in memory as black, yellow, magenta, cyan, so plane 0 takes
                // byte 3 and plane 3 takes byte 0.
                for (LONG x = 0; x < in.width; ++x, q += 4)
                    *o[0]++ = q[3], *o[1]++ = q[2], *o[2]++ = q[1], *o[3]++ = q[0];
            } else if (!split) {
                for (LONG x = 0; x < in.width; ++x, q += 3) *o[0]++ = q[2], *o[1]++ = q[1], *o[2]++ = q[0];
            } else {
                for (LONG x = 0; x < in.width; ++x, q += 3) split(q[2], q[1], q[0], o[0]++, o[1]++, o[2]++);
            }
            if (!progress.step()) return 0;
        }
    }
    for (int i = 0; i < count; ++i) out[i] = planes[size_t(i)].release();
    return 1;
}

// Works in place, after every channel has been checked. If the progress stops it, the call returns
// 0 but the rows already merged keep their new values.
int TDib::Merge(int count, TDib** channels)
{
    if (!channels || !CountFits(count, *this)) return 0;
    for (int i = 0; i < count; ++i)
        if (!channels[i] || channels[i]->Header.biBitCount != 8) return 0;
    Pixels d(this);
    if (!d) return 0;
    std::array<std::optional<Pixels>, 4> c;
    for (int i = 0; i < count; ++i) {
        c[size_t(i)].emplace(channels[i]);
        if (!*c[size_t(i)]) return 0;
    }
    Split split = Mode == MODE_HSL ? Split(&RGBTOHSL) : Mode == MODE_HSB ? Split(&RGBTOHSB) : nullptr;
    // Chosen by the same Mode tests as split, so both are set or both are null. That is why
    // testing join alone is enough before split is called below.
    Join join = Mode == MODE_HSL ? Join(&HSLTORGB) : Mode == MODE_HSB ? Join(&HSBTORGB) : nullptr;
    if (count == 3 && Mode != MODE_RGB && !join) return 1;  // no rule for another mode: nothing written
    // Memory byte of each channel's component: red 2, green 1, blue 0 or
    // cyan 3 .. black 0.
    const int at[4] = {count - 1, count - 2, count - 3, 0};
    RowProgress progress(*this, kTextMerge, DWORD(d.height), true);
    for (LONG y = 0; y < d.height; ++y) {
        BYTE* q = d.row(y);
        // A plane shorter or narrower than the image covers only its own part.
        const BYTE* row[4] = {};
        LONG cover[4] = {};
        for (int i = 0; i < count; ++i) {
            const Pixels& p = *c[size_t(i)];
            row[i] = y < p.height ? p.row(y) : nullptr;
            // A channel 80 wide over an image 100 wide covers x 0 to 79. Below the channel's last
            // row the cover is 0, so its null row pointer is not read.
            cover[i] = row[i] ? std::min(p.width, d.width) : 0;
        }
        for (LONG x = 0; x < d.width; ++x, q += d.bytes) {
            if (!join) {
                for (int i = 0; i < count; ++i)
                    if (x < cover[i]) q[at[i]] = row[i][x];
                continue;
            }
            // With covers of 100, 80 and 60, x = 70 is neither all nor none: split supplies the
            // pixel's own components, channels 0 and 1 replace theirs, and join writes the mixture
            // back.
            bool all = x < cover[0] && x < cover[1] && x < cover[2];
            bool none = x >= cover[0] && x >= cover[1] && x >= cover[2];
            // Skipping here keeps the pixel's exact bytes, which a trip through split and join
            // could change by rounding.
            if (none) continue;
            BYTE hsx[3];
            // Components no plane covers keep the pixel's own.
            if (!all) split(q[2], q[1], q[0], &hsx[0], &hsx[1], &hsx[2]);
            for (int i = 0; i < 3; ++i)
                if (x < cover[i]) hsx[i] = row[i][x];
            join(hsx[0], hsx[1], hsx[2], &q[2], &q[1], &q[0]);
        }
        if (!progress.step()) return 0;
    }
    return 1;
}
