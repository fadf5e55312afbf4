// Global memory: movable blocks addressed by handle, with lock counts.
//
// A block's address is fixed while it is locked; GlobalReAlloc may move an
// unlocked block. Blocks may be far larger than 64 KiB. All tasks share one
// address space, so a handle or pointer handed to another task stays valid.
#pragma once

#include "platform/kernel/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Returns 0 when the size is 0 or the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Returns 0 on failure; the old block is then unchanged. A locked block is
// only resized in place (shrinking always works).
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags);
// Returns 0 on success, the handle when it is not a block.
HGLOBAL GlobalFree(HGLOBAL h);
void FAR* GlobalLock(HGLOBAL h);
// TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
// Low byte: lock count; GMEM_DDESHARE and GMEM_DISCARDABLE as allocated.
UINT GlobalFlags(HGLOBAL h);
// The block whose lock returned this address, or 0.
HGLOBAL GlobalHandle(const void FAR* p);
DWORD GlobalCompact(DWORD wanted);

namespace ts::kernel {
// Blocks alive now (for leak checks in tests).
std::size_t GlobalBlockCount();
// Refuse allocations above this many bytes in total (0 = no limit): lets
// tests reach the "out of memory" paths.
void SetGlobalMemoryLimit(std::uint64_t bytes);
// Pages of their own for a picture of many megabytes, aligned to huge pages
// and reading as zero until written (null when they cannot be had, and
// always when OwnPagesForPictures() is false: under the address sanitizer);
// given back with the size asked for.
bool OwnPagesForPictures();
void* MapZeroedPages(std::size_t bytes);
void UnmapPages(void* p, std::size_t bytes) noexcept;
} // namespace ts::kernel
