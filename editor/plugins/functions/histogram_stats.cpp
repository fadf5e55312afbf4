/*
 * Tallies the pixels of a block's box into 256-level counts, one record per channel plus a leading
 * brightness record for colour and ink pictures. MeasureHistogram walks the box row by row and
 * hands the filled records to Summarise, which works from the counts alone. InkGrey supplies the
 * brightness of four-ink pixels during the walk.
 */
#include "editor/plugins/functions/histogram_stats.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/common/plugin_job.h"
#include "editor/plugins/functions/ink_colours.h"

namespace ts::plugin {

namespace {

// Brightness of inks through the ink library, remembered per ink value.
class InkGrey {
public:
    // Takes the bytes in stored order K, Y, M, C. A run of equal pixels costs one conversion.
    BYTE operator()(const BYTE* kymc)
    {
        const DWORD key = DWORD(kymc[0]) << 24 | DWORD(kymc[1]) << 16 | DWORD(kymc[2]) << 8 | kymc[3];
        if (key == last_) return grey_;
        const DWORD rgb = inks_.ToRgb(kymc[3], kymc[2], kymc[1], kymc[0]);
        last_ = key;
        grey_ = GreyOf(BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16));
        return grey_;
    }

private:
    InkColours inks_;
    // The starting key is full ink in all four, paired with grey 0, so that value is answered as
    // black without a conversion.
    DWORD last_ = 0xFFFFFFFF;
    BYTE grey_ = 0;
};

} // namespace

void Summarise(LevelStats& s)
{
    s.total = 0;
    double sum = 0, squares = 0;
    for (int v = 0; v < 256; ++v) {
        const double n = double(s.counts[std::size_t(v)]);
        s.total += s.counts[std::size_t(v)];
        sum += v * n;
        squares += double(v) * v * n;
    }
    s.mean = s.deviation = 0;
    s.median = s.low = s.high = 0;
    if (s.total == 0) return;
    const double total = double(s.total);
    s.mean = sum / total;
    // Sample variance from the sums: one pixel at 10 and one at 20 give sum 30 and squares 500, so
    // (500 - 450) / 1 = 50 and a deviation of about 7.07. The max keeps a rounding error below
    // zero out of the square root.
    if (s.total > 1) s.deviation = std::sqrt(std::max(0.0, (squares - sum * sum / total) / (total - 1)));
    std::uint64_t seen = 0;
    bool medianFound = false;
    for (int v = 0; v < 256; ++v) {
        const std::uint64_t n = s.counts[std::size_t(v)];
        if (n == 0) continue;
        if (seen == 0) s.low = v;
        s.high = v;
        seen += n;
        // With two pixels at 10 and 20, 2 * 1 >= 2 already holds at 10, so the median is 10.
        if (!medianFound && 2 * seen >= s.total) {
            s.median = v;
            medianFound = true;
        }
    }
}

bool MeasureHistogram(const Block& block, HistogramStats& out)
{
    // Cleared before the picture is opened, so a false return leaves records at 0.
    out = HistogramStats{};
    PackedDib image(block.image);
    if (!image.ok()) return false;
    std::unique_ptr<PackedDib> mask;
    if (MaskFits(block.mask, image)) mask = std::make_unique<PackedDib>(block.mask);
    const Box box = BoxInPicture(block, image);
    const int left = box.left, top = box.top, right = box.left + box.width, bottom = box.top + box.height;
    const int bpp = image.bytesPerPixel();
    out.records = bpp == 1 ? 1 : bpp + 1;
    auto& r = out.record;
    InkGrey inkGrey;
    for (int y = top; y < bottom; ++y) {
        const BYTE* p = image.row(y) + std::ptrdiff_t(left) * bpp;
        const BYTE* m = mask ? mask->row(y) + left : nullptr;
        for (int x = left; x < right; ++x, p += bpp) {
            if (m && m[x - left] < 128) continue;
            if (bpp == 1) {
                ++r[0].counts[p[0]];
            } else if (bpp == 3) {
                ++r[0].counts[GreyOf(p[2], p[1], p[0])];
                ++r[1].counts[p[2]], ++r[2].counts[p[1]], ++r[3].counts[p[0]];
            } else {
                ++r[0].counts[inkGrey(p)];
                ++r[1].counts[p[3]], ++r[2].counts[p[2]], ++r[3].counts[p[1]], ++r[4].counts[p[0]];
            }
        }
    }
    for (int i = 0; i < out.records; ++i) Summarise(r[std::size_t(i)]);
    return true;
}

} // namespace ts::plugin
