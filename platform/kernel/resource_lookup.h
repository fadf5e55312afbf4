// Finding an entry in a module's resource table by name and type.
//
// `name` and `type` are each a string or MAKEINTRESOURCE(id); a string "#123"
// stands for the id 123. Strings compare without regard to the case of ASCII
// letters; both bytes of a double-byte character must match exactly. Id 0
// and null never match.
#pragma once

#include <cstring>

#include "platform/kernel/resource.h"

namespace ts::kernel {

namespace lookup_detail {

inline bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

inline bool EqualNoCase(const char* a, const char* b)
{
    for (;;) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (IsLead(x)) {
            if (x != y || a[1] != b[1]) return false;
            if (a[1] == '\0') return true;
            a += 2;
            b += 2;
            continue;
        }
        if (Upper(x) != Upper(y)) return false;
        if (x == '\0') return true;
        ++a;
        ++b;
    }
}

// The id a "#123" string stands for, or 0.
inline WORD HashId(const char* s)
{
    if (s[0] != '#' || s[1] == '\0') return 0;
    unsigned v = 0;
    for (const char* p = s + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > 0xFFFF) return 0;
    }
    return static_cast<WORD>(v);
}

inline bool Matches(WORD entryId, const char* entryName, LPCSTR wanted)
{
    if (wanted == nullptr) return false;
    if (IS_INTRESOURCE(wanted)) return RESOURCE_ID(wanted) != 0 && entryId == RESOURCE_ID(wanted);
    if (WORD id = HashId(wanted)) return entryId == id;
    return entryName != nullptr && EqualNoCase(entryName, wanted);
}

} // namespace lookup_detail

inline const ResourceEntry* FindInTable(const ResourceTable& table, LPCSTR name, LPCSTR type)
{
    if (table.entries == nullptr) return nullptr;
    for (std::size_t i = 0; i < table.count; ++i) {
        const ResourceEntry& e = table.entries[i];
        if (lookup_detail::Matches(e.typeId, e.typeName, type) && lookup_detail::Matches(e.id, e.name, name)) return &e;
    }
    return nullptr;
}

} // namespace ts::kernel
