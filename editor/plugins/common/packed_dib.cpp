/*
 * Opens a global block as a picture and makes new blocks of the same format. The PackedDib
 * constructor locks the block, checks the header against the block's size and keeps the lock until
 * destruction; when a check fails it unlocks at once and ok() stays false. Callers must test ok()
 * before using rows. NewDibLike copies the head of an open picture and returns an unlocked handle
 * that the caller owns.
 */
#include "editor/plugins/common/packed_dib.h"

#include <cstring>

#include "platform/gdi/dib_layout.h"

namespace ts::plugin {

namespace {

std::uint32_t U32(const BYTE* p, int at)
{
    std::uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}
std::int32_t I32(const BYTE* p, int at) { return static_cast<std::int32_t>(U32(p, at)); }
std::uint16_t U16(const BYTE* p, int at)
{
    std::uint16_t v;
    std::memcpy(&v, p + at, 2);
    return v;
}

} // namespace

PackedDib::PackedDib(HGLOBAL handle) : handle_(handle)
{
    if (handle == 0) return;
    const DWORD size = GlobalSize(handle);
    BYTE* p = static_cast<BYTE*>(GlobalLock(handle));
    if (p == nullptr) return;
    base_ = p;
    const std::uint32_t headerSize = size >= 40 ? U32(p, 0) : 0;
    const std::int32_t w = size >= 40 ? I32(p, 4) : 0, h = size >= 40 ? I32(p, 8) : 0;
    const unsigned bits = size >= 40 ? U16(p, 14) : 0;
    const std::uint32_t compression = size >= 40 ? U32(p, 16) : 1, used = size >= 40 ? U32(p, 32) : 0;
    const bool formatOk = headerSize >= 40 && headerSize <= size && w > 0 && h != 0 && h > -32768 && w < 32768 &&
        compression == ts::dib::kCompressionNone && (bits == 8 || bits == 24 || bits == 32) && used <= 256;
    if (formatOk) {
        // A count of 0 means the full table for 8 bits: a 40-byte header then gives 40 + 4 * 256 =
        // 1064 head bytes. Deeper formats count no table.
        const std::uint32_t colours = bits == 8 ? (used ? used : 256) : 0;
        headBytes_ = headerSize + 4 * colours;
        width_ = w;
        height_ = h < 0 ? -h : h;
        topDown_ = h < 0;
        bpp_ = static_cast<int>(bits / 8);
        stride_ = ts::dib::RowBytes(static_cast<std::uint64_t>(w), bits);
        // Worked out in 64 bits, so large dimensions cannot wrap round and pass.
        if (static_cast<std::uint64_t>(headBytes_) + stride_ * height_ <= size) {
            bits_ = p + headBytes_;
            return;
        }
    }
    GlobalUnlock(handle);
    // Clearing base_ makes ok() false and keeps the destructor from unlocking a second time.
    base_ = nullptr;
}

PackedDib::~PackedDib()
{
    if (base_ != nullptr) GlobalUnlock(handle_);
}

HGLOBAL NewDibLike(const PackedDib& like, int width, int height)
{
    if (!like.ok() || width < 1 || height < 1) return 0;
    const std::uint64_t stride = ts::dib::RowBytes(static_cast<std::uint64_t>(width), 8u * like.bytesPerPixel());
    const std::uint64_t bytes = like.headBytes() + stride * static_cast<std::uint64_t>(height);
    // GlobalAlloc takes a 32-bit size; a larger total would be cut short by the cast.
    if (bytes > 0xFFFFFFFFu) return 0;
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
    BYTE* p = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return 0;
    }
    std::memcpy(p, like.head(), like.headBytes());
    const std::int32_t w = width, hgt = height;
    const std::uint32_t image = static_cast<std::uint32_t>(stride * static_cast<std::uint64_t>(height));
    std::memcpy(p + 4, &w, 4);
    // The height is written as positive, so the new picture is bottom-up even when the copied
    // header was top-down.
    std::memcpy(p + 8, &hgt, 4);
    std::memcpy(p + 20, &image, 4);
    GlobalUnlock(h);
    return h;
}

} // namespace ts::plugin
