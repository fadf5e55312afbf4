/*
 * Locks a global block and checks that its header, colour table and rows really fit before
 * describing them as a picture. A LockedBlock supplies the pointer and size that OpenWorkingImage
 * tests; the WorkingImage it fills only borrows that memory, so the lock must outlive it.
 */
#include "editor/outside/kvtutl/working_image.h"

#include <cstring>

#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/memory.h"

namespace ts::kvtutl {

// The size depends on data_, which is declared and so initialised first; a failed lock leaves null
// and 0, which OpenWorkingImage refuses.
LockedBlock::LockedBlock(HGLOBAL h)
    : h_(h), data_(h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr), size_(data_ ? GlobalSize(h) : 0)
{}

LockedBlock::~LockedBlock()
{
    if (data_) GlobalUnlock(h_);
}

bool OpenWorkingImage(BYTE* block, std::uint64_t size, WorkingImage& out)
{
    if (!block || size < dib::kInfoHeaderSize) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    if (h.biSize != dib::kInfoHeaderSize || h.biCompression != dib::kCompressionNone) return false;
    if (h.biWidth < 1 || h.biHeight < 1 || h.biWidth > dib::kMaxDimension || h.biHeight > dib::kMaxDimension)
        return false;
    if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) return false;
    std::uint64_t table = KvtColorTableSize(&h);
    std::uint64_t line = dib::RowBytes(std::uint64_t(h.biWidth), h.biBitCount);
    // Out is filled only after this last check, so a refused block leaves it unchanged.
    if (dib::kInfoHeaderSize + table + line * std::uint64_t(h.biHeight) > size) return false;
    out.block = block;
    out.pixels = block + dib::kInfoHeaderSize + table;
    out.lineBytes = line;
    out.width = h.biWidth, out.height = h.biHeight, out.bytes = h.biBitCount / 8;
    return true;
}

} // namespace ts::kvtutl
