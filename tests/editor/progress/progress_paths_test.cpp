// The progress members' dialog paths over a scripted window system: which
// dialog opens, when the owner is disabled and enabled again, when the
// capture is taken and released, and what a nested start, a cancel, a
// dialog that cannot be made and an owner taken away mid-way leave behind.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/TDib.h"
#include "editor/core/busy_cursor.h"

namespace {

using ts::dib::WaitKind;

struct Screen {
    std::string log;
    bool ownerEnabled = true;
    HWND capture = 0;
    HWND dialog = 0;      // the open dialog's window, 0 when none
    bool makeFails = false;
    int cancelAtPump = 0;  // the pump that sees the user cancel (0: never)
    int pumps = 0;
    HCURSOR cursor = 5;
} g;

HCURSOR LoadBusy() { return 40; }
HCURSOR Show(HCURSOR c)
{
    HCURSOR old = g.cursor;
    g.cursor = c;
    return old;
}
BOOL IsWin(HWND h) { return h == 77 || (h && h == g.dialog); }
HWND Open(WaitKind kind, char*, DWORD total, TWaitDlg** counter)
{
    *counter = nullptr;
    const char* names[] = {"counted", "cancellable", "text"};
    g.log += std::string("open ") + names[int(kind)] + " " + std::to_string(total) + ";";
    if (g.makeFails) return 0;
    g.dialog = 90;
    return g.dialog;
}
BOOL Alive(HWND h) { return h && h == g.dialog; }
void Advance(HWND, DWORD n) { g.log += "advance " + std::to_string(n) + ";"; }
void Close(HWND h)
{
    g.log += "close;";
    if (h == g.dialog) g.dialog = 0;
}
void Pump(HWND)
{
    if (++g.pumps == g.cancelAtPump) {
        g.log += "cancel;";
        g.dialog = 0;
    }
}
BOOL Enable(HWND, BOOL on)
{
    g.ownerEnabled = on;
    g.log += on ? "enable;" : "disable;";
    return TRUE;
}
HWND Capture(HWND h)
{
    g.capture = h;
    return 0;
}
void Release() { g.capture = 0; }

class ProgressPaths : public testing::Test {
protected:
    void SetUp() override
    {
        g = Screen{};
        ts::dib::ProgressHooks h;
        h.loadBusyCursor = &LoadBusy;
        h.setCursor = &Show;
        h.isWindow = &IsWin;
        h.openDialog = &Open;
        h.dialogAlive = &Alive;
        h.advanceDialog = &Advance;
        h.closeDialog = &Close;
        h.pumpMessages = &Pump;
        h.enableWindow = &Enable;
        h.setCapture = &Capture;
        h.releaseCapture = &Release;
        ts::dib::SetProgressHooks(h);
        TDib::hParent = 77;
    }
    void TearDown() override
    {
        ts::dib::SetProgressHooks({});
        TDib::hParent = 0;
    }
    // Nothing is left of the display: no dialog, owner enabled, no capture,
    // the cursor from before.
    void ExpectNothingLeft(const TDib& d)
    {
        EXPECT_EQ(g.dialog, HWND(0));
        EXPECT_EQ(d.hWaitDlg, HWND(0));
        EXPECT_TRUE(g.ownerEnabled);
        EXPECT_EQ(g.capture, HWND(0));
        EXPECT_EQ(g.cursor, HCURSOR(5));
    }
    char text[4] = "op";
};

TEST_F(ProgressPaths, EachFormOpensItsDialogAndEndsClean)
{
    struct Case {
        const char* name;
        bool rows;        // InitCursor, else OpenWaitDlg
        int cancelable;
        DWORD total;
        const char* log;  // two steps and the end
        bool capture;     // while open
    } cases[] = {
        {"rows", true, 0, 3, "open counted 3;advance 0;advance 0;close;", true},
        {"cancellable rows", true, 1, 3, "disable;open cancellable 3;advance 0;advance 0;enable;close;", false},
        {"bytes", false, 0, 4000, "open counted 4000;advance 1000;advance 1000;close;", true},
        {"notice", false, 0, 0, "open text 0;advance 1000;advance 1000;close;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g = Screen{};
        TDib d;
        if (c.rows) d.InitCursor(text, c.total, c.cancelable);
        else d.OpenWaitDlg(text, c.total);
        EXPECT_EQ(g.capture, c.capture ? g.dialog : HWND(0));
        EXPECT_EQ(g.ownerEnabled, c.cancelable == 0);
        EXPECT_EQ(g.cursor, HCURSOR(40));
        for (int i = 0; i < 2; ++i) {
            if (c.rows) EXPECT_EQ(d.MySetCursor(), 1);
            else d.SetWaitDlg(1000);
        }
        if (c.rows) d.ResetCursor();
        else d.CloseWaitDlg();
        EXPECT_EQ(g.log, c.log);
        ExpectNothingLeft(d);
    }
}

TEST_F(ProgressPaths, ACancelStopsAtTheNextRowAndTheEndClosesNothingMore)
{
    TDib d;
    g.cancelAtPump = 2;
    d.InitCursor(text, 10, 1);
    EXPECT_EQ(d.MySetCursor(), 1);
    EXPECT_EQ(d.MySetCursor(), 0);
    EXPECT_TRUE(g.ownerEnabled);  // at once, before the operation ends
    d.ResetCursor();
    EXPECT_EQ(g.log, "disable;open cancellable 10;advance 0;cancel;enable;");
    ExpectNothingLeft(d);
}

TEST_F(ProgressPaths, ANestedStartKeepsTheOuterDialogCursorAndCancel)
{
    TDib d;
    g.cancelAtPump = 3;
    d.InitCursor(text, 10, 1);
    EXPECT_EQ(d.MySetCursor(), 1);
    // An operation that calls another on the same object.
    d.InitCursor(text, 5, 0);
    EXPECT_EQ(d.MySetCursor(), 1);
    d.ResetCursor();
    d.OpenWaitDlg(text, 100);
    d.CloseWaitDlg();
    EXPECT_EQ(g.dialog, HWND(90));
    EXPECT_FALSE(g.ownerEnabled);
    EXPECT_EQ(g.cursor, HCURSOR(40));
    // The outer operation can still be cancelled and ends clean.
    EXPECT_EQ(d.MySetCursor(), 0);
    d.ResetCursor();
    EXPECT_EQ(g.log, "disable;open cancellable 10;advance 0;advance 0;cancel;enable;");
    ExpectNothingLeft(d);
}

TEST_F(ProgressPaths, ADialogThatCannotBeMadeLeavesTheBusyCursorAlone)
{
    for (int cancelable : {0, 1}) {
        SCOPED_TRACE(cancelable);
        g = Screen{};
        g.makeFails = true;
        TDib d;
        d.InitCursor(text, 3, cancelable);
        EXPECT_TRUE(g.ownerEnabled);  // not left disabled for a dialog that never came
        EXPECT_EQ(g.capture, HWND(0));
        EXPECT_EQ(g.cursor, HCURSOR(40));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.MySetCursor(), 1);
        d.ResetCursor();
        ExpectNothingLeft(d);
    }
}

TEST_F(ProgressPaths, TheDialogClosesEvenWhenTheOwnerIsTakenAwayMidWay)
{
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows);
        g = Screen{};
        TDib::hParent = 77;
        TDib d;
        if (rows) d.InitCursor(text, 3, 0);
        else d.OpenWaitDlg(text, 3);
        // The editor switches progress dialogs off around some work.
        TDib::hParent = 0;
        if (rows) {
            EXPECT_EQ(d.MySetCursor(), 1);
            d.ResetCursor();
        } else {
            d.CloseWaitDlg();
        }
        ExpectNothingLeft(d);
    }
}

} // namespace
