// What a function or filter library does, and the calling protocol that
// runs it: the start message reads the block and the job's settings, each
// step message works on the next part of the picture and answers its
// progress, and the end message hands over the result (or drops it).
//
// A RowJob works on the block's box row by row into a new picture of the
// box's size and format; with a mask, each result byte lies between the
// original and the processed value by the mask's weight (0 keeps the
// original, 255 takes the processed value).
#pragma once

#include <memory>
#include <vector>

#include "editor/plugins/common/packed_dib.h"
#include "editor/plugins/common/plugin_block.h"

namespace ts::plugin {

class PluginJob {
public:
    virtual ~PluginJob() = default;
    // The job's own settings (its dialog, owned by `owner`); false when the
    // user cancelled.
    virtual bool Settings(HWND owner, const Block& block) { return true; }
    // Prepares the work on the block's picture; false when it cannot be done.
    virtual bool Begin(Block& block) = 0;
    // The next part: a percentage below 100, kDone, or kFailed.
    virtual std::int16_t Step() = 0;
    // After kDone: the result handle (the caller owns it), the block's
    // fields the job changed written back (a moved box, a new mask).
    virtual HGLOBAL Finish(Block& block) = 0;
    // Drops whatever was made.
    virtual void Abandon() = 0;
};

// Answers one protocol message for a library whose jobs `make` creates.
using JobFactory = std::unique_ptr<PluginJob> (*)(WORD value);
std::int16_t RunPluginMessage(JobFactory make, HWND dialog, UINT message, HGLOBAL block, WORD word, void FAR* pointer);

class RowJob : public PluginJob {
public:
    bool Begin(Block& block) override;
    std::int16_t Step() override;
    HGLOBAL Finish(Block& block) override;
    void Abandon() override;

protected:
    // Looks at the whole box before the rows (a histogram, say); false to fail.
    virtual bool Prepare(const PackedDib& image, const Block& block) { return true; }
    // One row of n pixels of the box, original in, processed out.
    virtual void Process(const BYTE* in, BYTE* out, int n, int bytesPerPixel) = 0;

    // The box inside the picture, and the rows done so far.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0, done_ = 0;
    HGLOBAL image_ = 0, mask_ = 0, result_ = 0;
};

// The block's box cut to the picture; the whole picture when that leaves
// nothing (no selection).
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};
Box BoxInPicture(const Block& block, const PackedDib& image);
// True when `mask` is an 8-bit picture of `image`'s size.
bool MaskFits(HGLOBAL mask, const PackedDib& image);

// Blends a processed row toward the original by the mask's weights.
void BlendByMask(const BYTE* original, const BYTE* weights, int n, int bytesPerPixel, BYTE* processed);

} // namespace ts::plugin
