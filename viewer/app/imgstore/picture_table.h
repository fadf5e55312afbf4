// The pictures of the store and their handles. One table for the whole
// session: every task that loads the store sees the same pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/kernel/types.h"

namespace imgstore {

// One picture: B,G,R lines top-down, `lineBytes()` apart, in a global memory
// block locked for the picture's life (its address never changes). The block
// holds the picture in either orientation, so rotations work in place.
struct Picture {
    HGLOBAL block = 0;
    BYTE* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t capacity = 0;  // bytes of the block
    int locks = 0;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    std::int32_t lineBytes() const;
    BYTE* row(std::int32_t y) const { return bits + static_cast<std::ptrdiff_t>(y) * lineBytes(); }
};

// Users of a picture hold it through this, so that a picture freed meanwhile
// (from inside a Resize callback, say) stays readable until they let go.
using PicturePtr = std::shared_ptr<Picture>;

// Bytes a picture of this size needs, or 0 when it is out of range.
std::uint64_t PictureCapacity(std::int32_t width, std::int32_t height);

// The table's lock: held by every entry while it looks pictures up or
// changes them (tasks take turns, but the lock keeps it plainly safe).
std::mutex& TableLock();

// The caller holds TableLock for these.
// A new cleared picture and its handle, or -1. Handles are given in turn
// (0, 1, 2 ... 32766, then 0 again), skipping those in use.
std::int16_t AddPicture(std::int32_t width, std::int32_t height);
bool RemovePicture(std::int16_t handle);
// The picture of a handle, or null.
PicturePtr FindPicture(std::int16_t handle);
// Frees every picture (the library's last user let it go).
void ClearPictures();
// Pictures alive (for tests).
std::size_t PictureCount();

} // namespace imgstore
