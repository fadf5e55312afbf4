#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"

TEST(GlobalMemory, MovableBlockKeepsItsAddressWhileLocked)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 200000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 200000u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[199999], 0);
    EXPECT_EQ(GlobalLock(h), p);  // a second lock: same address, count 2
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2);
    EXPECT_EQ(GlobalHandle(p), h);

    // Growing a locked block would move it: refused, the block unchanged.
    EXPECT_EQ(GlobalReAlloc(h, 400000, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 200000u);

    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    std::memset(GlobalLock(h), 7, 16);
    GlobalUnlock(h);
    // The same request that failed under the lock now succeeds, and the handle stays the same even
    // if the address changes.
    ASSERT_EQ(GlobalReAlloc(h, 400000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    auto* q = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(q[15], 7);       // old content kept
    EXPECT_EQ(q[399999], 0);   // the new tail zeroed
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);  // not a block any more
}

// Picture-sized blocks have pages of their own: zeroed, resized in place or
// moved with their content, a zeroed growth after a shrink zero again.
TEST(GlobalMemory, PictureSizedBlocksKeepTheirContentAcrossResizes)
{
    const DWORD mb = 1u << 20;
    HGLOBAL h = GlobalAlloc(GHND, 5 * mb);
    ASSERT_NE(h, 0);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[5 * mb - 1], 0);
    std::memset(p, 9, 5 * mb);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 3 * mb, GMEM_MOVEABLE), h); // shrink: in place
    EXPECT_EQ(GlobalSize(h), 3 * mb);
    ASSERT_EQ(GlobalReAlloc(h, 5 * mb, GHND), h); // grow again within its pages
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[3 * mb - 1], 9);
    EXPECT_EQ(p[3 * mb], 0); // what lay beyond the shrink reads as zero again
    EXPECT_EQ(p[5 * mb - 1], 0);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 40 * mb, GHND), h); // grow beyond: moved with its content
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[3 * mb - 1], 9);
    EXPECT_EQ(p[3 * mb], 0);
    EXPECT_EQ(p[40 * mb - 1], 0);
    EXPECT_EQ(GlobalHandle(p), h);
    GlobalUnlock(h);
    HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 4 * mb); // not zeroed: still usable
    ASSERT_NE(plain, 0);
    std::memset(GlobalLock(plain), 1, 4 * mb);
    GlobalUnlock(plain);
    EXPECT_EQ(GlobalFree(plain), 0);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, HandlesAreLowestFreeAndLimitIsHonoured)
{
    HGLOBAL a = GlobalAlloc(GHND, 10), b = GlobalAlloc(GHND, 10);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    GlobalFree(a);
    EXPECT_EQ(GlobalAlloc(GHND, 10), a);  // the freed slot again
    EXPECT_EQ(GlobalAlloc(GHND, 0), 0);

    ts::kernel::SetGlobalMemoryLimit(1000);
    EXPECT_EQ(GlobalAlloc(GHND, 5000), 0);
    // The limit applies beyond this test, so it is put back before the test ends.
    ts::kernel::SetGlobalMemoryLimit(0);
    GlobalFree(a);
    GlobalFree(b);
}

TEST(GlobalMemory, DdeShareFlagIsReported)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 11);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DDESHARE, GMEM_DDESHARE);
    GlobalFree(h);
}

TEST(Atoms, ReferenceCountedAndCaseBlind)
{
    ATOM a = GlobalAddAtom("DDE_PRINT");
    ASSERT_GE(a, 0xC000);
    EXPECT_EQ(GlobalAddAtom("dde_print"), a);
    EXPECT_EQ(GlobalFindAtom("Dde_Print"), a);
    char name[6];
    EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 5u);  // cut to the buffer
    EXPECT_STREQ(name, "DDE_P");
    // The two adds, in different letter case, made two references; finding the atom added none. So
    // two deletes succeed and the third returns the atom itself to report failure.
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("DDE_PRINT"), a);  // one reference left
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("DDE_PRINT"), 0);
    EXPECT_EQ(GlobalDeleteAtom(a), a);
    // A "#" with a decimal number is an integer atom: its value is the number itself.
    EXPECT_EQ(GlobalAddAtom("#300"), 300);
}
