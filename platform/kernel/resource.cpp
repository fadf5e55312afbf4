// Resources of the loaded modules: lookup, loading into global blocks and
// string resources.
//
// An HRSRC names one entry of one module's table; it is checked against the
// module's table on every use, so a handle of a module that was freed, or
// passed with another module's instance, finds nothing. LoadResource copies
// the entry into a movable global block: LockResource locks it and
// FreeResource frees it (0 on success, as the classic call answers).
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/resource_lookup.h"
#include "platform/kernel/text.h"

namespace {

struct ResourceHandles {
    std::mutex lock;
    std::vector<const ts::ResourceEntry*> entries;  // HRSRC - 1
    std::map<const ts::ResourceEntry*, HRSRC> byEntry;
};

ResourceHandles& Handles()
{
    static ResourceHandles h;
    return h;
}

const ts::ResourceTable* TableOf(HINSTANCE h)
{
    const ts::ModuleDescriptor* d = ts::kernel::ModuleOf(h);
    return d ? d->resources : nullptr;
}

HRSRC HandleFor(const ts::ResourceEntry* e)
{
    ResourceHandles& h = Handles();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.byEntry.find(e);
    if (it != h.byEntry.end()) return it->second;
    if (h.entries.size() >= 0xFFFF) return 0;
    h.entries.push_back(e);
    HRSRC handle = static_cast<HRSRC>(h.entries.size());
    h.byEntry.emplace(e, handle);
    return handle;
}

// The entry `res` names, when it belongs to the table of `instance`.
const ts::ResourceEntry* EntryOf(HINSTANCE instance, HRSRC res)
{
    const ts::ResourceTable* table = TableOf(instance);
    if (res == 0 || table == nullptr || table->entries == nullptr) return nullptr;
    const ts::ResourceEntry* e;
    {
        ResourceHandles& h = Handles();
        std::lock_guard<std::mutex> guard(h.lock);
        if (res > h.entries.size()) return nullptr;
        e = h.entries[res - 1];
    }
    // Compare addresses as integers: the entry may belong to another table.
    auto at = reinterpret_cast<std::uintptr_t>(e);
    auto first = reinterpret_cast<std::uintptr_t>(table->entries);
    auto end = reinterpret_cast<std::uintptr_t>(table->entries + table->count);
    return at >= first && at < end ? e : nullptr;
}

} // namespace

namespace ts::kernel {

const ResourceEntry* FindResourceEntry(HINSTANCE h, LPCSTR name, LPCSTR type)
{
    const ResourceTable* table = TableOf(h);
    return table ? ts::kernel::FindInTable(*table, name, type) : nullptr;
}

} // namespace ts::kernel

HRSRC FindResource(HINSTANCE h, LPCSTR name, LPCSTR type)
{
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(h, name, type);
    return e ? HandleFor(e) : 0;
}

HGLOBAL LoadResource(HINSTANCE h, HRSRC res)
{
    const ts::ResourceEntry* e = EntryOf(h, res);
    if (e == nullptr) return 0;
    // A block of at least one byte, so that an empty entry still loads.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, e->size ? e->size : 1);
    if (block == 0) return 0;
    void* p = GlobalLock(block);
    if (p == nullptr) {
        GlobalFree(block);
        return 0;
    }
    if (e->size) std::memcpy(p, e->data, e->size);
    GlobalUnlock(block);
    return block;
}

void FAR* LockResource(HGLOBAL h) { return h ? GlobalLock(h) : nullptr; }

BOOL UnlockResource(HGLOBAL h) { return h ? GlobalUnlock(h) : FALSE; }

BOOL FreeResource(HGLOBAL h) { return h && GlobalFree(h) == 0 ? FALSE : TRUE; }

DWORD SizeofResource(HINSTANCE h, HRSRC res)
{
    const ts::ResourceEntry* e = EntryOf(h, res);
    return e ? e->size : 0;
}

int LoadString(HINSTANCE h, UINT id, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(h, MAKEINTRESOURCE(id), MAKEINTRESOURCE(RT_STRING));
    if (e == nullptr) return 0;
    std::string_view text(reinterpret_cast<const char*>(e->data), e->size);
    std::string_view cut = ts::text::CutDbcsSafe(text, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
    return static_cast<int>(cut.size());
}
