// What the pixel operations share: a locked image addressed by rows from the
// top, a scoped row progress, the checks of working formats and the
// ownership of images made during an operation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "editor/core/TDib.h"
#include "platform/kernel/memory.h"

namespace ts::dib {

// Bytes per pixel of a working format, 0 for any other bit count.
inline int WorkingBytes(const TDib& d)
{
    switch (d.Header.biBitCount) {
    case 8: return 1;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

// An image locked once for the length of an operation. Row y (0 = top) is
// found by stepping from the start of the pixels, which is the bottom row.
class Pixels {
public:
    explicit Pixels(TDib* d)
        : dib_(d && d->hDib && d->Header.biCompression == 0 ? d : nullptr),
          base_(dib_ ? dib_->GetLinePointer(65535) : nullptr)
    {
        if (base_) {
            width = dib_->Header.biWidth;
            height = dib_->Header.biHeight;
            bytes = WorkingBytes(*dib_);
            stride = std::int64_t(dib_->LineBytes);
        }
    }
    ~Pixels()
    {
        if (base_) GlobalUnlock(dib_->hDib);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    explicit operator bool() const { return base_ != nullptr && bytes != 0; }
    BYTE* row(LONG y) const { return base_ + (height - 1 - y) * stride; }
    BYTE* at(LONG x, LONG y) const { return row(y) + std::int64_t(x) * bytes; }
    // Storage order: row s from the start of the pixels.
    BYTE* storageRow(LONG s) const { return base_ + s * stride; }

    LONG width = 0, height = 0;
    int bytes = 0;
    std::int64_t stride = 0;

private:
    TDib* dib_;
    BYTE* base_;
};

// The busy cursor and row progress of one operation, ended on every path.
class RowProgress {
public:
    RowProgress(TDib& d, const char* text, DWORD total, bool cancelable) : dib_(d)
    {
        dib_.InitCursor(const_cast<char*>(text), total, cancelable ? 1 : 0);
    }
    ~RowProgress() { dib_.ResetCursor(); }
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;

    // One row done; false when the user cancelled.
    bool step() { return dib_.MySetCursor() != 0; }

private:
    TDib& dib_;
};

// An image made during an operation: cleared and deleted unless released.
struct DibDeleter {
    void operator()(TDib* d) const
    {
        if (!d) return;
        d->Clear();
        delete d;
    }
};
using OwnedDib = std::unique_ptr<TDib, DibDeleter>;

// A new image of a working format, or empty when it could not be made.
inline OwnedDib NewDib(unsigned short bits, LONG width, LONG height)
{
    if (width < 1 || height < 1) return nullptr;
    OwnedDib d(new TDib(bits, DWORD(width), DWORD(height)));
    if (!d->hDib) return nullptr;
    return d;
}

// The rectangle cut to 0..width, 0..height (empty when nothing is left).
inline RECT ClipToImage(const RECT& r, LONG width, LONG height)
{
    RECT c;
    c.left = std::int16_t(std::clamp<LONG>(r.left, 0, width));
    c.top = std::int16_t(std::clamp<LONG>(r.top, 0, height));
    c.right = std::int16_t(std::clamp<LONG>(r.right, c.left, width));
    c.bottom = std::int16_t(std::clamp<LONG>(r.bottom, c.top, height));
    return c;
}

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A grey mask covering the whole of an image of width x height.
inline bool IsMaskFor(const TDib* mask, LONG width, LONG height)
{
    return mask && mask->hDib && mask->Header.biBitCount == 8 && mask->Header.biWidth == width &&
           mask->Header.biHeight == height;
}

// (a x w + b x (255 - w)) / 255 in integers.
inline BYTE Mix(unsigned a, unsigned b, unsigned w) { return BYTE((a * w + b * (255 - w)) / 255); }

// Copies the part of `rect` that lies inside `from` into `dst` (an image of
// rect's size and from's bit count) at the same offset, leaving the bytes
// outside as they are; false when the images do not fit or cannot be locked.
// With a progress, one step per row of the rectangle.
bool CopyRect(TDib& from, const RECT& rect, TDib& dst, RowProgress* progress = nullptr);

// A new image of rect's size holding the rectangle's pixels (zero outside
// `from`); empty for an empty rectangle, a non-working format or no memory.
// Shows no progress, so operations may use it inside their own.
OwnedDib CutRect(TDib& from, const RECT& rect, RowProgress* progress = nullptr);

// The mask weight at (x, y) of the mask's picture, 0 outside it.
inline BYTE MaskAt(const Pixels& mask, LONG x, LONG y)
{
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return 0;
    return *mask.at(x, y);
}

} // namespace ts::dib
