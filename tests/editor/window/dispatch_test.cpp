// The mouse and keyboard dispatch as the user drives it: which tool member
// each press, move, release and right click reaches, the rubber line with
// its direction constraint, the hand and zoom tools, the colour picker, the
// cursor-colour reports, and drags cut short by a second button or by the
// window losing activation.
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/harness/dialog_harness.h"
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;
using ts::harness::Button;

using Calls = std::vector<std::string>;

class Dispatch : public dochost::Session {
protected:
    void SetUp() override
    {
        dochost::Session::SetUp();
        // The picture fills the client area at 1:1: client and image points agree.
        doc = Open(
            "1", nullptr, [] { return dochost::MakePicture(24, 900, 800, Pattern); }, 600, 500);
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->ptOrigin.x, 0);
        ASSERT_EQ(doc->ptOrigin.y, 0);
        // The first click activates the window; it is active already.
        state->calls.clear();
    }
    POINT Screen(int x, int y) { return ts::harness::Session::ToScreen(doc->HWindow, x, y); }
    void MoveTo(int x, int y)
    {
        POINT s = Screen(x, y);
        session.MoveMouse(s.x, s.y);
    }
    void Press(int x, int y, Button b = Button::Left)
    {
        MoveTo(x, y);
        session.MouseDown(b);
    }
    // The calls recorded since the last look.
    std::vector<std::string> Taken()
    {
        auto c = state->calls;
        state->calls.clear();
        return c;
    }

    TDibWindow* doc = nullptr;
};

// Press at (20, 30), move to (25, 32), release there, click the right button:
// the members each tool reaches, in order.
TEST_F(Dispatch, EachToolReachesItsMembers)
{
    struct Case {
        int tool;
        Calls calls;
    } cases[] = {
        {TOOL_RECTSEL, {"SelectLButtonDown 20,30", "SelectArea 25,32", "SelectLButtonUP 25,32", "SelectRButtonDown"}},
        {TOOL_ELLIPSESEL,
            {"SelectLButtonDown 20,30", "SelectArea 25,32", "SelectLButtonUP 25,32", "SelectRButtonDown"}},
        {TOOL_LASSO, {"SelectLButtonDown 20,30", "LassoMouseMove 25,32", "LassoLButtonUP 25,32", "SelectRButtonDown"}},
        {TOOL_WAND, {"GrowRegion 20,30", "MakeRegion", "ToleranceDialog"}},
        {TOOL_BUCKET, {"BucketLButtonDown 20,30", "ToleranceDialog"}},
        {TOOL_GRADIENT, {"LineLButtonDown 20,30", "GradLButtonUP 25,32", "GradRButtonDown"}},
        {TOOL_LINE, {"LineLButtonDown 20,30", "LineLButtonUP 25,32", "LineRButtonDown"}},
        {TOOL_PENCIL,
            {"PencilLButtonDown 20,30", "PencilMouseMove 25,32", "SelectArea 25,32", "PencilLButtonUP 25,32"}},
        {TOOL_ERASER, {"EraseLButtonDown 20,30", "EraseMouseMove 25,32", "EraseLButtonUP 25,32", "EraseRButtonDown"}},
        {TOOL_BRUSH, {"BrushLButtonDown 20,30", "BrushMouseMove 25,32", "BrushLButtonUP 25,32", "BrushRButtonDown"}},
        {TOOL_AIRBRUSH,
            {"AirBrushLButtonDown 20,30", "AirBrushMouseMove 25,32", "AirBrushLButtonUP 25,32", "AirBrushRButtonDown"}},
        {TOOL_CLONE, {"CloneLButtonDown 20,30", "CloneMouseMove 25,32", "CloneLButtonUP 25,32", "CloneRButtonDown"}},
        {TOOL_SMUDGE,
            {"SmudgeLButtonDown 20,30", "SmudgeMouseMove 25,32", "SmudgeLButtonUP 25,32", "SmudgeRButtonDown"}},
        {TOOL_BLUR, {"BlurLButtonDown 20,30", "BlurMouseMove 25,32", "BlurLButtonUP 25,32", "BlurRButtonDown"}},
        {TOOL_TEXT, {"TextLButtonDown 20,30"}},
        {TOOL_PASTE, {"PasteLButtonDown 20,30"}},
        {TOOL_ROTATE, {"LineLButtonDown 20,30", "RotLButtonUP 25,32"}},
        {TOOL_SCALE, {"SkewLButtonDown 20,30", "SkewMouseMove 25,32", "SkewLButtonUP 25,32"}},
        {TOOL_DISTORT, {"SkewLButtonDown 20,30", "SkewMouseMove 25,32", "SkewLButtonUP 25,32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        TDibWindow::Info.iTool = c.tool;
        Press(20, 30);
        EXPECT_EQ(doc->bMarching, 0);
        MoveTo(25, 32);
        session.MouseUp();
        EXPECT_EQ(doc->bMarching, 1);
        session.MouseDown(Button::Right);
        session.MouseUp(Button::Right);
        EXPECT_EQ(Taken(), c.calls);
        EXPECT_EQ(TDibWindow::Info.bTracking, 0);
        EXPECT_EQ(GetCapture(), HWND(0));
    }
}

// A right press while the left button is down does nothing; a left press
// with the right button held does nothing, and its release is ignored.
TEST_F(Dispatch, SecondButtonDuringADragIsIgnored)
{
    TDibWindow::Info.iTool = TOOL_BRUSH;
    Press(40, 40);
    session.MouseDown(Button::Right);
    session.MouseUp(Button::Right);
    MoveTo(41, 40);
    session.MouseUp();
    EXPECT_EQ(Taken(), (Calls{"BrushLButtonDown 40,40", "BrushMouseMove 41,40", "BrushLButtonUP 41,40"}));

    Press(50, 50, Button::Right);
    session.MouseDown(Button::Left);
    EXPECT_EQ(doc->bLButton, 0);
    session.MouseUp(Button::Left);
    session.MouseUp(Button::Right);
    EXPECT_EQ(Taken(), (Calls{"BrushRButtonDown"}));
}

// The window losing activation in the middle of a drag ends the drag through
// the tool's own release: the stroke is finished, nothing stays captured,
// and the next click on the window only activates it again.
TEST_F(Dispatch, DeactivationEndsTheDragThroughTheRelease)
{
    TDibWindow* other = Open(
        "2", nullptr, [] { return dochost::MakePicture(24, 50, 50, Pattern); }, 200, 200, 650, 0);
    ASSERT_TRUE(other);
    RECT c = Client(doc);
    session.ClickClient(doc->HWindow, c.right / 2, c.bottom / 2); // activates the first again
    Taken();
    for (int tool : {TOOL_BRUSH, TOOL_LINE}) {
        SCOPED_TRACE(tool);
        TDibWindow::Info.iTool = tool;
        Press(60, 70);
        MoveTo(64, 70);
        ASSERT_EQ(TDibWindow::Info.bTracking, 1);
        InProgram([&] { SendMessage(GetParent(doc->HWindow), WM_MDIACTIVATE, other->HWindow, 0); });
        Calls calls = Taken();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), tool == TOOL_BRUSH ? "BrushLButtonUP 64,70" : "LineLButtonUP 64,70");
        EXPECT_EQ(TDibWindow::Info.bTracking, 0);
        EXPECT_EQ(doc->bLButton, 0);
        EXPECT_EQ(doc->bMarching, 1);
        EXPECT_EQ(GetCapture(), HWND(0));
        EXPECT_EQ(TDibWindow::hDC, HDC(0));
        EXPECT_EQ(doc->bEatClick, 1);
        // The rubber line was taken off the screen.
        EXPECT_EQ(At(doc, 62, 70), Pattern(62, 70));
        session.MouseUp();
        EXPECT_TRUE(Taken().empty());
        session.ClickClient(doc->HWindow, 100, 100); // eaten: only activates
        EXPECT_TRUE(Taken().empty());
    }
}

// With Shift held at the press the rubber line stays horizontal or vertical,
// whichever way the pointer moved further; an exact diagonal is horizontal.
TEST_F(Dispatch, ShiftKeepsTheLineHorizontalOrVertical)
{
    TDibWindow::Info.iTool = TOOL_LINE;
    const POINT start{100, 100};
    struct Case {
        int dx, dy;
        POINT end;
    } cases[] = {{10, 3, {110, 100}}, {3, 10, {100, 110}}, {10, 10, {110, 100}}, {-10, 4, {90, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        session.KeyDown(VK_SHIFT);
        Press(start.x, start.y);
        session.KeyUp(VK_SHIFT);
        EXPECT_EQ(TDibWindow::iDragDir, -1);
        MoveTo(start.x + c.dx, start.y + c.dy);
        EXPECT_EQ(TDibWindow::Info.ptEnd.x, c.end.x);
        EXPECT_EQ(TDibWindow::Info.ptEnd.y, c.end.y);
        // The rubber line is drawn inverted over the picture, along the kept axis only.
        POINT mid{std::int16_t((start.x + c.end.x) / 2), std::int16_t((start.y + c.end.y) / 2)};
        COLORREF p = Pattern(mid.x, mid.y);
        EXPECT_EQ(At(doc, mid.x, mid.y), RGB(255 - GetRValue(p), 255 - GetGValue(p), 255 - GetBValue(p)));
        EXPECT_EQ(At(doc, start.x + c.dx, start.y + c.dy), Pattern(start.x + c.dx, start.y + c.dy));
        RECT want;
        TDibWindow::MakeRectfromPoint(&want, start, c.end);
        EXPECT_TRUE(EqualRect(&doc->rcDrag, &want));
        session.MouseUp();
        EXPECT_EQ(At(doc, mid.x, mid.y), p);
    }
    // Without Shift the line follows the pointer.
    Press(start.x, start.y);
    EXPECT_EQ(TDibWindow::iDragDir, 0);
    MoveTo(start.x + 10, start.y + 3);
    EXPECT_EQ(TDibWindow::Info.ptEnd.x, start.x + 10);
    EXPECT_EQ(TDibWindow::Info.ptEnd.y, start.y + 3);
    session.MouseUp();
}

TEST_F(Dispatch, DirectionConstraintRule)
{
    POINT s{5, 5};
    struct Case {
        int type;
        POINT p, want;
    } cases[] = {{0, {9, 20}, {9, 20}}, {-1, {15, 8}, {15, 5}}, {-1, {8, 15}, {5, 15}}, {-1, {15, 15}, {15, 5}},
        {-1, {-5, 6}, {-5, 5}}, {-1, {5, 5}, {5, 5}}};
    for (const Case& c : cases) {
        POINT got = TDibWindow::FixDragDirction(c.type, s, c.p);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
    }
}

// The hand does nothing when the picture fits; dragged one pixel right of
// its start it scrolls one unit left on every mouse message.
TEST_F(Dispatch, HandScrollsOneUnitPerMove)
{
    TDibWindow::Info.iTool = TOOL_HAND;
    InProgram([&] { doc->Scroller->ScrollTo(10, 10); });
    Press(200, 200);
    EXPECT_EQ(TDibWindow::Info.bTracking, 1);
    // While the pointer stays right of where the picture was grabbed, every
    // message moves the view one unit.
    MoveTo(201, 200);
    EXPECT_EQ(doc->Scroller->XPos, 9);
    EXPECT_EQ(doc->Scroller->YPos, 10);
    for (int i = 1; i <= 3; ++i) {
        MoveTo(240 + i, 200);
        EXPECT_EQ(doc->Scroller->XPos, 9 - i);
    }
    EXPECT_EQ(doc->Scroller->YPos, 10);
    session.MouseUp();
    EXPECT_EQ(TDibWindow::Info.bTracking, 0);
    EXPECT_EQ(GetCapture(), HWND(0));
    // A small picture, centred on both axes: nothing to scroll.
    TDibWindow* small = Open(
        "2", nullptr, [] { return dochost::MakePicture(24, 40, 30, Pattern); }, 300, 300, 620, 0);
    ASSERT_TRUE(small && small->ptOrigin.x && small->ptOrigin.y);
    RECT c = Client(small);
    session.ClickClient(small->HWindow, c.right / 2, c.bottom / 2);
    session.ClickClient(small->HWindow, c.right / 2, c.bottom / 2);
    EXPECT_EQ(TDibWindow::Info.bTracking, 0);
}

// The zoom tool doubles with the left button and halves with the right, and
// stops at 16 and -16.
TEST_F(Dispatch, ZoomToolStepsAndStops)
{
    TDibWindow::Info.iTool = TOOL_ZOOM;
    const int up[] = {2, 4, 8, 16, 16};
    for (int want : up) {
        Press(100, 100);
        session.MouseUp();
        EXPECT_EQ(doc->iScale, want);
    }
    const int down[] = {8, 4, 2, 1, -2, -4, -8, -16, -16};
    for (int want : down) {
        Press(100, 100, Button::Right);
        session.MouseUp(Button::Right);
        EXPECT_EQ(doc->iScale, want);
    }
    EXPECT_TRUE(Taken().empty());
}

// The picker takes the pixel under the pointer as the foreground (left) or
// background (right) colour in both packings and tells the frame.
TEST_F(Dispatch, PickerOnGreyRgbAndCmykPictures)
{
    BYTE inks[4];
    struct Case {
        int bits;
        DWORD pixel; // in the picture's packing
        DWORD rgb, cmyk;
    } cases[] = {
        {8, 77, RGB(77, 77, 77), KvtRgbToCmyk(inks, 77, 77, 77)},
        {24, RGB(10, 200, 30), RGB(10, 200, 30), KvtRgbToCmyk(inks, 10, 200, 30)},
        {32, 0x40302010u, KvtCmykToRgb(0x10, 0x20, 0x30, 0x40), 0x40302010u},
    };
    TDibWindow::Info.iTool = TOOL_PICKER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TDibWindow* d = Open(
            "3", nullptr, [&] { return dochost::MakePicture(c.bits, 60, 60, [&](int, int) { return c.pixel; }); }, 300,
            300, 620, 300);
        ASSERT_TRUE(d);
        RECT cl = Client(d);
        session.ClickClient(d->HWindow, cl.right / 2, cl.bottom / 2); // activates
        int before = state->colourCommands;
        session.ClickClient(d->HWindow, cl.right / 2, cl.bottom / 2);
        DWORD packed = c.bits == 8 ? c.pixel * 0x010101u : c.pixel;
        EXPECT_EQ(d->dwForeColor, packed);
        EXPECT_EQ(TDibWindow::Info.crFore, c.rgb);
        EXPECT_EQ(TDibWindow::Info.cmykFore, c.cmyk);
        EXPECT_EQ(state->colourCommands, before + 1);
        session.ClickClient(d->HWindow, cl.right / 2, cl.bottom / 2, Button::Right);
        EXPECT_EQ(d->dwBackColor, packed);
        EXPECT_EQ(TDibWindow::Info.crBack, c.rgb);
        EXPECT_EQ(TDibWindow::Info.cmykBack, c.cmyk);
        EXPECT_EQ(state->colourCommands, before + 2);
        // Outside the picture nothing is picked.
        session.ClickClient(d->HWindow, 1, 1);
        EXPECT_EQ(state->colourCommands, before + 2);
    }
}

// Every move reports the cursor to the frame; the colour under the cursor
// only while no drag runs.
TEST_F(Dispatch, MovesReportTheCursorAndItsColour)
{
    TDibWindow::Info.iTool = TOOL_TEXT;
    int before = state->infoMessages;
    MoveTo(30, 40);
    EXPECT_EQ(TDibWindow::Info.ptCursor.x, 30);
    EXPECT_EQ(TDibWindow::Info.ptCursor.y, 40);
    EXPECT_EQ(TDibWindow::Info.crCursor, Pattern(30, 40));
    MoveTo(31, 40);
    EXPECT_EQ(state->infoMessages, before + 2);
    EXPECT_EQ(TDibWindow::Info.crCursor, Pattern(31, 40));
    TDibWindow::Info.iTool = TOOL_BRUSH;
    Press(31, 40);
    MoveTo(50, 60);
    EXPECT_EQ(TDibWindow::Info.crCursor, Pattern(31, 40));
    EXPECT_EQ(TDibWindow::Info.ptCursor.x, 50);
    session.MouseUp();
}

// The right button of the wand and the bucket edits the tolerance they share
// in KVTUTL's dialog.
TEST_F(Dispatch, ToleranceDialogEditsTheSharedValue)
{
    state->realDialogs = true;
    WORD before = TDibWindow::wMagic;
    for (int tool : {TOOL_WAND, TOOL_BUCKET}) {
        TDibWindow::Info.iTool = tool;
        Press(80, 80, Button::Right);
        session.MouseUp(Button::Right);
        HWND dialog = ts::harness::FrontDialog();
        ASSERT_NE(dialog, HWND(0));
        ASSERT_TRUE(ts::harness::FillEdit(session, dialog, 200, tool == TOOL_WAND ? "40" : "7"));
        session.Key(VK_RETURN);
        EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
        EXPECT_EQ(TDibWindow::wMagic, tool == TOOL_WAND ? 40 : 7);
    }
    TDibWindow::wMagic = before;
}

// With the lasso, a release with Alt held keeps the polygon going, further
// presses add corners, and the release of Alt closes it without reaching
// the menu.
TEST_F(Dispatch, AltPolygonOfTheLasso)
{
    TDibWindow::Info.iTool = TOOL_LASSO;
    Press(10, 10);
    session.KeyDown(VK_MENU);
    session.MouseUp();
    EXPECT_EQ(TDibWindow::Info.bTracking, 1);
    Press(40, 10);
    session.MouseUp();
    session.KeyUp(VK_MENU);
    EXPECT_EQ(Taken(),
        (Calls{"SelectLButtonDown 10,10", "LassoMouseMove 40,10", "LassoAddCorner 40,10", "LassoLButtonUP 40,10"}));
    EXPECT_EQ(TDibWindow::Info.bTracking, 0);
    EXPECT_TRUE(session.OpenMenus().empty());
}

} // namespace
