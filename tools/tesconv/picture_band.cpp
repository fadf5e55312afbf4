#include "tools/tesconv/picture_band.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The ring's memory, not cleared; null when it cannot be had. A ring of more
// than 1 MiB is made of whole 2 MiB pieces the kernel may back with huge
// pages: one page fault instead of 512 for each, and one entry of the
// processor's address cache for the rows an encoder's pull reads at once.
BYTE* AllocateRing(std::size_t bytes)
{
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    if (bytes <= kHuge / 2) return static_cast<BYTE*>(std::malloc(bytes));
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, rounded);
    if (p) ::madvise(p, rounded, MADV_HUGEPAGE); // only advice: without huge pages, small ones serve
    return static_cast<BYTE*>(p);
}

} // namespace

PictureBand::PictureBand(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), lineBytes_(3 * static_cast<std::size_t>(width))
{}

// A ring of `slots` rows holding the same rows from floor_ on; false when
// the memory cannot be had. Its rows are not cleared: every row is written
// before it is read (rows never delivered are made black).
bool PictureBand::grow(std::int32_t slots)
{
    Ring bigger(AllocateRing(static_cast<std::size_t>(slots) * lineBytes_));
    if (!bigger) return false;
    for (std::int32_t y = std::min(floor_, strip_); y < filled_ && slots_ > 0; ++y)
        std::memcpy(bigger.get() + static_cast<std::size_t>(y % slots) * lineBytes_, row(y), lineBytes_);
    ring_ = std::move(bigger);
    slots_ = slots;
    return true;
}

// Rows up to `end` fit once every row they push out lies above the encoder's
// floor; when the encoder waits for rows only this block can bring, the ring
// grows instead.
std::int16_t PictureBand::makeRoom(std::unique_lock<std::mutex>& lock, std::int32_t end)
{
    if (slots_ == 0) {
        // Room for the decoder to run well ahead of the encoder: four of its
        // strips, and at least about 2 MiB.
        const auto rows = static_cast<std::int32_t>(std::min<std::size_t>((2u << 20) / lineBytes_, 1u << 16));
        if (!grow(std::min(height_, std::max(4 * (end - strip_), rows)))) return DEC_NO_MEMORY;
    }
    for (;;) {
        if (abandoned_) return DEC_CANCELLED;
        const std::int32_t keep = std::min(floor_, strip_);
        if (end - keep <= slots_) return DEC_OK;
        if (waitingFor_ > whole_) return grow(std::min(height_, 2 * (end - keep))) ? DEC_OK : DEC_NO_MEMORY;
        // Woken once the encoder has freed half the ring beyond what this
        // block needs, so that it brings several strips a wake-up (or at
        // once should the encoder run short of rows).
        decoderWaiting_ = true;
        resumeFloor_ = end - slots_ / 2;
        changed_.wait(lock);
        decoderWaiting_ = false;
    }
}

// The decoder starts on rows [y, end): rows above y are whole, and there is
// room for the new ones. A non-zero result stops the decode.
std::int16_t PictureBand::startStrip(std::unique_lock<std::mutex>& lock, std::int32_t y, std::int32_t end)
{
    if (y < strip_) {
        outOfOrder_ = true;
        changed_.notify_all();
        return DEC_CANCELLED;
    }
    if (y > strip_) {
        whole_ = strip_ = y;
        if (waitingFor_ > 0 && whole_ >= waitingFor_) changed_.notify_all();
    }
    return makeRoom(lock, end);
}

std::int16_t PictureBand::put(
    std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t lineBytes, const BYTE* bits)
{
    if (bits == nullptr || w <= 0 || h <= 0 || lineBytes < 3 * w) return DEC_OK;
    const std::int32_t x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const std::int32_t y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return DEC_OK;
    std::unique_lock lock(mutex_);
    if (std::int16_t r = startStrip(lock, y0, y1)) return r;
    // Rows a block skips are black, as in a picture decoded whole; so is the
    // rest of a row the block only starts. A row the block fills across is
    // not cleared first.
    const bool across = x0 == 0 && x1 == width_;
    for (; filled_ < y1; ++filled_)
        if (filled_ < y0 || !across) std::memset(row(filled_), 0, lineBytes_);
    // The copy runs unlocked: the encoder reads only whole rows, which lie
    // above this block, and the ring changes only on this thread.
    lock.unlock();
    for (std::int32_t r = y0; r < y1; ++r)
        std::memcpy(row(r) + 3 * static_cast<std::size_t>(x0),
            bits + static_cast<std::ptrdiff_t>(r - y) * lineBytes + 3 * (x0 - x),
            3 * static_cast<std::size_t>(x1 - x0));
    return DEC_OK;
}

std::int32_t PictureBand::reserve(std::int32_t y, std::int32_t n, BYTE*& rows)
{
    const std::int32_t y0 = std::max(y, 0), y1 = std::min(y + n, height_);
    if (y0 >= y1) return 0;
    std::unique_lock lock(mutex_);
    if (std::int16_t r = startStrip(lock, y0, y1)) {
        refused_ = r;
        return 0;
    }
    for (; filled_ < y0; ++filled_) std::memset(row(filled_), 0, lineBytes_);
    // The rows up to the ring's end lie one after another; the reader fills
    // them unlocked, as put copies.
    const std::int32_t count = std::min(y1 - y0, slots_ - y0 % slots_);
    filled_ = std::max(filled_, y0 + count);
    rows = row(y0);
    return count;
}

void PictureBand::decoded(std::int16_t result)
{
    std::lock_guard lock(mutex_);
    finished_ = true;
    // A reader that filled rows in place stops with DEC_CANCELLED when the
    // band refused it; the band's reason is the decode's.
    result_ = refused_ != DEC_OK ? refused_ : result;
    if (result == DEC_OK) whole_ = height_;
    changed_.notify_all();
}

// Moves the encoder's floor to y and waits for rows up to `end`.
std::int16_t PictureBand::waitFor(std::int32_t y, std::int32_t end)
{
    std::unique_lock lock(mutex_);
    if (y < floor_) return DEC_CANCELLED; // pulls must go from the top down
    if (y > floor_) {
        floor_ = y;
        if (decoderWaiting_ && floor_ >= resumeFloor_) changed_.notify_all();
    }
    if (whole_ < end && !finished_ && !outOfOrder_) {
        waitingFor_ = end;
        if (decoderWaiting_) changed_.notify_all();
        changed_.wait(lock, [&] { return whole_ >= end || finished_ || outOfOrder_; });
        waitingFor_ = 0;
    }
    if (outOfOrder_) return DEC_CANCELLED;
    if (whole_ < end) return result_ != DEC_OK ? result_ : DEC_EARLY_END;
    readyEnd_ = whole_;
    readyFilled_ = filled_;
    return DEC_OK;
}

namespace {

// Rows of `bytes` each from a ring row on; a known width is copied inline.
template <std::size_t kBytes>
void CopyRows(const BYTE* ring, std::size_t ringBytes, const BYTE* from, std::size_t lineBytes, BYTE* out,
    std::ptrdiff_t outStride, std::int32_t rows, std::size_t bytes)
{
    for (std::int32_t r = 0; r < rows; ++r, out += outStride) {
        std::memcpy(out, from, kBytes ? kBytes : bytes);
        // The encoder's pull after next reads on along this row: its bytes are
        // fetched meanwhile (a prefetch past the ring's end does no harm).
        if (kBytes) __builtin_prefetch(from + 3 * kBytes - 1);
        from += lineBytes;
        if (from >= ring + ringBytes) from -= ringBytes;
    }
}

} // namespace

void PictureBand::copyOut(
    std::int32_t x, std::int32_t y, std::int32_t end, std::int32_t w, std::int32_t lineBytes, BYTE* bits)
{
    const std::size_t bytes = 3 * static_cast<std::size_t>(std::max(0, std::min(w, width_ - x)));
    // Rows a finished decoder never reached are black.
    const std::int32_t delivered = std::max(y, std::min(end, readyFilled_));
    if (delivered > y) {
        const BYTE* from = row(y) + 3 * static_cast<std::size_t>(x);
        const std::size_t ringBytes = static_cast<std::size_t>(slots_) * lineBytes_;
        // The encoder's pieces are 16 pixels wide but at the right edge.
        if (bytes == 48)
            CopyRows<48>(ring_.get(), ringBytes, from, lineBytes_, bits, lineBytes, delivered - y, bytes);
        else
            CopyRows<0>(ring_.get(), ringBytes, from, lineBytes_, bits, lineBytes, delivered - y, bytes);
    }
    for (std::int32_t r = delivered; r < end; ++r)
        std::memset(bits + static_cast<std::ptrdiff_t>(r - y) * lineBytes, 0, bytes);
}

std::int16_t PictureBand::get(
    std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t lineBytes, BYTE* bits)
{
    const std::int32_t end = std::min(y + h, height_);
    if (y != floor_ || end > readyEnd_)
        if (std::int16_t r = waitFor(y, end)) return r;
    copyOut(x, y, end, w, lineBytes, bits);
    return DEC_OK;
}

void PictureBand::abandon()
{
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
}
