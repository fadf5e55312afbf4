// The busy cursor without an owner window, and the progress percentage.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/TDib.h"
#include "editor/core/busy_cursor.h"
#include "editor/core/progress_count.h"

namespace {

// Checks the percentage arithmetic of ProgressCount and the cursor calls TDib makes during a long
// operation. Stubs replace the real cursor and window functions: Show logs handles in gShown and
// keeps the current one in gCurrent. InitCursor puts up the busy cursor, MySetCursor is called as
// work goes on, and ResetCursor brings back the cursor that InitCursor saved.
std::vector<HCURSOR> gShown;
HCURSOR gCurrent = 5;
bool gWindowAlive = false;

HCURSOR LoadBusy() { return 40; }
// Returns the cursor it replaces; that is how hOldCursor comes to hold 5.
HCURSOR Show(HCURSOR c)
{
    gShown.push_back(c);
    HCURSOR old = gCurrent;
    gCurrent = c;
    return old;
}
BOOL IsWindowStub(HWND) { return gWindowAlive; }

class Progress : public testing::Test {
protected:
    void SetUp() override
    {
        gShown.clear();
        gCurrent = 5;
        ts::dib::SetProgressHooks({&LoadBusy, &Show, &IsWindowStub});
    }
    void TearDown() override
    {
        ts::dib::SetProgressHooks({});
        // hParent is static, so a value left here would reach the next test.
        TDib::hParent = 0;
    }
};

} // namespace

TEST(ProgressCount, PercentOfTheTotal)
{
    // A step of 0 counts as one: three of them out of 300 give 1 percent. Fractions are dropped
    // (83.3 gives 83) and 25 of 10 stops at 100.
    struct Case {
        DWORD total;
        std::vector<DWORD> steps;
        DWORD percent;
    } cases[] = {
        {300, {0, 0, 0}, 1},
        {65536, {32768}, 50},
        {60000000, {50000000}, 83},  // count x 100 passes 32 bits
        {0, {0, 5}, 0},              // nothing to count
        {10, {25}, 100},
        {4000000000u, {3999999999u}, 99},
    };
    for (const Case& c : cases) {
        ts::dib::ProgressCount p{c.total};
        DWORD shown = 0;
        for (DWORD n : c.steps) shown = p.advance(n);
        EXPECT_EQ(shown, c.percent) << c.total;
    }
}

TEST_F(Progress, WithoutAnOwnerOnlyTheBusyCursorShowsAndNothingCancels)
{
    TDib d;
    TDib::hParent = 0;
    d.InitCursor(const_cast<char*>("x"), 3, 1);
    EXPECT_EQ(TDib::hCur[0], 40);
    EXPECT_EQ(gCurrent, 40);
    EXPECT_EQ(d.hOldCursor, 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.MySetCursor(), 1);
    EXPECT_EQ(d.WaitDlg, nullptr);
    d.ResetCursor();
    EXPECT_EQ(gCurrent, 5);  // restored
    // The byte-counted display does nothing at all without an owner.
    gShown.clear();
    d.OpenWaitDlg(const_cast<char*>("x"), 100);
    d.SetWaitDlg(50);
    d.CloseWaitDlg();
    EXPECT_TRUE(gShown.empty());
}

TEST_F(Progress, AnOwnerThatHasGoneSwitchesTheDisplayOffForGood)
{
    TDib d;
    TDib::hParent = 33;
    gWindowAlive = false;
    d.InitCursor(const_cast<char*>("x"), 3, 0);
    // InitCursor clears the static owner itself once the window check fails, so later calls take
    // the path without an owner.
    EXPECT_EQ(TDib::hParent, 0);
    EXPECT_EQ(d.MySetCursor(), 1);
    d.ResetCursor();
    EXPECT_EQ(gCurrent, 5);
}

TEST_F(Progress, ConversionsShowTheBusyCursorAndRestoreIt)
{
    TDib d(1, 8, 4);
    ASSERT_EQ(d.AdjustToFullcolor(), 1);
    // One busy cursor at the start, one per row, the old one at the end.
    std::vector<HCURSOR> expect = {40, 40, 40, 40, 40, 5};
    EXPECT_EQ(gShown, expect);
    d.Clear();
}
