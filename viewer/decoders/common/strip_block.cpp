/*
 * Owns one movable global memory block, kept locked from allocation until the destructor frees it.
 */
#include "viewer/decoders/common/strip_block.h"

StripBlock::~StripBlock()
{
    if (handle_ != 0) {
        if (bits_ != nullptr)
            GlobalUnlock(handle_);
        GlobalFree(handle_);
    }
}

bool StripBlock::allocate(DWORD bytes)
{
    handle_ = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (handle_ == 0)
        return false;
    // If the lock fails the handle is kept, so the destructor still frees it.
    bits_ = static_cast<BYTE*>(GlobalLock(handle_));
    return bits_ != nullptr;
}
