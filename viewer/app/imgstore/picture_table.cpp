/*
 * Keeps the pictures in a vector whose index is the handle; an empty slot is a free handle.
 * AddPicture fills a slot, FindPicture hands out shared references, and RemovePicture and
 * ClearPictures drop the table's own. Whoever lets go last runs the destructor, which frees the
 * memory. The vector and the next handle are shared state without protection of their own, so
 * callers take TableLock first.
 */
#include "viewer/app/imgstore/picture_table.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/kernel/memory.h"
#include "viewer/app/imgstore/image_store.h"

namespace imgstore {

namespace {

constexpr std::int32_t kMaxSide = 32767;
constexpr std::size_t kMaxPictures = 32767;  // handles are signed 16-bit

// Made on first use and dropped by ClearPictures when the library is freed;
// never destroyed at exit, so that no picture is handed back to a kernel
// heap that may already be gone.
std::vector<PicturePtr>*& SlotsPointer()
{
    static std::vector<PicturePtr>* slots = nullptr;
    return slots;
}

std::size_t& NextHandle()
{
    static std::size_t next = 0;
    return next;
}

std::vector<PicturePtr>& Slots()
{
    std::vector<PicturePtr>*& slots = SlotsPointer();
    if (!slots) slots = new std::vector<PicturePtr>;
    return *slots;
}

} // namespace

Picture::~Picture()
{
    // A picture abandoned early in AddPicture has no block yet.
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

std::int32_t Picture::lineBytes() const { return ImageLineBytes(width); }

std::uint64_t PictureCapacity(std::int32_t width, std::int32_t height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 0;
    // Padding makes the two orientations differ: 5 x 1 needs 16 bytes upright but 20 turned, five
    // lines of 4.
    const std::uint64_t upright = static_cast<std::uint64_t>(ImageLineBytes(width)) * static_cast<std::uint64_t>(height);
    const std::uint64_t turned = static_cast<std::uint64_t>(ImageLineBytes(height)) * static_cast<std::uint64_t>(width);
    const std::uint64_t bytes = std::max(upright, turned);
    // GlobalAlloc takes a 32-bit size. With both sides at kMaxSide the need is 98304 x 32767
    // bytes, which still fits; a larger kMaxSide could reach this limit.
    return bytes > 0xFFFFFFFFu ? 0 : bytes;
}

std::mutex& TableLock()
{
    static std::mutex lock;
    return lock;
}

std::int16_t AddPicture(std::int32_t width, std::int32_t height)
{
    const std::uint64_t bytes = PictureCapacity(width, height);
    if (bytes == 0) return -1;
    // The handle after the last one given, skipping those in use: a stale
    // handle (its picture freed) does not name the next new picture at once.
    std::vector<PicturePtr>& slots = Slots();
    // Stands for "none found", since valid handles end at 32766.
    std::size_t index = kMaxPictures;
    for (std::size_t tried = 0; tried < kMaxPictures && index == kMaxPictures; ++tried) {
        // Wraps at the end: after 32766 the search goes on at 0.
        const std::size_t i = (NextHandle() + tried) % kMaxPictures;
        if (i >= slots.size() || !slots[i]) index = i;
    }
    if (index == kMaxPictures) return -1;

    // Owned from the start, so each early return below also frees whatever was already allocated.
    auto picture = std::shared_ptr<Picture>(new (std::nothrow) Picture);
    if (!picture) return -1;
    picture->block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
    if (!picture->block) return -1;
    picture->bits = static_cast<BYTE*>(GlobalLock(picture->block));
    if (!picture->bits) return -1;
    picture->width = width;
    picture->height = height;
    picture->capacity = bytes;
    try {
        // Growing the table is the last step that can fail; until then neither the slots nor the
        // next handle have changed.
        if (index >= slots.size()) slots.resize(index + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    slots[index] = picture;
    NextHandle() = (index + 1) % kMaxPictures;
    return static_cast<std::int16_t>(index);
}

bool RemovePicture(std::int16_t handle)
{
    std::vector<PicturePtr>& slots = Slots();
    if (handle < 0 || static_cast<std::size_t>(handle) >= slots.size() || !slots[static_cast<std::size_t>(handle)])
        return false;
    // Only empty slots at the tail are then trimmed, so remaining handles keep their index. With
    // 0, 1 and 2 in use, freeing 1 leaves a gap; freeing 2 afterwards shrinks the table to one
    // slot.
    slots[static_cast<std::size_t>(handle)].reset();
    while (!slots.empty() && !slots.back()) slots.pop_back();
    return true;
}

PicturePtr FindPicture(std::int16_t handle)
{
    const std::vector<PicturePtr>& slots = Slots();
    if (handle < 0 || static_cast<std::size_t>(handle) >= slots.size()) return nullptr;
    // Null as well when the slot is a gap left by a freed picture.
    return slots[static_cast<std::size_t>(handle)];
}

void ClearPictures()
{
    delete SlotsPointer();
    // Without this reset the next Slots() call would use the deleted vector instead of making a
    // new one.
    SlotsPointer() = nullptr;
    NextHandle() = 0;
}

std::size_t PictureCount()
{
    const std::vector<PicturePtr>& slots = Slots();
    // Counts occupied slots, as the vector's size would include the gaps.
    return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](const PicturePtr& p) { return p != nullptr; }));
}

} // namespace imgstore
