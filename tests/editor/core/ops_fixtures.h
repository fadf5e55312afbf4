// Small images for the pixel-operation tests: built from their bytes (rows
// from the top, pixels in memory order, no padding), read back the same way,
// and a scripted cancel of the progress.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/busy_cursor.h"
#include "platform/kernel/memory.h"

namespace ops {

using Bytes = std::vector<BYTE>;

// An image the test owns; its block goes with it.
struct Img {
    std::unique_ptr<TDib> dib;
    Img() = default;
    explicit Img(TDib* d) : dib(d) {}
    Img(Img&&) = default;
    Img& operator=(Img&&) = default;
    ~Img()
    {
        if (dib) dib->Clear();
    }
    TDib* operator->() const { return dib.get(); }
    TDib* get() const { return dib.get(); }
    explicit operator bool() const { return dib != nullptr; }
};

inline int BytesPer(const TDib& d) { return d.Header.biBitCount / 8; }

// An image of bits x w x h holding `bytes` (rows from the top).
inline Img Make(unsigned short bits, int w, int h, const Bytes& bytes = {})
{
    Img img(new TDib(bits, DWORD(w), DWORD(h)));
    EXPECT_NE(img->hDib, 0);
    if (!bytes.empty()) {
        size_t n = size_t(w) * size_t(BytesPer(*img.get()));
        EXPECT_EQ(bytes.size(), n * size_t(h));
        for (int y = 0; y < h; ++y) {
            BYTE* row = img->GetLinePointer(DWORD(y));
            std::memcpy(row, bytes.data() + size_t(y) * n, n);
            GlobalUnlock(img->hDib);
        }
    }
    return img;
}

// The same byte for every pixel byte.
inline Img Filled(unsigned short bits, int w, int h, BYTE v)
{
    return Make(bits, w, h, Bytes(size_t(w) * size_t(h) * (bits / 8), v));
}

// The pixel bytes, rows from the top, padding left out.
inline Bytes Read(TDib* d)
{
    Bytes out;
    if (!d || !d->hDib) return out;
    size_t n = size_t(d->Header.biWidth) * size_t(BytesPer(*d));
    for (LONG y = 0; y < d->Header.biHeight; ++y) {
        const BYTE* row = d->GetLinePointer(DWORD(y));
        out.insert(out.end(), row, row + n);
        GlobalUnlock(d->hDib);
    }
    return out;
}

// The padding bytes of every row, which no operation may touch.
inline Bytes Padding(TDib* d)
{
    Bytes out;
    size_t n = size_t(d->Header.biWidth) * size_t(BytesPer(*d));
    for (LONG y = 0; y < d->Header.biHeight; ++y) {
        const BYTE* row = d->GetLinePointer(DWORD(y));
        out.insert(out.end(), row + n, row + d->LineBytes);
        GlobalUnlock(d->hDib);
    }
    return out;
}

inline bool Unlocked(const TDib* d) { return !d || !d->hDib || (GlobalFlags(d->hDib) & GMEM_LOCKCOUNT) == 0; }

// Runs operations with a live owner window whose cancellable progress
// dialog goes away (the user cancels) at the k-th row; k = 0 never.
class Cancel {
public:
    explicit Cancel(int atRow)
    {
        rowsLeft() = atRow;
        ts::dib::SetProgressHooks({nullptr, nullptr, &Alive, &Closed});
        TDib::hParent = 1;
    }
    ~Cancel()
    {
        ts::dib::SetProgressHooks({});
        TDib::hParent = 0;
    }
    static int& rows()
    {
        static int n = 0;
        return n;
    }

private:
    static int& rowsLeft()
    {
        static int n = 0;
        return n;
    }
    static BOOL Alive(HWND) { return TRUE; }
    static BOOL Closed()
    {
        ++rows();
        return rowsLeft() > 0 && --rowsLeft() == 0;
    }
};

} // namespace ops
