/*
 * Runs five picture filters through one shared sequence: Begin copies the box into src_ and lets
 * the filter make a first pass, Step fills a run of result rows per call and reports progress,
 * then Finish hands the new DIB over or Abandon frees it. A filter supplies Rows, and Prepare
 * where it needs one. Rows reads src_ or what Prepare derived from it, and no result row but its
 * own, so bands can run side by side. The radius or cell size has to be set before Begin, since
 * Prepare already uses it.
 */
#include "editor/plugins/filters/filter_jobs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/plugins/common/number_dialog.h"
#include "editor/plugins/common/row_bands.h"

namespace ts::plugin {

namespace {

// Samples of a row worked at a time: their sums stay in the first-level
// cache while every tap adds to them.
constexpr std::size_t kChunk = 1024;

// Row `in` of w pixels into `padded`, its end pixels repeated `reach` times
// outward each side.
template <class T>
void Pad(const BYTE* in, int w, int bpp, int reach, T* padded)
{
    // The buffer must hold (w + 2 * reach) * bpp values. Whole pixels are repeated so that
    // channels stay aligned: 3 bytes a pixel and a reach of 2 put six samples before the row.
    for (int x = -reach; x < 0; ++x)
        for (int c = 0; c < bpp; ++c) *padded++ = in[c];
    for (std::size_t i = 0; i < std::size_t(w) * bpp; ++i) *padded++ = in[i];
    // Needs w of at least 1.
    const BYTE* last = in + std::size_t(w - 1) * bpp;
    for (int x = 0; x < reach; ++x)
        for (int c = 0; c < bpp; ++c) *padded++ = last[c];
}

} // namespace

bool NeighbourhoodJob::Begin(Block& block)
{
    image_ = block.image;
    mask_ = block.mask;
    PackedDib image(image_);
    if (!image.ok()) return false;
    const Box box = BoxInPicture(block, image);
    left_ = box.left;
    top_ = box.top;
    width_ = box.width;
    height_ = box.height;
    // A mask that does not fit is dropped rather than failing the job, and the whole box is then
    // filtered at full strength.
    if (!MaskFits(mask_, image)) mask_ = 0;
    bpp_ = image.bytesPerPixel();
    const std::size_t rowBytes = rowSamples();
    // The copy is packed, rowSamples() bytes from row to row, which SrcRow relies on.
    src_.resize(rowBytes * height_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&src_[rowBytes * y], image.row(top_ + y) + static_cast<std::ptrdiff_t>(left_) * bpp_, rowBytes);
    // Prepare may use src_, the box size and bpp_, all set by now. It runs before the result is
    // allocated, so its failure leaves no new handle to free.
    if (!Prepare()) return false;
    result_ = NewDibLike(image, width_, height_);
    done_ = 0;
    return result_ != 0;
}

std::int16_t NeighbourhoodJob::Step()
{
    PackedDib out(result_);
    if (!out.ok()) return kFailed;
    std::unique_ptr<PackedDib> mask = mask_ ? std::make_unique<PackedDib>(mask_) : nullptr;
    const PackedDib* weights = mask && mask->ok() ? mask.get() : nullptr;
    // A twentieth of the height per step, but at least one row, or a box under 20 rows would never
    // advance: 50 rows take 25 steps of 2.
    const int end = std::min(height_, done_ + std::max(1, height_ / 20));
    const int threads = int(BandThreadLimit());
    ForEachBand(done_, end, (end - done_ + threads - 1) / threads, [&](int from, int to) {
        Rows(from, to, out);
        // The mask is addressed in picture coordinates, the source copy and the result in box
        // coordinates, hence top_ and left_ on the mask alone. left_ is not multiplied by bpp_, as
        // the mask has one byte a pixel.
        if (weights)
            for (int y = from; y < to; ++y)
                BlendByMask(SrcRow(y), weights->row(top_ + y) + left_, width_, bpp_, out.row(y));
    });
    done_ = end;
    return done_ >= height_ ? kDone : static_cast<std::int16_t>(done_ * 100 / height_);
}

HGLOBAL NeighbourhoodJob::Finish(Block&)
{
    // Ownership passes to the caller; clearing result_ keeps a later Abandon from freeing the
    // handed-over block.
    const HGLOBAL r = result_;
    result_ = 0;
    return r;
}

void NeighbourhoodJob::Abandon()
{
    if (result_) GlobalFree(result_);
    result_ = 0;
}

// Sigma must be above 0. A sigma of 1 reaches 3 pixels and gives 291, 3539, 15862, 26152, 15862,
// 3539, 291.
std::vector<int> GaussianKernel(double sigma)
{
    const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> w(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += w[static_cast<std::size_t>(i + reach)] = std::exp(-i * i / (2 * sigma * sigma));
    std::vector<int> kernel(w.size());
    int total = 0;
    for (std::size_t i = 0; i < w.size(); ++i) total += kernel[i] = static_cast<int>(std::lround(w[i] / sum * 65536));
    // Rounding each weight can leave the total a little off; the centre takes the difference, so a
    // flat area keeps its exact value through both blur passes.
    kernel[static_cast<std::size_t>(reach)] += 65536 - total; // exactly 1 << 16
    return kernel;
}

bool BlurJob::Settings(HWND owner, const Block&)
{
    // Static, so the setting outlives this job; a refused dialog leaves radius_ untouched.
    static NumberSetting setting{2, 1, 100, 1000};
    if (!AskNumber(owner, setting)) return false;
    radius_ = setting.value;
    return true;
}

bool BlurJob::Prepare()
{
    // SetRadius does not check its value, so the range is enforced here.
    const std::vector<int> kernel = GaussianKernel(std::clamp(radius_, 1, 100));
    const std::size_t reach = kernel.size() / 2;
    half_.clear();
    for (std::size_t k = reach; k < kernel.size(); ++k) {
        if (kernel[k] < 0 || kernel[k] > 0xFFFF) return false;
        half_.push_back(static_cast<std::uint16_t>(kernel[k]));
    }
    across_.resize(src_.size());
    // The horizontal pass covers the whole box before any Rows call, because a result row reads
    // across_ up to reach rows above and below itself, beyond its own band. Each band here writes
    // only its own rows.
    ForEachBand(0, height_, 16, [this](int from, int to) {
        for (int y = from; y < to; ++y) AcrossRow(y);
    });
    return true;
}

void BlurJob::AcrossRow(int y)
{
    // Each sample the centre tap plus, per distance k, the weight times the
    // sum of the two samples k pixels left and right (the kernel is
    // symmetric): in 32 bits, as the weights sum to 1 << 16.
    const int reach = static_cast<int>(half_.size()) - 1;
    const std::size_t n = rowSamples();
    std::vector<std::uint16_t> padded(n + std::size_t(2 * reach * bpp_));
    Pad(SrcRow(y), width_, bpp_, reach, padded.data());
    std::uint16_t* out = &across_[n * std::size_t(y)];
    std::uint32_t acc[kChunk];
    for (std::size_t i0 = 0; i0 < n; i0 += kChunk) {
        const std::size_t m = std::min(kChunk, n - i0);
        // Skips the left padding, so mid[j] is sample i0 + j of the row and mid - k * bpp_ is the
        // same channel k pixels to the left.
        const std::uint16_t* mid = padded.data() + i0 + std::size_t(reach * bpp_);
        const std::uint32_t centre = half_[0];
        for (std::size_t j = 0; j < m; ++j) acc[j] = centre * mid[j];
        for (int k = 1; k <= reach; ++k) {
            const std::uint16_t* a = mid - k * bpp_;
            const std::uint16_t* b = mid + k * bpp_;
            const std::uint32_t w = half_[std::size_t(k)];
            for (std::size_t j = 0; j < m; ++j) acc[j] += w * std::uint16_t(a[j] + b[j]);
        }
        // Keeps 8 of the 16 fraction bits, rounded: a flat 100 sums to 6553600 and is stored as
        // 25600, and 255 becomes 65280, which still fits 16 bits.
        for (std::size_t j = 0; j < m; ++j) out[i0 + j] = static_cast<std::uint16_t>((acc[j] + 128) >> 8);
    }
}

void BlurJob::BlurRows(int first, int end, const PackedDib& out) const
{
    // Column by column of chunks, so that the rows the taps read stay in the
    // cache from one output row to the next. A sum is at most 65280 << 16
    // plus the rounding: 32 bits hold it.
    const int reach = static_cast<int>(half_.size()) - 1;
    const std::size_t n = rowSamples();
    // Clamping the row number repeats the top and bottom rows, as Pad does for the side pixels.
    auto across = [&](int y) { return &across_[n * std::size_t(std::clamp(y, 0, height_ - 1))]; };
    std::uint32_t acc[kChunk];
    for (std::size_t i0 = 0; i0 < n; i0 += kChunk) {
        const std::size_t m = std::min(kChunk, n - i0);
        for (int y = first; y < end; ++y) {
            const std::uint16_t* mid = across(y) + i0;
            const std::uint32_t centre = half_[0];
            for (std::size_t j = 0; j < m; ++j) acc[j] = centre * mid[j];
            for (int k = 1; k <= reach; ++k) {
                const std::uint16_t* a = across(y - k) + i0;
                const std::uint16_t* b = across(y + k) + i0;
                const std::uint32_t w = half_[std::size_t(k)];
                for (std::size_t j = 0; j < m; ++j) acc[j] += w * a[j] + w * b[j];
            }
            BYTE* o = out.row(y) + i0;
            // The shift drops the 8 fraction bits of across_ and the 16 of the weights, with half
            // added first: 25600 << 16 comes back as 100.
            for (std::size_t j = 0; j < m; ++j)
                o[j] = static_cast<BYTE>(std::min<std::uint32_t>(255, (acc[j] + (1u << 23)) >> 24));
        }
    }
}

void BlurJob::Rows(int first, int end, const PackedDib& out) const { BlurRows(first, end, out); }

bool UnsharpJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{100, 1, 500, 1002};
    if (!AskNumber(owner, setting)) return false;
    amount_ = setting.value;
    radius_ = 2;
    return true;
}

void UnsharpJob::Rows(int first, int end, const PackedDib& out) const
{
    // The result row serves as scratch space: it holds the blur until each sample is replaced by
    // the sharpened one, so the blur must come first.
    BlurRows(first, end, out);
    const std::size_t n = rowSamples();
    for (int y = first; y < end; ++y) {
        const BYTE* in = SrcRow(y);
        BYTE* o = out.row(y);
        for (std::size_t i = 0; i < n; ++i) {
            const int d = in[i] - o[i];
            // The half added follows the sign because division truncates toward zero: at 50
            // percent a difference of -3 gives (-150 - 50) / 100 = -2, mirroring +2 for 3.
            const int v = in[i] + (amount_ * d + (d >= 0 ? 50 : -50)) / 100;
            o[i] = static_cast<BYTE>(std::clamp(v, 0, 255));
        }
    }
}

bool MedianJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{2, 1, 20, 1004};
    if (!AskNumber(owner, setting)) return false;
    radius_ = setting.value;
    return true;
}

void MedianJob::MedianRow(int y, int c, BYTE* out) const
{
    // The channel's histogram of the window slid along the row, with the
    // median m and the count of values below it kept as it slides: the
    // median is the value where that count first passes half the window.
    const int r = std::max(radius_, 0), side = 2 * r + 1, half = side * side / 2, w = width_, bpp = bpp_;
    std::vector<const BYTE*> rows(static_cast<std::size_t>(side));
    // SrcRow clamps, so an edge row can appear here several times and is counted each time. Adding
    // c lets pixel offsets alone pick the channel.
    for (int dy = -r; dy <= r; ++dy) rows[std::size_t(dy + r)] = SrcRow(y + dy) + c;
    int count[256] = {};
    for (const BYTE* row : rows)
        for (int dx = -r; dx <= r; ++dx) ++count[row[std::clamp(dx, 0, w - 1) * bpp]];
    // With radius 2 the window has 25 samples and half is 12, so the search stops at the value of
    // the 13th smallest. The counts always total side * side, more than half, so it ends within
    // the table.
    int m = 0, below = 0;
    while (below + count[m] <= half) below += count[m++];
    out[c] = static_cast<BYTE>(m);
    for (int x = 1; x < w; ++x) {
        // Clamped columns keep the repeated edge pixels counted correctly: with radius 2 in a wide
        // row, moving from x = 0 to 1 turns columns 0, 0, 0, 1, 2 into 0, 0, 1, 2, 3.
        const int gone = std::max(x - r - 1, 0) * bpp, come = std::min(x + r, w - 1) * bpp;
        for (const BYTE* row : rows) {
            const int a = row[gone], b = row[come];
            --count[a];
            ++count[b];
            // m is still the old median here, so only samples crossing below it change the count;
            // the loops that follow then move m down or up, never both for one pixel.
            below += int(b < m) - int(a < m);
        }
        while (below > half) below -= count[--m];
        while (below + count[m] <= half) below += count[m++];
        out[x * bpp + c] = static_cast<BYTE>(m);
    }
}

void MedianJob::Rows(int first, int end, const PackedDib& out) const
{
    for (int y = first; y < end; ++y)
        for (int c = 0; c < bpp_; ++c) MedianRow(y, c, out.row(y));
}

void EdgesJob::Rows(int first, int end, const PackedDib& out) const
{
    // The three rows around y, one pixel repeated each side; then the two
    // gradients and their magnitude over the whole row. The single-precision
    // root rounds as the double one below 256, and both pass 255 above it.
    const std::size_t n = rowSamples(), bpp = std::size_t(bpp_), padded = n + 2 * bpp;
    std::vector<std::int32_t> p(3 * padded);
    std::int32_t *up = p.data(), *mid = up + padded, *down = mid + padded;
    for (int y = first; y < end; ++y) {
        Pad(SrcRow(y - 1), width_, bpp_, 1, up);
        Pad(SrcRow(y), width_, bpp_, 1, mid);
        Pad(SrcRow(y + 1), width_, bpp_, 1, down);
        BYTE* o = out.row(y);
        for (std::size_t i = 0; i < n; ++i) {
            // Indices into the padded rows, which start one pixel early: c is the sample itself, l
            // and r the same channel one pixel to either side.
            const std::size_t l = i, c = i + bpp, r = i + 2 * bpp;
            const std::int32_t gx = up[r] + 2 * mid[r] + down[r] - up[l] - 2 * mid[l] - down[l];
            const std::int32_t gy = down[l] + 2 * down[c] + down[r] - up[l] - 2 * up[c] - up[r];
            // Each gradient is at most 4 * 255 = 1020, so the squares sum to at most 2080800,
            // which a float holds exactly. Columns of 10 on the left and 20 on the right give gx
            // 40, gy 0 and a result of 40.
            const float magnitude = std::sqrt(static_cast<float>(gx * gx + gy * gy));
            o[i] = static_cast<BYTE>(std::min(255, static_cast<int>(magnitude + 0.5f)));
        }
    }
}

bool MosaicJob::Settings(HWND owner, const Block&)
{
    static NumberSetting setting{8, 2, 200, 1006};
    if (!AskNumber(owner, setting)) return false;
    cell_ = setting.value;
    return true;
}

bool MosaicJob::Prepare()
{
    // Each row of cells summed once: its rows added column by column, then
    // each cell's columns.
    cell_ = std::max(cell_, 1);
    // Rounded up so that a partial cell counts: 20 pixels in cells of 8 make 3 cells, the last 4
    // wide. Cells are laid out from the box's corner, not the picture's.
    const int across = (width_ + cell_ - 1) / cell_, down = (height_ + cell_ - 1) / cell_;
    means_.resize(std::size_t(across) * down * bpp_);
    ForEachBand(0, down, 1, [&](int from, int to) {
        std::vector<std::uint32_t> columns(rowSamples());
        for (int cy = from; cy < to; ++cy) {
            const int y0 = cy * cell_, y1 = std::min(height_, y0 + cell_);
            std::fill(columns.begin(), columns.end(), 0);
            for (int y = y0; y < y1; ++y) {
                const BYTE* row = SrcRow(y);
                for (std::size_t i = 0; i < columns.size(); ++i) columns[i] += row[i];
            }
            BYTE* mean = &means_[std::size_t(cy) * across * bpp_];
            for (int x0 = 0; x0 < width_; x0 += cell_) {
                const int x1 = std::min(width_, x0 + cell_);
                // The area actually covered, so cut-off cells at the right and bottom are true
                // means: a cell 4 wide and 8 high divides by 32.
                const std::uint32_t count = std::uint32_t((x1 - x0) * (y1 - y0));
                for (int c = 0; c < bpp_; ++c) {
                    std::uint32_t sum = 0;
                    for (int x = x0; x < x1; ++x) sum += columns[std::size_t(x) * bpp_ + c];
                    *mean++ = static_cast<BYTE>((sum + count / 2) / count);
                }
            }
        }
    });
    return true;
}

void MosaicJob::Rows(int first, int end, const PackedDib& out) const
{
    // Must match the count in Prepare, as it is the stride of means_.
    const int across = (width_ + cell_ - 1) / cell_;
    for (int y = first; y < end; ++y) {
        // Every row of one cell row starts from the same means: with cells of 8, rows 16 to 23 use
        // cell row 2.
        const BYTE* mean = &means_[std::size_t(y / cell_) * across * bpp_];
        BYTE* o = out.row(y);
        for (int x0 = 0; x0 < width_; x0 += cell_, mean += bpp_)
            for (int x = x0; x < std::min(width_, x0 + cell_); ++x) std::memcpy(o + std::size_t(x) * bpp_, mean, bpp_);
    }
}

} // namespace ts::plugin
