/*
 * Swaps addresses for 32-bit tokens and back through one table guarded by a mutex. A new address
 * is appended to the vector and its token is the base plus its index, so the third one gets
 * 0x40000002; the map finds it again on later calls. Entries are not removed, so tokens stay
 * valid.
 */
#include "platform/user/far_pointer.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr LPARAM kTokenBase = 0x40000000;

struct PointerTable {
    std::mutex lock;
    std::unordered_map<const void*, LPARAM> tokens;
    std::vector<void*> pointers;
};

PointerTable& Table()
{
    static PointerTable t;
    return t;
}

} // namespace

LPARAM PtrToLParam(const void* p)
{
    if (!p) return 0;
    PointerTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.tokens.find(p);
    if (it != t.tokens.end()) return it->second;
    // Keeps the largest token at 0x7FFFFFFE, still positive as a signed 32-bit value.
    if (t.pointers.size() >= 0x3FFFFFFF) return 0;
    LPARAM token = kTokenBase + static_cast<LPARAM>(t.pointers.size());
    t.pointers.push_back(const_cast<void*>(p));
    t.tokens.emplace(p, token);
    return token;
}

void* LParamToVoidPtr(LPARAM lParam)
{
    if (lParam < kTokenBase) return nullptr;
    PointerTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    std::size_t i = static_cast<std::size_t>(lParam - kTokenBase);
    return i < t.pointers.size() ? t.pointers[i] : nullptr;
}
