// The progress dialogs as the user sees them while a long image operation
// runs in a program that owns them: the texts and the percentage, Cancel by
// click or Esc, the owner disabled or the input held by the dialog, the
// busy cursor and what is left when it ends; and the library's module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/harness/dialog_harness.h"
#include "tests/editor/progress/waithost_state.h"

namespace {

using ts::harness::Session;
using ts::user::ControlInfo;

constexpr WORD kWaitCursor = 32514;

std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s)) << utf8;
    return s;
}

class WaitDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ASSERT_GE(session.Start("waithost"), 32);
        auto of = ts::ProcAs<WaitHostState* (*)()>(GetProcAddress(GetModuleHandle("WAITHOST"), "WAITHOSTSTATE"));
        ASSERT_TRUE(of);
        state = of();
        ts::user::WindowInfo w;
        ASSERT_TRUE(session.FindWindow("OWLWindow", w, "WaitHost"));
        main = w.hwnd;
        // The pointer rests away from where the dialogs appear.
        session.MoveMouse(500, 300);
        ASSERT_NE(session.Cursor().id, kWaitCursor);
    }

    // Lets the stopped program go on until it waits again.
    void Release()
    {
        ASSERT_TRUE(state->holding);
        state->holding = false;
        session.Run();
    }

    // The progress dialog in front, with its caption checked.
    HWND Dialog()
    {
        HWND d = ts::harness::FrontDialog();
        if (!d) return 0;
        char caption[32] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), Sjis("処理中"));
        return d;
    }
    std::string Item(HWND d, int id)
    {
        ControlInfo c;
        return ts::harness::ReadDialogItem(d, id, c) ? c.text : std::string("(none)");
    }
    // Pixels of the text colour in control `id`: it has been drawn.
    int Inked(HWND d, int id)
    {
        ControlInfo c;
        if (!ts::harness::ReadDialogItem(d, id, c)) return 0;
        int n = 0;
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x) n += session.Pixel(x, y) == RGB(0, 0, 0);
        return n;
    }
    bool Has(HWND d, int id)
    {
        ControlInfo c;
        return ts::harness::ReadDialogItem(d, id, c);
    }
    // Nothing of the operation is left: no dialog, the owner enabled, no
    // capture, the old cursor, every block freed.
    void ExpectNothingLeft()
    {
        EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
        EXPECT_EQ(state->ownerEnabled, 1);
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(state->captureAfter, HWND(0));
        EXPECT_EQ(state->blocksAfter, state->blocksBefore);
        EXPECT_NE(session.Cursor().id, kWaitCursor);
    }

    Session session;
    WaitHostState* state = nullptr;
    HWND main = 0;
};

TEST_F(WaitDialogs, TheLinkedLibraryIsTheModuleDIBDAndLoadsByNameAsTheSameModule)
{
    EXPECT_GE(state->library, 32);
    EXPECT_TRUE(state->sameModule);
    EXPECT_EQ(std::string(state->moduleName), "DIBD");
    EXPECT_EQ(state->moduleInstance, state->library);
    EXPECT_EQ(state->moduleStatus, 0);
    // The library's module object does not take the program's place.
    EXPECT_TRUE(state->appIsTaskModule);
    // Its start made the four frame brushes and cursors from its resources.
    EXPECT_EQ(state->brushes, 4);
    EXPECT_EQ(state->cursors, 4);
    EXPECT_EQ(state->devDepth, 24);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(state->patternWidth[i], 8);
        EXPECT_EQ(state->patternHeight[i], 8);
        // Each phase differs from the next, the last from the first.
        EXPECT_NE(std::memcmp(state->patternBits[i], state->patternBits[(i + 1) % 4], 64), 0);
    }
}

TEST_F(WaitDialogs, ACancellableConversionShowsItsProgressAndRunsToTheEnd)
{
    state->height = 100;  // one row is one per cent
    state->pauses = 2;
    session.Key(VK_F2);
    ASSERT_EQ(state->paused, 1);
    HWND d = Dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(Item(d, 102), Sjis("ｸﾞﾚｲｽｹｰﾙ"));
    EXPECT_EQ(Item(d, 2), Sjis("取消(&C)"));
    EXPECT_EQ(Item(d, 0xFFFF), Sjis("％"));
    const int first = std::stoi(Item(d, 101));
    EXPECT_LT(first, 100);
    // The owner takes no input while the operation runs; the cursor is busy.
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(session.Cursor().id, kWaitCursor);
    session.Click(300, 350);
    Release();
    EXPECT_EQ(state->clicks, 0);
    ASSERT_EQ(state->paused, 2);
    EXPECT_GT(std::stoi(Item(d, 101)), first);
    // No more stops: the conversion runs to its end.
    Release();
    EXPECT_EQ(state->result, 1);
    ExpectNothingLeft();
}

TEST_F(WaitDialogs, CancelByClickOrEscStopsTheConversionAndLeavesNothing)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "click");
        state->height = 2000;
        state->pauses = 100;
        const int runs = state->runs;
        session.Key(VK_F2);
        HWND d = Dialog();
        ASSERT_TRUE(d);
        const int percent = std::stoi(Item(d, 101));
        if (byKey) {
            session.Key(VK_ESCAPE);
        } else {
            ASSERT_TRUE(ts::harness::ClickItem(session, d, IDCANCEL));
        }
        EXPECT_TRUE(IsWindow(d));  // only once the program goes on
        Release();
        // The operation ended at the cancel, at the next row.
        EXPECT_EQ(state->runs, runs + 1);
        EXPECT_EQ(state->result, 0);
        EXPECT_FALSE(state->holding);
        EXPECT_EQ(state->paused, 1);
        EXPECT_LT(percent, 10);
        EXPECT_FALSE(IsWindow(d));
        ExpectNothingLeft();
    }
}

TEST_F(WaitDialogs, TheFormsWithoutCancelShowTheirTextsAndHoldTheInput)
{
    struct Case {
        int key;
        const char* percent;  // after the first row or step; null for a notice
    } cases[] = {
        {VK_F3, "25"},  // one row of four
        {VK_F4, "25"},  // 1000 of 4000 bytes
        {VK_F5, nullptr},
    };
    const std::string text = Sjis("ﾌｧｲﾙ書込");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::strcpy(state->text, text.c_str());
        state->height = 4;
        state->pauses = 1;
        state->clicks = 0;
        session.Key(c.key);
        ASSERT_EQ(state->paused, 1);
        HWND d = Dialog();
        ASSERT_TRUE(d);
        EXPECT_FALSE(Has(d, IDCANCEL));
        if (c.percent) {
            EXPECT_EQ(Item(d, 101), c.percent);
            EXPECT_EQ(Item(d, 102), text);
        } else {
            EXPECT_EQ(Item(d, 101), text);
            EXPECT_FALSE(Has(d, 102));
        }
        // The text is on the screen.
        EXPECT_GT(Inked(d, 101), 0);
        // The dialog holds the mouse: a press on the owner never reaches it.
        EXPECT_EQ(GetCapture(), d);
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(session.Cursor().id, kWaitCursor);
        session.ClickClient(main, 300, 300);
        Release();
        EXPECT_EQ(state->result, 1);
        EXPECT_EQ(state->clicks, 0);
        ExpectNothingLeft();
        // Afterwards the owner takes presses again.
        session.ClickClient(main, 300, 300);
        EXPECT_EQ(state->clicks, 1);
    }
}

} // namespace
