// The outside libraries load by name and answer by ordinal.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/core/dib_format.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"

// Each test sets the program directory, loads a library by name, and resolves its services by
// ordinal into typed pointers. Some are then called with known values, which shows that an ordinal
// reaches the right function and not merely some export. Handles below 32 are load errors, and a
// resolved pointer is good only until its library is freed, so FreeLibrary comes last.
TEST(OutsideModules, OrdinalsReachTheServices)
{
    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    HINSTANCE cmyk = LoadLibrary("KVTCMYK.DLL");
    ASSERT_GE(cmyk, 32);
    auto toRgb = ts::ProcAs<DWORD (*)(BYTE, BYTE, BYTE, BYTE)>(GetProcAddress(cmyk, MAKEINTRESOURCE(2)));
    auto toInk = ts::ProcAs<DWORD (*)(BYTE*, BYTE, BYTE, BYTE)>(GetProcAddress(cmyk, MAKEINTRESOURCE(3)));
    ASSERT_TRUE(toRgb && toInk);
    BYTE ink[4];
    // Pure red prints as full magenta and yellow: the two middle bytes are 0xFF, the outer two 0,
    // giving 0x00FFFF00.
    EXPECT_EQ(toInk(ink, 255, 0, 0), 0x0000FFFFu << 8);
    EXPECT_EQ(toRgb(ink[0], ink[1], ink[2], ink[3]), RGB(255, 0, 0));

    HINSTANCE utl = LoadLibrary("kvtutl.dll");
    ASSERT_GE(utl, 32);
    auto tableSize = ts::ProcAs<UINT (*)(const BITMAPINFOHEADER*)>(GetProcAddress(utl, MAKEINTRESOURCE(8)));
    auto dup = ts::ProcAs<HGLOBAL (*)(HGLOBAL)>(GetProcAddress(utl, MAKEINTRESOURCE(47)));
    auto depth = ts::ProcAs<HGLOBAL (*)(HGLOBAL, int, RECT*, HPALETTE*)>(GetProcAddress(utl, MAKEINTRESOURCE(46)));
    ASSERT_TRUE(tableSize && dup && depth);
    BITMAPINFOHEADER h{40, 2, 2, 1, 8, 0, 0, 0, 0, 0, 0};
    // An 8-bit header with no colour count given means 256 entries of 4 bytes, 1024 in all.
    EXPECT_EQ(tableSize(&h), 1024u);
    // Header, table, then two rows of 2 pixels, each padded to 4 bytes: 8 bytes. GHND zeroes the
    // block, so only the header needs filling in.
    HGLOBAL block = GlobalAlloc(GHND, 40 + 1024 + 8);
    std::memcpy(GlobalLock(block), &h, sizeof h);
    GlobalUnlock(block);
    HGLOBAL copy = dup(block);
    EXPECT_EQ(GlobalSize(copy), GlobalSize(block));
    HGLOBAL deep = depth(block, 24, nullptr, nullptr);
    EXPECT_NE(deep, 0);
    // The copy and the 24-bit version are blocks of their own, and the source stays the caller's,
    // so all three are freed here.
    GlobalFree(deep), GlobalFree(copy), GlobalFree(block);
    for (int ordinal : {4, 35, 36, 44, 49, 50, 58, 59, 62, 63, 69, 70, 71})
        EXPECT_TRUE(GetProcAddress(utl, MAKEINTRESOURCE(ordinal))) << ordinal;
    auto blend = ts::ProcAs<DWORD (*)(DWORD, DWORD, BYTE, BYTE, WORD)>(GetProcAddress(utl, MAKEINTRESOURCE(58)));
    EXPECT_EQ(blend(0, 0xFF, 255, 255, 1), 0xFFu);
    EXPECT_TRUE(GetProcAddress(utl, "KvtLineRect"));
    EXPECT_TRUE(GetProcAddress(cmyk, MAKEINTRESOURCE(4)));
    FreeLibrary(utl);
    FreeLibrary(cmyk);
}

TEST(OutsideModules, KvtArtExportsItsOrdinals)
{
    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    HINSTANCE art = LoadLibrary("KVTART.DLL");
    ASSERT_GE(art, 32);
    for (int ordinal : {2, 9, 12}) EXPECT_TRUE(GetProcAddress(art, MAKEINTRESOURCE(ordinal))) << ordinal;
    // The release takes the window's block; a null one is nothing to do.
    auto release = ts::ProcAs<void (*)(HGLOBAL)>(GetProcAddress(art, MAKEINTRESOURCE(9)));
    ASSERT_TRUE(release);
    release(0);
    release(GlobalAlloc(GHND, 85));
    FreeLibrary(art);
}
