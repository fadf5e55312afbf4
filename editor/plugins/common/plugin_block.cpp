/*
 * Copies the parameter block to and from a Block record, field by field at fixed byte offsets.
 * Both directions lock the handle only for the copy and must use the same offsets. Bytes between
 * the fields are not read, and writing leaves them as they were.
 */
#include "editor/plugins/common/plugin_block.h"

#include <cstring>

namespace ts::plugin {

namespace {

template <typename T>
void Get(const BYTE* p, std::size_t at, T& v)
{
    // A byte copy works at any alignment; the field's type sets how many bytes move.
    std::memcpy(&v, p + at, sizeof v);
}
template <typename T>
void Put(BYTE* p, std::size_t at, const T& v)
{
    std::memcpy(p + at, &v, sizeof v);
}

// Locks a block of at least the parameter block's size.
BYTE* LockBlock(HGLOBAL handle)
{
    if (handle == 0 || GlobalSize(handle) < kBlockBytes) return nullptr;
    return static_cast<BYTE*>(GlobalLock(handle));
}

} // namespace

bool ReadBlock(HGLOBAL handle, Block& b)
{
    const BYTE* p = LockBlock(handle);
    if (p == nullptr) return false;
    Get(p, 0, b.frame);
    Get(p, 2, b.document);
    Get(p, 4, b.value);
    Get(p, 6, b.image);
    Get(p, 8, b.mask);
    // The four 16-bit coordinates fill bytes 10 to 17; the next field starts at 26.
    Get(p, 10, b.rect);
    Get(p, 26, b.bytesPerPixel);
    Get(p, 28, b.quad);
    Get(p, 44, b.fore);
    Get(p, 48, b.back);
    std::memcpy(b.ini, p + 54, sizeof b.ini);
    // Ends the name even when the block's 13 bytes hold no terminator.
    b.ini[sizeof b.ini - 1] = '\0';
    Get(p, 318, b.pattern);
    GlobalUnlock(handle);
    return true;
}

bool WriteBlock(HGLOBAL handle, const Block& b)
{
    BYTE* p = LockBlock(handle);
    if (p == nullptr) return false;
    Put(p, 0, b.frame);
    Put(p, 2, b.document);
    Put(p, 4, b.value);
    Put(p, 6, b.image);
    Put(p, 8, b.mask);
    Put(p, 10, b.rect);
    Put(p, 26, b.bytesPerPixel);
    Put(p, 28, b.quad);
    Put(p, 44, b.fore);
    Put(p, 48, b.back);
    std::memcpy(p + 54, b.ini, sizeof b.ini);
    Put(p, 318, b.pattern);
    GlobalUnlock(handle);
    return true;
}

} // namespace ts::plugin
