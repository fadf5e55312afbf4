/*
 * Reduces a picture to at most 256 colours and maps its rows onto them. PaletteBuilder collects a
 * histogram and a sorted list of distinct colours side by side; Build returns the list while it is
 * complete and otherwise cuts the histogram into boxes. PaletteMapper must get that palette
 * together with the builder's Exact() flag, taken after the last Add. In exact mode it searches
 * the sorted colours; otherwise it looks up a table of nearest entries and carries rounding errors
 * from row to row, which makes the row order matter.
 */
#include "viewer/encoders/pngenc/palette_builder.h"

#include <algorithm>

namespace ts::pngenc {

namespace {

constexpr int kBins = 1 << 15;

// Keeps the top five bits of each channel, red highest: (255, 128, 7) gives 31 << 10 | 16 << 5 | 0
// = 32256.
int Bin(int red, int green, int blue) { return (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3); }
std::uint32_t Key(int red, int green, int blue)
{
    return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
        static_cast<std::uint32_t>(blue);
}

// A box of bins: [lo, hi] per channel (5-bit levels).
struct Box {
    // Both ends are inclusive, and the index runs red, green, blue as in BinOf.
    int lo[3], hi[3];
    std::uint64_t pixels = 0;
};

int BinOf(const int c[3]) { return c[0] << 10 | c[1] << 5 | c[2]; }

// Recounts the box's pixels and pulls its sides in to the occupied bins. Afterwards the end planes
// of a non-empty box hold pixels on every axis, which is why neither half of a later split is
// empty.
void Shrink(Box& box, const std::vector<std::uint32_t>& count)
{
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.pixels = 0;
    int c[3];
    for (c[0] = box.lo[0]; c[0] <= box.hi[0]; ++c[0])
        for (c[1] = box.lo[1]; c[1] <= box.hi[1]; ++c[1])
            for (c[2] = box.lo[2]; c[2] <= box.hi[2]; ++c[2]) {
                const std::uint32_t n = count[static_cast<std::size_t>(BinOf(c))];
                if (n == 0) continue;
                box.pixels += n;
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
            }
    // An empty box keeps its bounds; storing the starting values would turn them inside out, 31 to
    // 0.
    if (box.pixels == 0) return;
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = lo[k];
        box.hi[k] = hi[k];
    }
}

// Splits a box at the median pixel along its longest side; false when it
// is a single bin.
bool Split(Box& box, Box& other, const std::vector<std::uint32_t>& count)
{
    int axis = 0;
    // On equal lengths the earlier channel wins, red before green before blue.
    for (int k = 1; k < 3; ++k)
        if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis]) axis = k;
    if (box.hi[axis] == box.lo[axis]) return false;
    std::vector<std::uint64_t> plane(32, 0);
    int c[3];
    for (c[0] = box.lo[0]; c[0] <= box.hi[0]; ++c[0])
        for (c[1] = box.lo[1]; c[1] <= box.hi[1]; ++c[1])
            for (c[2] = box.lo[2]; c[2] <= box.hi[2]; ++c[2])
                plane[static_cast<std::size_t>(c[axis])] += count[static_cast<std::size_t>(BinOf(c))];
    std::uint64_t below = 0;
    int cut = box.lo[axis];
    // The cut stops at hi - 1 at the latest, so the upper half keeps at least one plane. Levels 4
    // to 6 holding 10, 50 and 40 pixels give cut 5: levels 4 and 5 stay, 6 moves to `other`.
    for (; cut < box.hi[axis] - 1; ++cut) {
        below += plane[static_cast<std::size_t>(cut)];
        if (2 * below >= box.pixels) break;
    }
    other = box;
    box.hi[axis] = cut;
    other.lo[axis] = cut + 1;
    Shrink(box, count);
    Shrink(other, count);
    return true;
}

} // namespace

PaletteBuilder::PaletteBuilder() : count_(kBins, 0), sums_(3 * kBins, 0) {}

void PaletteBuilder::Add(const std::uint8_t* bgr, int width)
{
    for (int x = 0; x < width; ++x, bgr += 3) {
        const int b = bgr[0], g = bgr[1], r = bgr[2];
        const auto bin = static_cast<std::size_t>(Bin(r, g, b));
        ++count_[bin];
        // Sums use the full 8-bit values, so a box's mean is finer than the bins it is made of.
        sums_[3 * bin] += static_cast<std::uint64_t>(r);
        sums_[3 * bin + 1] += static_cast<std::uint64_t>(g);
        sums_[3 * bin + 2] += static_cast<std::uint64_t>(b);
        // Once the list has overflowed only the histogram still grows.
        if (!exact_) continue;
        const std::uint32_t key = Key(r, g, b);
        // Inserting in place keeps the list sorted and free of duplicates, which the mapper's
        // binary search relies on.
        const auto at = std::lower_bound(distinct_.begin(), distinct_.end(), key);
        if (at != distinct_.end() && *at == key) continue;
        distinct_.insert(at, key);
        // The 257th colour clears the flag for good, so the list never grows past 257.
        exact_ = distinct_.size() <= 256;
    }
}

std::vector<Colour> PaletteBuilder::Build()
{
    std::vector<Colour> palette;
    if (exact_) {
        for (std::uint32_t key : distinct_)
            palette.push_back({static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                static_cast<std::uint8_t>(key)});
        // With no pixels added the palette is a single black, so it is never empty.
        if (palette.empty()) palette.push_back({0, 0, 0});
        return palette;
    }
    std::vector<Box> boxes(1, Box{{0, 0, 0}, {31, 31, 31}});
    Shrink(boxes[0], count_);
    // Split the box with the most pixels (among those that can split) until
    // there are 256.
    while (boxes.size() < 256) {
        std::size_t best = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const bool splittable = b.hi[0] > b.lo[0] || b.hi[1] > b.lo[1] || b.hi[2] > b.lo[2];
            if (splittable && (best == boxes.size() || b.pixels > boxes[best].pixels)) best = i;
        }
        Box other;
        // Stops early when every box is down to one bin, so more than 256 colours crowded into a
        // few bins give a palette shorter than 256.
        if (best == boxes.size() || !Split(boxes[best], other, count_)) break;
        boxes.push_back(other);
    }
    for (const Box& box : boxes) {
        std::uint64_t s[3] = {0, 0, 0}, n = 0;
        int c[3];
        for (c[0] = box.lo[0]; c[0] <= box.hi[0]; ++c[0])
            for (c[1] = box.lo[1]; c[1] <= box.hi[1]; ++c[1])
                for (c[2] = box.lo[2]; c[2] <= box.hi[2]; ++c[2]) {
                    const auto bin = static_cast<std::size_t>(BinOf(c));
                    n += count_[bin];
                    for (int k = 0; k < 3; ++k) s[k] += sums_[3 * bin + static_cast<std::size_t>(k)];
                }
        if (n == 0) continue;
        // Adding n / 2 rounds the mean to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
        palette.push_back({static_cast<std::uint8_t>((s[0] + n / 2) / n), static_cast<std::uint8_t>((s[1] + n / 2) / n),
            static_cast<std::uint8_t>((s[2] + n / 2) / n)});
    }
    return palette;
}

PaletteMapper::PaletteMapper(const std::vector<Colour>& palette, bool exact, int width)
    : palette_(palette), exact_(exact), width_(width)
{
    if (exact_) {
        for (const Colour& c : palette_) keys_.push_back(Key(c.red, c.green, c.blue));
        return;
    }
    near_.resize(kBins);
    // Each bin is judged by its centre: level 16 covers 128 to 135 and is looked up as 132.
    for (int bin = 0; bin < kBins; ++bin)
        near_[static_cast<std::size_t>(bin)] = static_cast<std::uint8_t>(
            Nearest((bin >> 10 & 31) << 3 | 4, (bin >> 5 & 31) << 3 | 4, (bin & 31) << 3 | 4));
    // One spare pixel at either end takes the errors pushed past the row's edges, so MapRow needs
    // no edge tests.
    errors_.assign(static_cast<std::size_t>(3 * (width + 2)), 0);
    nextErrors_ = errors_;
}

int PaletteMapper::Nearest(int red, int green, int blue) const
{
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const int dr = red - palette_[i].red, dg = green - palette_[i].green, db = blue - palette_[i].blue;
        // A weighted squared distance, green counting most. It is at most 9 * 255 * 255 = 585225,
        // below the starting value; ties keep the lower index.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void PaletteMapper::MapRow(const std::uint8_t* bgr, std::uint8_t* indices)
{
    if (exact_) {
        for (int x = 0; x < width_; ++x, bgr += 3) {
            const std::uint32_t key = Key(bgr[2], bgr[1], bgr[0]);
            // Gives the right index only for colours in the palette; for another it would be the
            // position of the next higher key.
            indices[x] = static_cast<std::uint8_t>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
        }
        return;
    }
    // After the previous row's swap this buffer holds errors already spent.
    std::fill(nextErrors_.begin(), nextErrors_.end(), 0);
    for (int x = 0; x < width_; ++x, bgr += 3) {
        int* e = &errors_[static_cast<std::size_t>(3 * (x + 1))];
        // Errors are stored in sixteenths and divided only here. Clamping keeps the value a valid
        // 8-bit level for Bin.
        const int want[3] = {std::clamp(bgr[2] + e[0] / 16, 0, 255), std::clamp(bgr[1] + e[1] / 16, 0, 255),
            std::clamp(bgr[0] + e[2] / 16, 0, 255)};
        const int index = near_[static_cast<std::size_t>(Bin(want[0], want[1], want[2]))];
        indices[x] = static_cast<std::uint8_t>(index);
        const Colour& got = palette_[static_cast<std::size_t>(index)];
        const int err[3] = {want[0] - got.red, want[1] - got.green, want[2] - got.blue};
        int* next = &nextErrors_[static_cast<std::size_t>(3 * (x + 1))];
        for (int k = 0; k < 3; ++k) {
            // The shares add up to 16: an error of 10 sends 70 to the right, then 30, 50 and 10 to
            // the left, middle and right of the row below.
            e[3 + k] += 7 * err[k];
            next[k - 3] += 3 * err[k];
            next[k] += 5 * err[k];
            next[k + 3] += err[k];
        }
    }
    std::swap(errors_, nextErrors_);
}

} // namespace ts::pngenc
