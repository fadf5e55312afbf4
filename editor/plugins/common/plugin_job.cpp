/*
 * Drives a job through start, step and end messages, and supplies the row-by-row job that many
 * effects can build on. The job lives in a per-thread slot from a successful start until the end
 * message or the next start. RowJob keeps only handles between messages and locks the pictures
 * anew in each step, writing into a result block that Finish gives away or Abandon frees.
 */
#include "editor/plugins/common/plugin_job.h"

#include <algorithm>
#include <cstring>

namespace ts::plugin {

namespace {

// One call at a time per library: the running job between its messages.
std::unique_ptr<PluginJob>& Running()
{
    static thread_local std::unique_ptr<PluginJob> job;
    return job;
}

void PutResult(void FAR* pointer, HGLOBAL result)
{
    if (pointer != nullptr) std::memcpy(pointer, &result, sizeof result);
}

} // namespace

std::int16_t RunPluginMessage(
    JobFactory make, HWND dialog, UINT message, HGLOBAL blockHandle, WORD word, void FAR* pointer)
{
    std::unique_ptr<PluginJob>& job = Running();
    Block block;
    switch (message) {
    case kStart:
        // A start without an end before it drops the old job. Abandon has to come before reset,
        // since RowJob has no destructor that frees its result.
        if (job) job->Abandon();
        job.reset();
        if (!ReadBlock(blockHandle, block)) return kFailed;
        job = make(block.value);
        // Settings come before Begin, so a cancelled dialog costs no picture work.
        if (!job || !job->Settings(dialog, block) || !job->Begin(block)) {
            if (job) job->Abandon();
            job.reset();
            return kFailed;
        }
        return kShowProgress;
    case kStep: return job ? job->Step() : kFailed;
    case kEnd: {
        HGLOBAL result = 0;
        // The block is read afresh here, so changes Begin made to its own copy are gone; what
        // Finish changes is written back. If the block cannot be read, the job is abandoned
        // instead.
        if (job && word == 1 && ReadBlock(blockHandle, block)) {
            result = job->Finish(block);
            WriteBlock(blockHandle, block);
        } else if (job) {
            job->Abandon();
        }
        job.reset();
        PutResult(pointer, result);
        return 0;
    }
    default: return kFailed;
    }
}

void BlendByMask(const BYTE* original, const BYTE* weights, int n, int bytesPerPixel, BYTE* processed)
{
    for (int x = 0; x < n; ++x) {
        const unsigned w = weights[x];
        if (w == 255) continue;
        BYTE* p = processed + x * bytesPerPixel;
        const BYTE* o = original + x * bytesPerPixel;
        // The division rounds down: weight 128, processed 200 and original 100 give (25600 +
        // 12700) / 255 = 150.
        for (int c = 0; c < bytesPerPixel; ++c) p[c] = static_cast<BYTE>((w * p[c] + (255u - w) * o[c]) / 255u);
    }
}

Box BoxInPicture(const Block& block, const PackedDib& image)
{
    Box b;
    b.left = std::clamp<int>(block.rect.left, 0, image.width());
    b.top = std::clamp<int>(block.rect.top, 0, image.height());
    b.width = std::clamp<int>(block.rect.right, 0, image.width()) - b.left;
    b.height = std::clamp<int>(block.rect.bottom, 0, image.height()) - b.top;
    // A reversed box gives a negative size and is treated like an empty one.
    if (b.width <= 0 || b.height <= 0) b = {0, 0, image.width(), image.height()};
    return b;
}

bool MaskFits(HGLOBAL mask, const PackedDib& image)
{
    if (mask == 0) return false;
    PackedDib m(mask);
    return m.ok() && m.bytesPerPixel() == 1 && m.width() == image.width() && m.height() == image.height();
}

bool RowJob::Begin(Block& block)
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
    // A mask of another size or depth is ignored, and the box is processed in full strength.
    if (!MaskFits(mask_, image)) mask_ = 0;
    // Prepare runs before the result is allocated, so a refusal leaves nothing to free.
    if (!Prepare(image, block)) return false;
    result_ = NewDibLike(image, width_, height_);
    done_ = 0;
    return result_ != 0;
}

std::int16_t RowJob::Step()
{
    PackedDib image(image_), out(result_);
    if (!image.ok() || !out.ok()) return kFailed;
    const int bpp = image.bytesPerPixel();
    // About a twentieth of the box per step, at least one row: 100 rows take 20 steps of 5, and 7
    // rows take 7 steps.
    const int rows = std::max(1, height_ / 20);
    std::unique_ptr<PackedDib> mask = mask_ ? std::make_unique<PackedDib>(mask_) : nullptr;
    for (int i = 0; i < rows && done_ < height_; ++i, ++done_) {
        const BYTE* in = image.row(top_ + done_) + static_cast<std::ptrdiff_t>(left_) * bpp;
        BYTE* dst = out.row(done_);
        Process(in, dst, width_, bpp);
        if (mask && mask->ok()) BlendByMask(in, mask->row(top_ + done_) + left_, width_, bpp, dst);
    }
    // The quotient stays below 100 until the last row, so it cannot be mistaken for kDone.
    return done_ >= height_ ? kDone : static_cast<std::int16_t>(done_ * 100 / height_);
}

HGLOBAL RowJob::Finish(Block&)
{
    const HGLOBAL r = result_;
    // Ownership passes to the caller; clearing the handle keeps a later Abandon from freeing it.
    result_ = 0;
    return r;
}

void RowJob::Abandon()
{
    if (result_ != 0) GlobalFree(result_);
    result_ = 0;
}

} // namespace ts::plugin
