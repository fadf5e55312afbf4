/*
 * Changes pixel values without regard to their neighbours. Settings obtains a number from the user
 * for the jobs that have one, Prepare builds the equaliser's table from the whole box, and Process
 * then maps rows using that stored state.
 */
#include "editor/plugins/functions/tone_jobs.h"

#include "editor/plugins/common/number_dialog.h"

namespace ts::plugin {

void InvertJob::Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel)
{
    for (int i = 0; i < n * bytesPerPixel; ++i) out[i] = static_cast<BYTE>(255 - in[i]);
}

bool EqualiseJob::Prepare(const PackedDib& image, const Block&)
{
    // One map for every channel, from the histogram of the pixels'
    // brightness (luminance in RGB, the level in grey, every ink in CMYK),
    // so colours keep their balance while the levels spread.
    const int bpp = image.bytesPerPixel();
    std::array<std::uint64_t, 256> count{};
    std::uint64_t total = 0;
    for (int y = 0; y < height_; ++y) {
        const BYTE* p = image.row(top_ + y) + static_cast<std::ptrdiff_t>(left_) * bpp;
        if (bpp == 3) {
            for (int x = 0; x < width_; ++x, p += 3) ++count[static_cast<std::size_t>(Luminance(p))];
            total += static_cast<std::uint64_t>(width_);
        } else {
            for (int i = 0; i < width_ * bpp; ++i) ++count[p[i]];
            total += static_cast<std::uint64_t>(width_) * bpp;
        }
    }
    // Level v goes to 255 x (cdf(v) - cdf(0)) / (all - cdf(0)), rounded.
    const std::uint64_t black = count[0], span = total - black;
    std::uint64_t cdf = 0;
    for (int v = 0; v < 256; ++v) {
        cdf += count[static_cast<std::size_t>(v)];
        // With 10 counts at level 0, 30 at 100 and 60 at 200, span is 90: level 0 goes to 0, level
        // 100 to (30 * 255 + 45) / 90 = 85 and level 200 to 255. A span of 0 means nothing above
        // level 0 was counted; the map then leaves levels as they are and the division is avoided.
        map_[static_cast<std::size_t>(v)] =
            span == 0 ? static_cast<BYTE>(v) : static_cast<BYTE>(((cdf - black) * 255 + span / 2) / span);
    }
    return true;
}

void EqualiseJob::Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel)
{
    for (int i = 0; i < n * bytesPerPixel; ++i) out[i] = map_[in[i]];
}

bool ThresholdJob::Settings(HWND owner, const Block&)
{
    // Being static, the setting outlives the job, so the next one hands AskNumber the number last
    // left in it. On false, level_ keeps its old value.
    static NumberSetting setting{128, 0, 255};
    if (!AskNumber(owner, setting)) return false;
    level_ = setting.value;
    return true;
}

void ThresholdJob::Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel)
{
    if (bytesPerPixel == 3) {
        for (int x = 0; x < n; ++x, in += 3, out += 3) out[0] = out[1] = out[2] = Luminance(in) >= level_ ? 255 : 0;
        return;
    }
    for (int i = 0; i < n * bytesPerPixel; ++i) out[i] = in[i] >= level_ ? 255 : 0;
}

bool PosterizeJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{4, 2, 255};
    if (!AskNumber(owner, setting)) return false;
    levels_ = setting.value;
    return true;
}

void PosterizeJob::Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel)
{
    // levels_ must be at least 2, since steps is a divisor below. With 4 levels, steps is 3 and
    // input 100 gives level (300 + 127) / 255 = 1, stored as (255 + 1) / 3 = 85.
    const int steps = levels_ - 1;
    for (int i = 0; i < n * bytesPerPixel; ++i) {
        const int level = (in[i] * steps + 127) / 255;
        out[i] = static_cast<BYTE>((level * 255 + steps / 2) / steps);
    }
}

} // namespace ts::plugin
