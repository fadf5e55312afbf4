/*
 * Scales a block of 3-byte pixels and delivers it in strips of up to kStripLines lines.
 * ResampleBlock sends equal sizes to CopyBlock and the rest to Scale, which has MakeTaps work out
 * the weights of both axes, then builds each output line from source lines that ScaleAcross has
 * already brought to the target width. StripSender passes every finished strip to the caller's
 * put, and its first non-zero answer ends the work. The strip buffer belongs to ResampleBlock and
 * is reused, so put sees each strip's lines only until the next one is built.
 */
#include "viewer/app/imgstore/resample.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imgstore {

namespace {

// Horizontal results keep this many bits below the 8 of a sample.
constexpr int kExtraBits = 6;
// Weighted samples have 8 + 14 bits. Shifting by 8 here leaves at most 255 * 64 = 16320, which
// fits the 16-bit line buffers; the vertical pass then removes the remaining 6 + 14 = 20 bits.
constexpr int kHorizontalShift = kWeightBits - kExtraBits;
constexpr int kVerticalShift = kWeightBits + kExtraBits;
// Widest block whose 3-byte lines fit the contract's 16-bit lineBytes.
constexpr std::int32_t kWidestBlock = 32767 / 3;

// Output i covers source [i S / T, (i + 1) S / T); each source pixel weighs
// by its overlap. Weights are rounded on the running sum so they add up to
// exactly kWeightOne.
void AreaTaps(std::int32_t s, std::int32_t t, AxisTaps& taps)
{
    for (std::int32_t i = 0; i < t; ++i) {
        const std::int64_t lo = static_cast<std::int64_t>(i) * s, hi = lo + s;  // in 1 / t source pixels
        // The end is exclusive, hence hi - 1. Going from 4 to 2, output 1 covers 4 to 8 in halves
        // of a pixel and ends at pixel 7 / 2 = 3; using hi itself would give pixel 4, past the
        // source.
        const std::int64_t k0 = lo / t, k1 = (hi - 1) / t;
        taps.first.push_back(static_cast<std::int32_t>(k0));
        taps.count.push_back(static_cast<std::int32_t>(k1 - k0 + 1));
        taps.start.push_back(static_cast<std::int32_t>(taps.weights.size()));
        std::int64_t covered = 0, given = 0;
        for (std::int64_t k = k0; k <= k1; ++k) {
            covered += std::min(hi, (k + 1) * t) - std::max(lo, k * t);
            // Each weight is the difference of two rounded running totals, so rounding errors
            // cannot pile up. Going from 3 to 2, output 0 covers 2 thirds and then 3 thirds: the
            // totals are 10923 and 16384, the weights 10923 and 5461.
            const std::int64_t scaled = (covered * kWeightOne + s / 2) / s;
            taps.weights.push_back(static_cast<std::int16_t>(scaled - given));
            given = scaled;
        }
    }
}

// Output i samples the source at (i + 0.5) S / T - 0.5 between its two
// neighbours; past the outer sample centres the edge sample is used.
void LinearTaps(std::int32_t s, std::int32_t t, AxisTaps& taps)
{
    const std::int64_t den = 2 * static_cast<std::int64_t>(t);
    for (std::int32_t i = 0; i < t; ++i) {
        const std::int64_t num = (2 * static_cast<std::int64_t>(i) + 1) * s - t;  // position * den
        taps.start.push_back(static_cast<std::int32_t>(taps.weights.size()));
        // Strictly between the outer centres, both k and k + 1 are valid source samples;
        // everything else takes one edge sample at full weight. A source of length 1 always ends
        // up here, because s - 1 is 0.
        if (num <= 0 || num >= (s - 1) * den) {
            taps.first.push_back(num <= 0 ? 0 : s - 1);
            taps.count.push_back(1);
            taps.weights.push_back(static_cast<std::int16_t>(kWeightOne));
            continue;
        }
        const std::int64_t k = num / den;
        // The rounded distance past sample k becomes the right weight and the left one gets the
        // rest, so the pair sums exactly. Going from 2 to 4, output 1 has num 2 and den 8, a
        // position of 0.25, and weights 12288 and 4096.
        const auto right = static_cast<std::int32_t>(((num - k * den) * kWeightOne + den / 2) / den);
        taps.first.push_back(static_cast<std::int32_t>(k));
        taps.count.push_back(2);
        taps.weights.push_back(static_cast<std::int16_t>(kWeightOne - right));
        taps.weights.push_back(static_cast<std::int16_t>(right));
    }
}

// One source line scaled across, with kExtraBits of fraction.
void ScaleAcross(const BYTE* in, const AxisTaps& taps, std::int32_t tw, std::uint16_t* out)
{
    const std::int32_t* first = taps.first.data();
    const std::int32_t* count = taps.count.data();
    const std::int32_t* start = taps.start.data();
    const std::int16_t* weights = taps.weights.data();
    constexpr std::int32_t round = 1 << (kHorizontalShift - 1);
    for (std::int32_t i = 0; i < tw; ++i, out += 3) {
        const BYTE* p = in + first[i] * 3;
        const std::int16_t* w = weights + start[i];
        std::int32_t b = round, g = round, r = round;
        for (std::int32_t k = 0, n = count[i]; k < n; ++k, p += 3) {
            b += w[k] * p[0];
            g += w[k] * p[1];
            r += w[k] * p[2];
        }
        // No clamp is needed: the weights sum to kWeightOne, so even an all-255 run gives 16320
        // after the shift.
        out[0] = static_cast<std::uint16_t>(b >> kHorizontalShift);
        out[1] = static_cast<std::uint16_t>(g >> kHorizontalShift);
        out[2] = static_cast<std::uint16_t>(r >> kHorizontalShift);
    }
}

// Hands n lines of tw pixels (3 x tw bytes apart) at output line y to put.
class StripSender {
public:
    StripSender(DECODEPUTPROC put, std::int32_t tw) : put_(put), tw_(tw) {}
    bool prepare()
    {
        // The packing buffer is needed only when a line exceeds one block, and must then exist
        // before the first send. An allocation failure leaves as an exception that ResampleBlock
        // catches.
        if (tw_ <= kWidestBlock) return true;
        tile_.resize(static_cast<std::size_t>(kWidestBlock) * 3 * kStripLines);
        return true;
    }
    std::int16_t send(std::int32_t y, std::int32_t n, BYTE* lines)
    {
        const auto sy = static_cast<std::int16_t>(y), sn = static_cast<std::int16_t>(n);
        if (tw_ <= kWidestBlock)
            return put_(0, sy, static_cast<std::int16_t>(tw_), sn, static_cast<std::int16_t>(tw_ * 3), lines);
        // A width of 25000 goes out as blocks at x = 0, 10922 and 21844, the last one 3156 wide.
        // Each is packed into tile_ first, because its lines must lie w * 3 bytes apart while
        // those of the strip lie tw_ * 3 apart.
        for (std::int32_t x = 0; x < tw_; x += kWidestBlock) {
            const std::int32_t w = std::min(kWidestBlock, tw_ - x);
            for (std::int32_t j = 0; j < n; ++j)
                std::memcpy(tile_.data() + static_cast<std::size_t>(j) * w * 3,
                            lines + (static_cast<std::size_t>(j) * tw_ + x) * 3, static_cast<std::size_t>(w) * 3);
            const std::int16_t answer = put_(static_cast<std::int16_t>(x), sy, static_cast<std::int16_t>(w), sn,
                                             static_cast<std::int16_t>(w * 3), tile_.data());
            if (answer != DEC_OK) return answer;
        }
        return DEC_OK;
    }

private:
    DECODEPUTPROC put_;
    std::int32_t tw_;
    std::vector<BYTE> tile_;
};

// The same size: line copies only.
std::int16_t CopyBlock(const BYTE* top, std::ptrdiff_t lineBytes, std::int32_t w, std::int32_t h,
                       StripSender& sender, std::vector<BYTE>& strip)
{
    const std::size_t bytes = static_cast<std::size_t>(w) * 3;
    for (std::int32_t y = 0; y < h; y += kStripLines) {
        const std::int32_t n = std::min(kStripLines, h - y);
        // Source lines may carry padding, the strip's may not, so every line is copied on its own.
        // The last strip is shorter when h is no multiple of kStripLines: 40 lines go as 16, 16
        // and 8.
        for (std::int32_t j = 0; j < n; ++j) std::memcpy(strip.data() + j * bytes, top + (y + j) * lineBytes, bytes);
        if (const std::int16_t answer = sender.send(y, n, strip.data()); answer != DEC_OK) return answer;
    }
    return DEC_OK;
}

std::int16_t Scale(const BYTE* top, std::ptrdiff_t lineBytes, std::int32_t w, std::int32_t h, std::int32_t tw,
                   std::int32_t th, StripSender& sender, std::vector<BYTE>& strip)
{
    const AxisTaps across = MakeTaps(w, tw), down = MakeTaps(h, th);
    const std::size_t samples = static_cast<std::size_t>(tw) * 3;
    // The last two source lines scaled across: consecutive output lines
    // share at most two, so each source line is scaled once.
    std::vector<std::uint16_t> cache[2] = {std::vector<std::uint16_t>(samples), std::vector<std::uint16_t>(samples)};
    // No source line has number -1, so both slots start as empty.
    std::int32_t cached[2] = {-1, -1};
    int older = 0;
    auto across_line = [&](std::int32_t y) -> const std::uint16_t* {
        for (int k = 0; k < 2; ++k)
            if (cached[k] == y) return cache[k].data();
        // New lines are loaded in rising order, so the slot filled longer ago holds the line no
        // longer needed. Fetching first + 1 therefore leaves first in place, which the two-line
        // case relies on, as it holds both pointers at once.
        const int k = older;
        older ^= 1;
        ScaleAcross(top + y * lineBytes, across, tw, cache[k].data());
        cached[k] = y;
        return cache[k].data();
    };
    // 32 bits are enough: 16320 * 16384 plus the rounding term is about 268 million.
    std::vector<std::int32_t> sum(samples);
    constexpr std::int32_t round = 1 << (kVerticalShift - 1);
    for (std::int32_t y = 0; y < th; y += kStripLines) {
        const std::int32_t n = std::min(kStripLines, th - y);
        for (std::int32_t j = 0; j < n; ++j) {
            const std::int32_t line = y + j;
            const std::int32_t first = down.first[static_cast<std::size_t>(line)];
            const std::int32_t count = down.count[static_cast<std::size_t>(line)];
            const std::int16_t* weight = down.weights.data() + down.start[static_cast<std::size_t>(line)];
            BYTE* out = strip.data() + static_cast<std::size_t>(j) * samples;
            // A single line has full weight, so the multiplication is skipped and only the extra
            // bits are rounded away: 16320 becomes (16320 + 32) >> 6 = 255.
            if (count == 1) {
                const std::uint16_t* a = across_line(first);
                for (std::size_t i = 0; i < samples; ++i)
                    out[i] = static_cast<BYTE>((a[i] + (1 << (kExtraBits - 1))) >> kExtraBits);
                continue;
            }
            if (count == 2) {  // enlarging: both lines stay in the cache
                // A mild reduction, such as 3 lines to 2, also takes this path, with area weights
                // instead of bilinear ones.
                const std::uint16_t* a = across_line(first);
                const std::uint16_t* b = across_line(first + 1);
                const std::int32_t wa = weight[0], wb = weight[1];
                for (std::size_t i = 0; i < samples; ++i)
                    out[i] = static_cast<BYTE>(std::min((wa * a[i] + wb * b[i] + round) >> kVerticalShift, 255));
                continue;
            }
            std::fill(sum.begin(), sum.end(), round);
            for (std::int32_t k = 0; k < count; ++k) {
                const std::int32_t wk = weight[k];
                // A very small overlap can round to weight 0. Such a line adds nothing, so it is
                // not even scaled across.
                if (wk == 0) continue;
                const std::uint16_t* in = across_line(first + k);
                for (std::size_t i = 0; i < samples; ++i) sum[i] += wk * in[i];
            }
            for (std::size_t i = 0; i < samples; ++i)
                out[i] = static_cast<BYTE>(std::min(sum[i] >> kVerticalShift, 255));
        }
        if (const std::int16_t answer = sender.send(y, n, strip.data()); answer != DEC_OK) return answer;
    }
    return DEC_OK;
}

} // namespace

AxisTaps MakeTaps(std::int32_t source, std::int32_t target)
{
    AxisTaps taps;
    // The axes are judged separately, so a picture may shrink in width and grow in height in the
    // same call.
    if (target < source) {
        AreaTaps(source, target, taps);
    } else if (target > source) {
        LinearTaps(source, target, taps);
    } else {
        // An unchanged axis maps each output to its own source sample at full weight; with one
        // weight per output, start[i] is simply i.
        for (std::int32_t i = 0; i < target; ++i) {
            taps.first.push_back(i);
            taps.count.push_back(1);
            taps.start.push_back(i);
            taps.weights.push_back(static_cast<std::int16_t>(kWeightOne));
        }
    }
    return taps;
}

std::int16_t ResampleBlock(const BYTE* top, std::ptrdiff_t lineBytes, std::int32_t w, std::int32_t h,
                           std::int32_t tw, std::int32_t th, DECODEPUTPROC put)
{
    try {
        StripSender sender(put, tw);
        sender.prepare();
        // All buffers, here and in Scale, are made before the first strip is sent, so running out
        // of memory for them is reported before put has received anything.
        std::vector<BYTE> strip(static_cast<std::size_t>(tw) * 3 * kStripLines);
        if (w == tw && h == th) return CopyBlock(top, lineBytes, w, h, sender, strip);
        return Scale(top, lineBytes, w, h, tw, th, sender, strip);
    } catch (const std::bad_alloc&) {
        return DEC_NO_MEMORY;
    }
}

} // namespace imgstore
