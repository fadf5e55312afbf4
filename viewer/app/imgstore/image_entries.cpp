// The entries of the image store: each looks its handle up under the
// table's lock and checks its rectangle before touching a pixel.
#include "viewer/app/imgstore/image_entries.h"

#include "viewer/app/imgstore/block_copy.h"
#include "viewer/app/imgstore/picture_edit.h"
#include "viewer/app/imgstore/picture_table.h"
#include "viewer/app/imgstore/resample.h"

using namespace imgstore;

namespace {

// Does the work of both ImagePut and ImageGet; `put` chooses the direction, and bits is not const
// because a get writes to it. The lock is held through the copy, so no other entry can edit or
// remove the picture halfway. BlockTouches must come first, as PutBlock and GetBlock rely on its
// checks.
std::int16_t CopyBlock(std::int16_t handle, const Block& block, BYTE* bits, bool put)
{
    std::lock_guard<std::mutex> guard(TableLock());
    const PicturePtr p = FindPicture(handle);
    if (!p || !BlockTouches(*p, block, bits)) return IMAGE_BAD_ARGUMENT;
    if (put)
        PutBlock(*p, block, bits);
    else
        GetBlock(*p, block, bits);
    return DEC_OK;
}

} // namespace

std::int16_t ImageInit(std::int16_t width, std::int16_t height)
{
    std::lock_guard<std::mutex> guard(TableLock());
    return AddPicture(width, height);
}

std::int16_t ImageQuit(std::int16_t handle)
{
    std::lock_guard<std::mutex> guard(TableLock());
    return RemovePicture(handle) ? 0 : IMAGE_BAD_ARGUMENT;
}

// The table's lock is released on return, so the caller uses the address outside it. What stays
// behind is only the count in p->locks, which ImageUnlock takes back.
BYTE FAR* ImageLock(std::int16_t handle)
{
    std::lock_guard<std::mutex> guard(TableLock());
    const PicturePtr p = FindPicture(handle);
    if (!p) return nullptr;
    ++p->locks;
    return p->bits;
}

std::int16_t ImageUnlock(std::int16_t handle)
{
    std::lock_guard<std::mutex> guard(TableLock());
    const PicturePtr p = FindPicture(handle);
    if (!p) return IMAGE_BAD_ARGUMENT;
    // The count stops at zero, so one unlock too many is harmless to it and still returns DEC_OK.
    if (p->locks > 0) --p->locks;
    return DEC_OK;
}

std::int16_t ImagePut(std::int16_t handle, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                      std::int16_t lineBytes, BYTE FAR* bits)
{
    // The 16-bit arguments widen to the 32-bit fields of Block, so sums such as x + width do not
    // wrap at 32767.
    return CopyBlock(handle, Block{x, y, width, height, lineBytes}, bits, true);
}

std::int16_t ImageGet(std::int16_t handle, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                      std::int16_t lineBytes, BYTE FAR* bits)
{
    return CopyBlock(handle, Block{x, y, width, height, lineBytes}, bits, false);
}

// The edit runs under the lock, so the entries that take it never see a half-turned picture. The
// type is not checked here; EditPicture's result is passed on as it is.
std::int16_t ImageEdit(std::int16_t handle, std::int16_t type)
{
    std::lock_guard<std::mutex> guard(TableLock());
    const PicturePtr p = FindPicture(handle);
    if (!p) return IMAGE_BAD_ARGUMENT;
    return EditPicture(*p, type);
}

std::int16_t ImageResize(std::int16_t source, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                         std::int16_t targetWidth, std::int16_t targetHeight, DECODEPUTPROC put)
{
    PicturePtr p;
    {
        // The guard covers the lookup alone. std::mutex is not recursive, so if it were still
        // held, a `put` that calls ImagePut on this thread would wait for itself. The checks below
        // add in int, so x = 30000 with a width of 10000 gives 40000 and is refused rather than
        // wrapping to a negative number.
        std::lock_guard<std::mutex> guard(TableLock());
        p = FindPicture(source);
    }
    // The region must lie wholly inside: a crop handed over from another
    // viewer may name a picture that has since changed or gone.
    if (!p || !put || x < 0 || y < 0 || width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1 ||
        x + width > p->width || y + height > p->height)
        return IMAGE_BAD_ARGUMENT;
    // The lock is not held while `put` runs (it stores into the store).
    return ResampleBlock(p->row(y) + x * 3, p->lineBytes(), width, height, targetWidth, targetHeight, put);
}

std::int16_t ImageCount()
{
    std::lock_guard<std::mutex> guard(TableLock());
    return static_cast<std::int16_t>(PictureCount());
}

// The exit type is ignored: whatever the reason for unloading, the remaining pictures are cleared
// and 1 is returned.
int ImageExit(int)
{
    std::lock_guard<std::mutex> guard(TableLock());
    ClearPictures();
    return 1;
}
