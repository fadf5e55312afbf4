// The image record: construction, the block and its header, duplication and
// the classification used by normalisation.
#include <algorithm>
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/block_lock.h"
#include "editor/core/dib_layout.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "platform/kernel/memory.h"

using namespace ts::dib;

HCURSOR TDib::hCur[4] = {0, 0, 0, 0};
TWindowsObject* TDib::Parent = nullptr;
HWND TDib::hParent = 0;

// The result of Allocate is not passed on, so a caller has to test hDib to learn whether the image
// has a block.
TDib::TDib(unsigned short bits, DWORD width, DWORD height) { Allocate(bits, width, height); }

std::uint64_t TDib::PixelBytes() const { return PixelAreaBytes(Header); }

std::uint64_t TDib::BlockBytes() const { return BlockBytesOf(Header); }

HGLOBAL TDib::Allocate(unsigned short bits, DWORD width, DWORD height)
{
    LineBytes = DWORD(RowBytes(width, bits));
    Header = BITMAPINFOHEADER{};
    Header.biSize = kInfoHeaderSize;
    Header.biWidth = LONG(width);
    Header.biHeight = LONG(height);
    Header.biPlanes = 1;
    Header.biBitCount = bits;
    Header.biCompression = kCompressionNone;
    Header.biSizeImage = DWORD(std::uint64_t(height) * LineBytes);
    Rect = RECT{0, 0, std::int16_t(width), std::int16_t(height)};
    // Mode and the number of table entries follow from the depth. The entry count must be set
    // before the block size is worked out, since the table lies between header and pixels.
    switch (bits) {
    case 1: Header.biClrUsed = 2; Mode = MODE_GREY; break;
    case 8: Header.biClrUsed = 256; Mode = MODE_GREY; break;
    case 24: Header.biClrUsed = 0; Mode = MODE_RGB; break;
    case 32: Header.biClrUsed = 0; Mode = MODE_CMYK; break;
    default: Header.biClrUsed = 16; Mode = MODE_GREY; break;
    }
    // A failed Allocate leaves the new header and no block, so that no
    // member applies the new header to an old block.
    hDib = 0;
    if (width < 1 || width > kMaxDimension || height < 1 || height > kMaxDimension || bits < 1 || bits > 32)
        return 0;
    // Formed in 64 bits, so a size too large for GlobalAlloc's 32-bit argument is refused instead
    // of being cut to a small block.
    std::uint64_t size = BlockBytesOf(Header);
    if (size > 0xFFFFFFFFull) return 0;
    // GHND asks for zero-filled memory, so new pixels start at 0, as do the colour tables that are
    // not filled below.
    HGLOBAL h = GlobalAlloc(GHND, DWORD(size));
    if (!h) return 0;
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    std::memcpy(p, &Header, sizeof Header);
    // The identity ramp makes each pixel value its own grey level, which is the table CheckBits
    // requires before it returns 1.
    if (bits == 8) {
        RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p + kInfoHeaderSize);
        for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    GlobalUnlock(h);
    hDib = h;
    return h;
}

// On success the image owns hMem and its former block is freed. On failure nothing in the image
// has changed and hMem still belongs to the caller, which DibDup relies on.
int TDib::SetHandle(UINT hMem)
{
    if (hMem == 0) return 0;
    if (hMem == hDib) return 1;  // already ours: adopting it again would free it
    BITMAPINFOHEADER h;
    {
        BlockLock lock(hMem);
        if (!lock) return 0;
        DWORD size = GlobalSize(hMem);
        if (size < sizeof h) return 0;
        std::memcpy(&h, lock.get(), sizeof h);
        // An adopted block must hold everything its header implies, or every
        // later walk would run past it.
        if (!HeaderIsSane(h) || BlockBytesOf(h) > size) return 0;
    }
    Header = h;
    LineBytes = DWORD(RowBytes(DWORD(h.biWidth), h.biBitCount));
    // PixelStart takes biClrUsed as the number of stored entries, so a 0 standing for the default
    // count would place the pixels on top of the table.
    if (Header.biClrUsed == 0) Header.biClrUsed = DefaultColours(h.biBitCount);
    Rect = RECT{0, 0, std::int16_t(h.biWidth), std::int16_t(h.biHeight)};
    // Other depths leave Mode as it was.
    if (h.biBitCount == 8) Mode = MODE_GREY;
    else if (h.biBitCount == 24) Mode = MODE_RGB;
    else if (h.biBitCount == 32) Mode = MODE_CMYK;
    if (hDib) GlobalFree(hDib);
    hDib = HGLOBAL(hMem);
    return 1;
}

// Only the block goes; Header keeps its old values, so hDib is what tells an empty image. A second
// call returns 0 and frees nothing.
int TDib::Clear()
{
    if (!hDib) return 0;
    GlobalFree(hDib);
    hDib = 0;
    return 1;
}

int TDib::SetResolution(DWORD ppm)
{
    if (!hDib) return 0;
    BlockLock lock(hDib);
    if (!lock) return 0;
    // The values go into both Header and the block's own copy. DibDup duplicates the block and
    // reads the header back from it, so a change to Header alone would be lost there.
    Header.biXPelsPerMeter = LONG(ppm);
    Header.biYPelsPerMeter = LONG(ppm);
    auto* block = reinterpret_cast<BITMAPINFOHEADER*>(lock.get());
    block->biXPelsPerMeter = LONG(ppm);
    block->biYPelsPerMeter = LONG(ppm);
    return 1;
}

// The copy goes through SetHandle, which sets Mode from the depth again: a 24-bit image in
// MODE_HSL is duplicated as MODE_RGB.
TDib* TDib::DibDup()
{
    if (!hDib) return nullptr;
    HGLOBAL copy = KvtDuplicateBlock(hDib);
    if (!copy) return nullptr;
    TDib* dup = new TDib;
    if (!dup->SetHandle(copy)) {
        // SetHandle did not take the block, so it is still ours to free.
        GlobalFree(copy);
        delete dup;
        return nullptr;
    }
    return dup;
}

// Returns 1, 3 or 4 for an identity grey, 24-bit or 32-bit image. Otherwise it returns 8 for 1-bit
// images and grey tables, and 24 when the table has a coloured entry or cannot be read. It may
// also fill in Header.biClrUsed.
int TDib::CheckBits()
{
    switch (Header.biBitCount) {
    case 1: return 8;
    case 24: return 3;
    case 32: return 4;
    default: break;
    }
    if (Header.biClrUsed == 0) Header.biClrUsed = DefaultColours(Header.biBitCount);
    if (Header.biClrUsed == 0) return 24;
    BlockLock lock(hDib);
    if (!lock) return 24;
    DWORD room = (GlobalSize(hDib) - kInfoHeaderSize) / 4;
    // Limited to what the block can hold, as the header may claim more entries than were stored.
    DWORD entries = std::min<DWORD>(std::min<DWORD>(Header.biClrUsed, 256), room);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(lock.get() + kInfoHeaderSize);
    bool identity = true;
    for (DWORD i = 0; i < entries; ++i) {
        const RGBQUAD& e = table[i];
        if (e.rgbBlue != e.rgbGreen || e.rgbGreen != e.rgbRed) return 24;
        // A reversed ramp, with 255 in entry 0, is all grey but fails here, so it returns 8 and
        // not 1.
        if (e.rgbBlue != i) identity = false;
    }
    // Only the identity ramp is a working grey image: any other grey table
    // is mapped to levels by the conversion, or the picture would show wrong.
    if (Header.biBitCount == 8 && Header.biCompression == kCompressionNone && identity) return 1;
    return 8;
}

const char* TDib::streamableName() const { return "TDib"; }
void* TDib::read(ipstream&) { return this; }
void TDib::write(opstream&) {}
TStreamable* TDib::build() { return new TDib; }

// The constructor links this object into the registration list during static initialisation. The
// name matches streamableName, so FindStreamable can get from an image's name to build.
static TStreamableClass RegTDib("TDib", &TDib::build);
