// Resources linked into each module by the resource compiler.
//
// Every module carries one table of entries; an entry has a type (a number,
// or a name for custom types) and a name (a number, a string, or both: a
// dialog may be reached as 1 and as "DIBPROCESS"). String names and type names
// compare without regard to case. Texts are code page 932 bytes.
//
// Binary layouts of the entries (dialogs, menus, accelerators, cursors, icons)
// are fixed in platform/rc/templates.h; bitmaps are packed DIBs (header,
// colour table, bottom-up rows); strings are the bytes without a NUL.
#pragma once

#include "platform/kernel/types.h"

constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_ACCELERATOR = 9;
constexpr WORD RT_RCDATA = 10;

namespace ts {

struct ResourceEntry {
    WORD typeId;           // 0 when the type is named
    const char* typeName;  // null unless named
    WORD id;               // 0 when only named
    const char* name;      // null unless named
    const BYTE* data;
    DWORD size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

} // namespace ts

// The table of the module being compiled (emitted by the resource compiler,
// hidden inside each module); weak, so a module without resources links
// with a null table.
extern "C" __attribute__((weak, visibility("hidden"))) const ts::ResourceTable tsModuleResources;

HRSRC FindResource(HINSTANCE h, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE h, HRSRC res);
void FAR* LockResource(HGLOBAL h);
// Undoes one LockResource; TRUE while the block stays locked.
BOOL UnlockResource(HGLOBAL h);
// 0 when the block was freed.
BOOL FreeResource(HGLOBAL h);
DWORD SizeofResource(HINSTANCE h, HRSRC res);
// Copies string `id` cut to size - 1 bytes; returns the bytes copied, 0 when
// there is no such string.
int LoadString(HINSTANCE h, UINT id, LPSTR buffer, int size);

inline LPCSTR MAKEINTRESOURCE_TYPE(WORD t) { return MAKEINTRESOURCE(t); }

namespace ts::kernel {
// Direct access for the layers above (dialog manager, menus, GDI loaders):
// the entry itself, or null.
const ResourceEntry* FindResourceEntry(HINSTANCE h, LPCSTR name, LPCSTR type);
} // namespace ts::kernel
