// Global memory blocks behind 16-bit handles.
#include "platform/kernel/memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/handle_table.h"

namespace {

struct Block {
    void* data = nullptr;
    DWORD size = 0;
    std::size_t mapped = 0; // bytes mapped for a block of its own pages, else 0 (from the C heap)
    int locks = 0;
    UINT flags = 0;
    ~Block()
    {
        if (mapped)
            ts::kernel::UnmapPages(data, mapped);
        else
            std::free(data);
    }
};

struct GlobalHeap {
    std::mutex lock;
    ts::kernel::HandleTable<Block> blocks{1};
    std::unordered_map<const void*, HGLOBAL> byAddress;
    std::uint64_t inUse = 0;
    std::uint64_t limit = 0;

    bool fits(std::uint64_t more) const { return limit == 0 || inUse + more <= limit; }
};

GlobalHeap& heap()
{
    static GlobalHeap h;
    return h;
}

// Pictures are blocks of many megabytes: they get pages of their own,
// aligned to huge pages so that their first touch costs a few faults rather
// than one per 4 KiB. Fresh pages read as zero, so a zeroed block costs
// nothing until it is written, and the pages of a freed block go back at once.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t RoundToHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Never hand out a null pointer for a live block, even of size 0 after a
// shrink: the programs test the lock result.
void* allocate(DWORD bytes, bool zero, std::size_t& mapped)
{
    mapped = 0;
    if (bytes >= kHugePage) {
        if (void* p = ts::kernel::MapZeroedPages(bytes)) {
            mapped = RoundToHugePages(bytes);
            return p;
        }
    }
    std::size_t n = bytes ? bytes : 1;
    return zero ? std::calloc(n, 1) : std::malloc(n);
}

// A block of its own pages to `bytes`: in place while they fit, else moved
// by the kernel; pages beyond the old size read as zero unless the block
// shrank before, which `zero` clears.
void* ResizeMapped(Block& b, DWORD bytes, bool zero)
{
    if (bytes <= b.mapped) {
        if (zero && bytes > b.size) std::memset(static_cast<char*>(b.data) + b.size, 0, bytes - b.size);
        return b.data;
    }
    if (zero) std::memset(static_cast<char*>(b.data) + b.size, 0, b.mapped - b.size);
    std::size_t rounded = RoundToHugePages(bytes);
    void* moved = mremap(b.data, b.mapped, rounded, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) return nullptr;
    b.mapped = rounded;
    return moved;
}

} // namespace

namespace ts::kernel {

bool OwnPagesForPictures()
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer pictures stay on the checked heap, with
    // its guard zones around them.
    return false;
#else
    return true;
#endif
}

void* MapZeroedPages(std::size_t bytes)
{
    if (!OwnPagesForPictures()) return nullptr;
    const std::size_t rounded = RoundToHugePages(bytes ? bytes : 1);
    void* raw = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (at + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > at) munmap(raw, aligned - at);
    if (const std::size_t tail = at + rounded + kHugePage - (aligned + rounded); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    void* p = reinterpret_cast<void*>(aligned);
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void UnmapPages(void* p, std::size_t bytes) noexcept
{
    if (p) munmap(p, RoundToHugePages(bytes ? bytes : 1));
}

} // namespace ts::kernel

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    if (bytes == 0 || !g.fits(bytes)) return 0;
    auto block = std::make_unique<Block>();
    block->data = allocate(bytes, flags & GMEM_ZEROINIT, block->mapped);
    if (!block->data) return 0;
    block->size = bytes;
    block->flags = flags & (GMEM_DDESHARE | GMEM_DISCARDABLE | GMEM_MOVEABLE);
    void* data = block->data;
    HGLOBAL h = g.blocks.add(std::move(block));
    if (!h) return 0;
    g.byAddress[data] = h;
    g.inUse += bytes;
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    Block* b = g.blocks.get(h);
    if (!b) return 0;
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~(GMEM_DDESHARE | GMEM_DISCARDABLE)) | (flags & (GMEM_DDESHARE | GMEM_DISCARDABLE));
        return h;
    }
    if (bytes == 0) return 0;
    if (bytes > b->size && !g.fits(bytes - b->size)) return 0;
    // A locked block keeps its address: it may only shrink in place.
    if (b->locks > 0 && bytes > b->size) return 0;
    if (b->locks > 0) {
        g.inUse -= b->size - bytes;
        b->size = bytes;
        return h;
    }
    const bool zero = (flags & GMEM_ZEROINIT) != 0;
    void* moved = b->mapped ? ResizeMapped(*b, bytes, zero) : std::realloc(b->data, bytes);
    if (!moved) return 0;
    if (!b->mapped && bytes > b->size && zero) std::memset(static_cast<char*>(moved) + b->size, 0, bytes - b->size);
    g.byAddress.erase(b->data);
    g.byAddress[moved] = h;
    g.inUse = g.inUse - b->size + bytes;
    b->data = moved;
    b->size = bytes;
    return h;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    // The table gives up ownership here, and the data is freed when b goes out of scope, whatever
    // the lock count.
    std::unique_ptr<Block> b = g.blocks.remove(h);
    if (!b) return h;
    g.byAddress.erase(b->data);
    g.inUse -= b->size;
    return 0;
}

void FAR* GlobalLock(HGLOBAL h)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    Block* b = g.blocks.get(h);
    if (!b) return nullptr;
    ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL h)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    Block* b = g.blocks.get(h);
    if (!b) return FALSE;
    if (b->locks > 0) --b->locks;
    return b->locks > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL h)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    Block* b = g.blocks.get(h);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL h)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    Block* b = g.blocks.get(h);
    if (!b) return 0;
    // Capped to stay in the low byte: a count of 256 would otherwise read as GMEM_DISCARDABLE
    // (0x0100).
    int locks = b->locks > 0xFF ? 0xFF : b->locks;
    return static_cast<UINT>((b->flags & (GMEM_DDESHARE | GMEM_DISCARDABLE)) | locks);
}

HGLOBAL GlobalHandle(const void FAR* p)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    // Only a block's start address is a key; a pointer into its middle gives 0.
    auto it = g.byAddress.find(p);
    return it == g.byAddress.end() ? 0 : it->second;
}

DWORD GlobalCompact(DWORD)
{
    return 0x7FFFFFFF;
}

namespace ts::kernel {

std::size_t GlobalBlockCount()
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    return g.blocks.size();
}

void SetGlobalMemoryLimit(std::uint64_t bytes)
{
    GlobalHeap& g = heap();
    std::lock_guard<std::mutex> guard(g.lock);
    // A limit below the present total frees nothing; it only makes further growth fail.
    g.limit = bytes;
}

} // namespace ts::kernel
