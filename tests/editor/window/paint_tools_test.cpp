// The painting and retouch tools driven with the mouse through the document
// window's dispatch, pixel for pixel: the stroke engine's spacing, stamp
// limit, clipping at the picture's corner, selection weighting and Ctrl
// restore; strokes as one undo step; the pencil, line, bucket, fill and
// gradient hand-over; blur, smudge and clone; every brush tool on grey, RGB
// and CMYK pictures, on 24-bit and 8-bit screens, showing each painted
// pixel as a full refresh would.
#include <functional>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/stamp_core.h"
#include "platform/harness/dialog_harness.h"
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;
using ts::kvtutl::TipSettings;

constexpr DWORD kWhite = 0xFFFFFF;

// The tip statics the tests give their own tips.
HGLOBAL* TipOf(int tool)
{
    switch (tool) {
    case TOOL_BRUSH: return &TDibWindow::hPaintBrush;
    case TOOL_AIRBRUSH: return &TDibWindow::hAirBrush;
    case TOOL_ERASER: return &TDibWindow::hErase;
    case TOOL_BLUR: return &TDibWindow::hBlur;
    case TOOL_SMUDGE: return &TDibWindow::hSmudge;
    default: return &TDibWindow::hClone;
    }
}

// A hard tip of `size` pixels at full strength (pressure setting 0).
TipSettings Hard(int size, int spacing = 0, int maxStamps = 0)
{
    TipSettings s;
    s.size = size, s.spacing = spacing, s.maxStamps = maxStamps;
    return s;
}

class Painting : public dochost::Session {
protected:
    explicit Painting(int depth = 24) : dochost::Session(depth) {}

    void SetUp() override
    {
        dochost::Session::SetUp();
        state->plainWindows = true;
        InProgram([] {
            for (int tool : {TOOL_BRUSH, TOOL_AIRBRUSH, TOOL_ERASER, TOOL_BLUR, TOOL_SMUDGE, TOOL_CLONE})
                KvtFreeTip(TipOf(tool));
        });
        TDibWindow::lopnPen.lopnWidth.x = 1;
        TDibWindow::BlendType = 0;
        TDibWindow::wMagic = 1615;
    }
    void TearDown() override
    {
        InProgram([] {
            for (int tool : {TOOL_BRUSH, TOOL_AIRBRUSH, TOOL_ERASER, TOOL_BLUR, TOOL_SMUDGE, TOOL_CLONE})
                KvtFreeTip(TipOf(tool));
        });
    }

    // A document of `bits` at 1:1 and the tool in hand.
    void OpenPicture(int bits, int w, int h, std::function<DWORD(int, int)> colour, int tool)
    {
        doc = Open("1", nullptr, [&] { return dochost::MakePicture(bits, w, h, colour); });
        ASSERT_TRUE(doc);
        TDibWindow::Info.iTool = tool;
    }
    void GiveTip(int tool, const TipSettings& s)
    {
        InProgram([&] {
            KvtFreeTip(TipOf(tool));
            *TipOf(tool) = ts::kvtutl::MakeTip(s);
        });
    }

    POINT Screen(int x, int y)
    {
        POINT c{std::int16_t(x), std::int16_t(y)};
        doc->MyLPtoDP(&c, 1);
        return ts::harness::Session::ToScreen(doc->HWindow, c.x, c.y);
    }
    void MoveTo(int x, int y)
    {
        POINT s = Screen(x, y);
        session.MoveMouse(s.x, s.y);
    }
    // Press at the first point, move through the others, release at the last.
    void Stroke(std::initializer_list<POINT> points, bool release = true)
    {
        auto it = points.begin();
        MoveTo(it->x, it->y);
        session.MouseDown();
        for (++it; it != points.end(); ++it) MoveTo(it->x, it->y);
        if (release) session.MouseUp();
    }
    DWORD Px(int x, int y) { return doc->Dib->GetPixel(POINT{std::int16_t(x), std::int16_t(y)}); }
    COLORREF ScreenAt(int x, int y)
    {
        POINT s = Screen(x, y);
        return session.Pixel(s.x, s.y);
    }
    std::vector<DWORD> Pixels()
    {
        std::vector<DWORD> v;
        for (int y = 0; y < doc->wHeight; ++y)
            for (int x = 0; x < doc->wWidth; ++x) v.push_back(Px(x, y));
        return v;
    }

    TDibWindow* doc = nullptr;
};

DWORD White(int, int) { return kWhite; }
DWORD Grey(int x, int y) { return DWORD((x * 9 + y * 5) & 0xFF); }

TEST_F(Painting, SpacingAddsTheDistanceFromTheLastStampOnEveryMove)
{
    OpenPicture(24, 40, 30, White, TOOL_BRUSH);
    GiveTip(TOOL_BRUSH, Hard(1, 10));
    MoveTo(10, 10);
    session.MouseDown();
    EXPECT_EQ(TDibWindow::Info.bTracking, 1);
    // The first move stamps; then 1 + 2 + 3 + 4 = 10 pixels of travel.
    struct Step {
        int x, distance;
        bool stamped;
    } steps[] = {{11, 0, true}, {12, 1, false}, {13, 3, false}, {14, 6, false}, {15, 0, true}, {16, 1, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        MoveTo(s.x, 10);
        EXPECT_EQ(TDibWindow::BrushParam.iDistance, s.distance);
        EXPECT_EQ(Px(s.x, 10), s.stamped ? 0u : kWhite);
    }
    // A resting pointer lays nothing more with spacing.
    session.Advance(50);
    EXPECT_EQ(Px(16, 10), kWhite);
    session.MouseUp();
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_PAINT);
    EXPECT_EQ(doc->iModified, 2);
}

TEST_F(Painting, AStrokeLaysNoMoreThanItsStampLimit)
{
    OpenPicture(24, 40, 30, White, TOOL_BRUSH);
    GiveTip(TOOL_BRUSH, Hard(1, 0, 5));
    Stroke({{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10}}, false);
    session.Advance(100);
    session.MouseUp();
    for (int x = 10; x <= 17; ++x) EXPECT_EQ(Px(x, 10), x >= 11 && x <= 15 ? 0u : kWhite) << x;
}

TEST_F(Painting, TimerTicksBuildPaintWhileThePointerRests)
{
    OpenPicture(
        8, 20, 20, [](int, int) { return 255u; }, TOOL_AIRBRUSH);
    TipSettings s = Hard(1);
    s.pressure = 50;
    GiveTip(TOOL_AIRBRUSH, s);
    Stroke({{5, 5}}, false);
    DWORD before = Px(5, 5);
    session.Advance(200);
    DWORD after = Px(5, 5);
    session.MouseUp();
    EXPECT_EQ(before, 255u * 0x010101);
    EXPECT_LT(after & 0xFF, 255u);
}

// A soft tip stamped at the corners paints only its part inside the picture,
// each pixel with the coverage of its own tip position.
TEST_F(Painting, ATipAtTheCornerPaintsOnlyItsInsidePart)
{
    OpenPicture(
        8, 12, 10, [](int, int) { return 200u; }, TOOL_BRUSH);
    TipSettings s = Hard(7);
    s.softness = 100;
    GiveTip(TOOL_BRUSH, s);
    ts::kvtutl::TipShape shape = ts::kvtutl::ShapeOf(s);
    TDibWindow::Info.crFore = 0;
    InProgram([&] { doc->TakeColors(); });
    for (POINT at : {POINT{0, 0}, POINT{11, 9}}) {
        SCOPED_TRACE(at.x);
        Stroke({at, at});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                int tx = x - at.x, ty = y - at.y;
                DWORD want = 200;
                if (tx >= shape.left && tx < shape.right && ty >= shape.top && ty < shape.bottom) {
                    int w = shape.right - shape.left;
                    BYTE c = shape.coverage[size_t(ty - shape.top) * size_t(w) + size_t(tx - shape.left)];
                    if (c) want = KvtBlendPixel(200, 0, 255, c, 1);
                }
                ASSERT_EQ(Px(x, y) & 0xFF, want) << x << "," << y;
            }
        InProgram([&] { doc->DoUndo(); });
    }
}

// With a feathered selection the paint is weighted by the mask value.
TEST_F(Painting, TheSelectionWeightsThePaint)
{
    OpenPicture(
        8, 20, 12, [](int, int) { return 255u; }, TOOL_BRUSH);
    GiveTip(TOOL_BRUSH, Hard(9));
    InProgram([&] {
        BYTE* row = nullptr;
        for (int y = 0; y < 12; ++y) {
            row = doc->MaskDib->GetLinePointer(DWORD(y));
            for (int x = 0; x < 20; ++x) row[x] = BYTE(x < 6 ? 0 : x < 11 ? (x - 5) * 50 : 255);
            GlobalUnlock(doc->MaskDib->hDib);
        }
        doc->rcMask = RECT{6, 0, 20, 12};
    });
    Stroke({{8, 6}, {8, 6}});
    for (int x = 3; x <= 12; ++x) {
        DWORD sel = x < 6 ? 0 : x < 11 ? DWORD(x - 5) * 50 : 255;
        EXPECT_EQ(Px(x, 6) & 0xFF, sel ? KvtBlendPixel(255, 0, 255, BYTE(sel), 1) : 255u) << x;
    }
}

TEST_F(Painting, CtrlBringsBackThePixelsFromBeforeTheFirstStroke)
{
    OpenPicture(24, 30, 20, Pattern, TOOL_BRUSH);
    GiveTip(TOOL_BRUSH, Hard(5));
    Stroke({{10, 10}, {10, 10}, {14, 10}});
    EXPECT_EQ(Px(12, 10), 0u);
    // A second stroke with Ctrl held lays the snapshot back under the tip.
    session.KeyDown(VK_CONTROL);
    Stroke({{10, 10}, {10, 10}, {12, 10}, {14, 10}});
    session.KeyUp(VK_CONTROL);
    for (int x = 8; x <= 16; ++x) EXPECT_EQ(Px(x, 10), Pattern(x, 10)) << x;
    // On the timer's ticks Ctrl is read from the keyboard.
    Stroke({{20, 5}, {20, 5}});
    EXPECT_EQ(Px(20, 5), 0u);
    Stroke({{20, 5}}, false);
    session.KeyDown(VK_CONTROL);
    session.Advance(30);
    session.KeyUp(VK_CONTROL);
    session.MouseUp();
    EXPECT_EQ(Px(20, 5), Pattern(20, 5));
}

TEST_F(Painting, TwoStrokesThenUndoGiveTheOriginal)
{
    OpenPicture(24, 30, 20, Pattern, TOOL_BRUSH);
    GiveTip(TOOL_BRUSH, Hard(3));
    std::vector<DWORD> original = Pixels();
    Stroke({{5, 5}, {5, 5}, {9, 5}});
    TDibWindow::Info.iTool = TOOL_PENCIL;
    Stroke({{20, 15}, {22, 15}});
    EXPECT_NE(Pixels(), original);
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_PAINT);
    InProgram([&] { doc->DoUndo(); });
    EXPECT_EQ(Pixels(), original);
    EXPECT_EQ(ScreenAt(5, 5), Pattern(5, 5));
    InProgram([&] { doc->DoRedo(); });
    EXPECT_EQ(Px(5, 5), 0u);
    EXPECT_EQ(Px(22, 15), 0u);
    // After an undo the next stroke is a step of its own.
    InProgram([&] { doc->DoUndo(); });
    Stroke({{25, 5}, {26, 5}});
    InProgram([&] { doc->DoUndo(); });
    EXPECT_EQ(Pixels(), original);
}

TEST_F(Painting, AStrokeStartsOnlyInsideThePicture)
{
    OpenPicture(24, 30, 20, White, TOOL_BRUSH);
    GiveTip(TOOL_BRUSH, Hard(3));
    Stroke({{40, 10}, {20, 10}});
    EXPECT_EQ(Px(20, 10), kWhite);
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
    TDibWindow::Info.iTool = TOOL_PENCIL;
    Stroke({{-3, 5}, {5, 5}});
    EXPECT_EQ(Px(5, 5), kWhite);
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
}

// The window repainted in the middle of a stroke (scrolled, uncovered)
// shows the picture with the stroke so far.
TEST_F(Painting, ARepaintDuringAStrokeShowsThePicture)
{
    for (int tool : {int(TOOL_BRUSH), int(TOOL_PENCIL)}) {
        SCOPED_TRACE(tool);
        OpenPicture(24, 40, 30, Pattern, tool);
        GiveTip(TOOL_BRUSH, Hard(3));
        Stroke({{10, 10}, {10, 10}, {12, 12}}, false);
        InProgram([&] {
            InvalidateRect(doc->HWindow, nullptr, TRUE);
            UpdateWindow(doc->HWindow);
        });
        EXPECT_EQ(ScreenAt(12, 12), 0u);
        EXPECT_EQ(ScreenAt(30, 20), Pattern(30, 20));
        session.MouseUp();
        EXPECT_EQ(ScreenAt(30, 20), Pattern(30, 20));
    }
}

TEST_F(Painting, PencilSetsEachNewPixelAndShiftKeepsItsAxis)
{
    OpenPicture(24, 30, 20, White, TOOL_PENCIL);
    TDibWindow::Info.crFore = RGB(10, 20, 30);
    InProgram([&] { doc->TakeColors(); });
    session.KeyDown(VK_SHIFT);
    Stroke({{5, 5}, {8, 6}, {12, 7}});
    session.KeyUp(VK_SHIFT);
    for (int x : {5, 8, 12}) EXPECT_EQ(Px(x, 5), RGB(10, 20, 30)) << x;
    EXPECT_EQ(Px(8, 6), kWhite);
    EXPECT_EQ(ScreenAt(8, 5), RGB(10, 20, 30));
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_PAINT);
}

TEST_F(Painting, LineWidthDialogAnswerIsClamped)
{
    struct Case {
        const char* text;
        int width;
    } cases[] = {{"0", 1}, {"25", 10}, {"5", 5}, {"10", 10}, {"-3", 1}, {"", 1}, {"abc", 1}};
    for (const Case& c : cases) EXPECT_EQ(TDibWindow::LineWidthOf(c.text), c.width) << c.text;
}

// A width-10 line along the picture's edge: the rectangle it touches is cut
// to the picture and pasted back as one undoable step.
TEST_F(Painting, AWideLineAtTheEdgeIsOneStep)
{
    OpenPicture(24, 40, 30, Pattern, TOOL_LINE);
    TDibWindow::lopnPen.lopnWidth.x = 10;
    std::vector<DWORD> original = Pixels();
    Stroke({{0, 2}, {10, 2}, {30, 2}});
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_FILTER);
    EXPECT_EQ(doc->iModified, 2);
    EXPECT_EQ(Px(0, 0), 0u);
    EXPECT_EQ(Px(15, 6), 0u);
    EXPECT_EQ(Px(15, 8), Pattern(15, 8));
    EXPECT_EQ(Px(39, 2), Pattern(39, 2));
    EXPECT_EQ(ScreenAt(15, 6), 0u);
    InProgram([&] { doc->DoUndo(); });
    EXPECT_EQ(Pixels(), original);
}

// With a selection the line is drawn only where the mask allows.
TEST_F(Painting, ALineKeepsToTheSelection)
{
    OpenPicture(24, 40, 20, White, TOOL_LINE);
    InProgram([&] {
        for (int y = 0; y < 20; ++y) {
            BYTE* row = doc->MaskDib->GetLinePointer(DWORD(y));
            for (int x = 0; x < 40; ++x) row[x] = BYTE(x < 20 ? 255 : 0);
            GlobalUnlock(doc->MaskDib->hDib);
        }
        doc->rcMask = doc->rcRgn = RECT{0, 0, 20, 20};
    });
    Stroke({{5, 10}, {20, 10}, {35, 10}});
    EXPECT_EQ(Px(10, 10), 0u);
    EXPECT_EQ(Px(19, 10), 0u);
    EXPECT_EQ(Px(20, 10), kWhite);
    EXPECT_EQ(Px(30, 10), kWhite);
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_FILTER);
}

TEST_F(Painting, BucketFillsTheSimilarColoursAroundThePoint)
{
    auto halves = [](int x, int) { return x < 10 ? RGB(200, 0, 0) : RGB(0, 0, 200); };
    OpenPicture(24, 20, 10, halves, TOOL_BUCKET);
    TDibWindow::Info.crFore = RGB(1, 2, 3);
    InProgram([&] { doc->TakeColors(); });
    TDibWindow::wMagic = 10;
    Stroke({{3, 3}});
    EXPECT_EQ(Px(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(Px(9, 9), RGB(1, 2, 3));
    EXPECT_EQ(Px(10, 0), RGB(0, 0, 200));
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_FILTER);
    EXPECT_EQ(ScreenAt(5, 5), RGB(1, 2, 3));
    InProgram([&] { doc->DoUndo(); });
    EXPECT_EQ(Px(0, 0), RGB(200, 0, 0));

    // With a selection only the selected part of the region is filled, by
    // the mask's weight.
    InProgram([&] {
        doc->FixChange();
        for (int y = 0; y < 10; ++y) {
            BYTE* row = doc->MaskDib->GetLinePointer(DWORD(y));
            for (int x = 0; x < 20; ++x) row[x] = BYTE(x >= 4 && x < 14 && y >= 2 && y < 8 ? (x == 4 ? 128 : 255) : 0);
            GlobalUnlock(doc->MaskDib->hDib);
        }
        doc->rcMask = doc->rcRgn = RECT{4, 2, 14, 8};
    });
    Stroke({{6, 5}});
    EXPECT_EQ(Px(6, 5), RGB(1, 2, 3));
    EXPECT_EQ(Px(3, 5), RGB(200, 0, 0));
    EXPECT_EQ(Px(6, 1), RGB(200, 0, 0));
    EXPECT_EQ(Px(12, 5), RGB(0, 0, 200));
    // Half selected: (128 x new + 127 x old) / 255 per byte.
    EXPECT_EQ(Px(4, 5), RGB(100, 1, 1));
    // A press outside the selection's box fills nothing.
    Stroke({{1, 1}});
    EXPECT_EQ(Px(1, 1), RGB(200, 0, 0));
}

TEST_F(Painting, FillCommandFillsTheSelectionOrThePicture)
{
    OpenPicture(8, 10, 8, Grey, TOOL_RECTSEL);
    TDibWindow::Info.crFore = RGB(90, 90, 90);
    InProgram([&] {
        doc->TakeColors();
        for (int y = 0; y < 8; ++y) {
            BYTE* row = doc->MaskDib->GetLinePointer(DWORD(y));
            for (int x = 0; x < 10; ++x) row[x] = BYTE(x >= 2 && x < 5 && y >= 2 && y < 5 ? 255 : 0);
            GlobalUnlock(doc->MaskDib->hDib);
        }
        // The selection's box reaches past the picture after a move.
        doc->rcMask = RECT{2, 2, 5, 5};
        doc->rcRgn = RECT{2, 2, 15, 12};
    });
    SendMessage(doc->HWindow, WM_COMMAND, 610, 0);
    session.Run();
    EXPECT_EQ(Px(3, 3), 90u * 0x010101);
    EXPECT_EQ(Px(6, 6), Grey(6, 6) * 0x010101);
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_FILTER);
    InProgram([&] {
        doc->FixChange();
        doc->rcMask = doc->rcRgn = RECT{};
    });
    SendMessage(doc->HWindow, WM_COMMAND, 610, 0);
    session.Run();
    EXPECT_EQ(Px(0, 0), 90u * 0x010101);
    EXPECT_EQ(Px(9, 7), 90u * 0x010101);
}

TEST_F(Painting, AZeroLengthGradientIsRefusedUnlessRectangular)
{
    OpenPicture(24, 40, 30, Pattern, TOOL_GRADIENT);
    std::string tooClose;
    ASSERT_TRUE(ts::text::Utf8ToSjis("始点と終点が近過ぎます。", tooClose));
    for (int mode : {0, 2, 1}) {
        SCOPED_TRACE(mode);
        TDibWindow::BlendType = mode;
        TDibWindow::Para = TDibPara{};
        size_t boxes = session.MessageBoxes().size();
        session.AnswerMessageBox(IDOK);
        Stroke({{10, 10}, {10, 10}});
        if (mode == 1) {
            EXPECT_EQ(session.MessageBoxes().size(), boxes);
            EXPECT_EQ(TDibWindow::Para.ptQuad[0].x, 10);
            EXPECT_EQ(TDibWindow::Para.ptQuad[1].y, 10);
            EXPECT_EQ(TDibWindow::Para.ptQuad[2].x, 1);
        } else {
            ASSERT_EQ(session.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(session.MessageBoxes().back().text, tooClose);
            EXPECT_EQ(TDibWindow::Para.ptQuad[2].x, 0);
        }
        EXPECT_EQ(TDibWindow::Info.bTracking, 0);
        EXPECT_EQ(GetCapture(), HWND(0));
    }
    // The end handed over is the constrained one the rubber line showed.
    TDibWindow::BlendType = 2;
    session.KeyDown(VK_SHIFT);
    Stroke({{10, 10}, {30, 14}});
    session.KeyUp(VK_SHIFT);
    EXPECT_EQ(TDibWindow::Para.ptQuad[1].x, 30);
    EXPECT_EQ(TDibWindow::Para.ptQuad[1].y, 10);
    EXPECT_EQ(TDibWindow::Para.ptQuad[2].x, 2);
}

TEST_F(Painting, CloneCopiesFromThePaintingPositionMinusTheOffset)
{
    OpenPicture(24, 160, 60, Pattern, TOOL_CLONE);
    GiveTip(TOOL_CLONE, Hard(5));
    session.KeyDown(VK_SHIFT);
    Stroke({{10, 10}, {60, 10}, {110, 10}});
    session.KeyUp(VK_SHIFT);
    TipSettings t;
    ASSERT_TRUE(ts::kvtutl::ReadTip(TDibWindow::hClone, t));
    EXPECT_EQ(t.cloneX, 100);
    EXPECT_EQ(t.cloneY, 0);
    Stroke({{120, 20}, {120, 20}});
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx * dx + dy * dy <= 4) {
                EXPECT_EQ(Px(120 + dx, 20 + dy), Pattern(20 + dx, 20 + dy)) << dx << "," << dy;
            }
    // A source outside the picture leaves those pixels.
    Stroke({{101, 40}, {101, 40}});
    EXPECT_EQ(Px(99, 40), Pattern(99, 40));
    EXPECT_EQ(Px(101, 40), Pattern(1, 40));
    // The offset stays for the next stroke and Ctrl brings the snapshot back.
    session.KeyDown(VK_CONTROL);
    Stroke({{120, 20}, {120, 20}});
    session.KeyUp(VK_CONTROL);
    EXPECT_EQ(Px(120, 20), Pattern(120, 20));
}

// The clone's marker sits over the source: at the press point while the
// source is set, over the painting position minus the offset while painting;
// it goes with the release, and the caret's blink is as it was.
TEST_F(Painting, TheCloneMarkerShowsTheSource)
{
    OpenPicture(24, 160, 60, Pattern, TOOL_CLONE);
    GiveTip(TOOL_CLONE, Hard(5));
    UINT blink = GetCaretBlinkTime();
    auto caretAt = [&](int x, int y) {
        POINT c{std::int16_t(x), std::int16_t(y)};
        doc->MyLPtoDP(&c, 1);
        ts::user::CaretInfo k = session.Caret();
        EXPECT_TRUE(k.visible);
        EXPECT_EQ(k.hwnd, doc->HWindow);
        EXPECT_EQ(k.x, c.x - 8);
        EXPECT_EQ(k.y, c.y - 8);
    };
    session.KeyDown(VK_SHIFT);
    Stroke({{10, 10}}, false);
    caretAt(10, 10);
    MoveTo(110, 10);
    session.MouseUp();
    session.KeyUp(VK_SHIFT);
    EXPECT_FALSE(session.Caret().visible);
    Stroke({{120, 20}}, false);
    caretAt(20, 20);
    MoveTo(125, 22);
    caretAt(25, 22);
    session.MouseUp();
    EXPECT_EQ(session.Caret().hwnd, HWND(0));
    EXPECT_EQ(GetCaretBlinkTime(), blink);
}

// A stroke left running when the window loses activation ends as its
// release would: one painting step, counted, with nothing left held.
TEST_F(Painting, AnAbandonedStrokeEndsThroughItsRelease)
{
    OpenPicture(24, 40, 30, White, TOOL_BRUSH);
    TDibWindow* first = doc;
    GiveTip(TOOL_BRUSH, Hard(3));
    Stroke({{10, 10}, {10, 10}, {14, 10}}, false);
    EXPECT_NE(TDibWindow::MyTimerID, 0u);
    Open(
        "2", nullptr, [] { return dochost::MakePicture(24, 20, 20, White); }, 300, 200, 400, 300);
    EXPECT_EQ(first->wUndo, UNDO_DONE | UNDO_PAINT);
    EXPECT_EQ(first->iModified, 2);
    EXPECT_EQ(TDibWindow::Info.bTracking, 0);
    EXPECT_EQ(TDibWindow::MyTimerID, 0u);
    EXPECT_EQ(TDibWindow::hDC, HDC(0));
    EXPECT_EQ(TDibWindow::hMemDC, HDC(0));
    EXPECT_EQ(GetCapture(), HWND(0));
    session.MouseUp();
    EXPECT_EQ(first->Dib->GetPixel(POINT{14, 10}), 0u);
    // The picture's block is not locked any more: its undo swaps it freely.
    InProgram([&] { first->DoUndo(); });
    EXPECT_EQ(first->Dib->GetPixel(POINT{14, 10}), kWhite);
}

// The right button opens KVTUTL's brush dialog over the tool's tip: the
// spacing, the pressure (the strength) and the stamp limit, labelled; the
// clone's shows no labels and no stamp limit.
TEST_F(Painting, TheRightButtonOpensTheBrushDialog)
{
    std::string spacing, pressure;
    ASSERT_TRUE(ts::text::Utf8ToSjis("間隔(&S):", spacing));
    ASSERT_TRUE(ts::text::Utf8ToSjis("圧力(&P):", pressure));
    OpenPicture(24, 40, 30, White, TOOL_BRUSH);
    TipSettings s = Hard(7, 12, 30);
    s.pressure = 25;
    GiveTip(TOOL_BRUSH, s);
    GiveTip(TOOL_CLONE, s);
    struct Case {
        int tool;
        bool labelled;
        const char* pressureValue;
    } cases[] = {{TOOL_BRUSH, true, "75"}, {TOOL_CLONE, false, "25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        TDibWindow::Info.iTool = c.tool;
        MoveTo(20, 15);
        session.MouseDown(ts::harness::Button::Right);
        session.MouseUp(ts::harness::Button::Right);
        HWND dialog = ts::harness::FrontDialog();
        ASSERT_TRUE(dialog);
        ts::user::ControlInfo item;
        ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 312, item));
        EXPECT_EQ(item.text, "12");
        ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 322, item));
        EXPECT_EQ(item.text, c.pressureValue);
        if (c.labelled) {
            ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 311, item));
            EXPECT_EQ(item.text, spacing);
            ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 321, item));
            EXPECT_EQ(item.text, pressure);
            ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 332, item));
            EXPECT_TRUE(item.visible);
            EXPECT_EQ(item.text, "30");
        } else if (ts::harness::ReadDialogItem(dialog, 332, item)) {
            EXPECT_FALSE(item.visible && item.enabled);
        }
        session.Key(VK_ESCAPE);
        EXPECT_FALSE(ts::harness::FrontDialog());
    }
}

TEST_F(Painting, SmudgeWalksAPixelAtATimeAlongTheLongerAxis)
{
    struct Case {
        POINT s, p;
        std::vector<POINT> walk;
    } cases[] = {
        {{0, 0}, {3, 1}, {{1, 0}, {2, 0}, {2, 1}, {3, 1}}},
        {{5, 5}, {3, 7}, {{5, 6}, {4, 6}, {4, 7}, {3, 7}}},
        {{0, 0}, {0, -2}, {{0, -1}, {0, -2}}},
    };
    for (const Case& c : cases) {
        std::vector<POINT> walk;
        for (POINT s = c.s; s.x != c.p.x || s.y != c.p.y;) walk.push_back(s = ts::paint::SmudgeNext(s, c.p));
        ASSERT_EQ(walk.size(), c.walk.size());
        for (size_t i = 0; i < walk.size(); ++i) {
            EXPECT_EQ(walk[i].x, c.walk[i].x);
            EXPECT_EQ(walk[i].y, c.walk[i].y);
        }
    }
    // A one-pixel tip at full strength carries the first pixel's colour along.
    OpenPicture(24, 10, 6, Pattern, TOOL_SMUDGE);
    GiveTip(TOOL_SMUDGE, Hard(1));
    Stroke({{0, 0}, {3, 1}});
    for (POINT q : {POINT{1, 0}, POINT{2, 0}, POINT{2, 1}, POINT{3, 1}}) EXPECT_EQ(Px(q.x, q.y), Pattern(0, 0));
    EXPECT_EQ(Px(3, 0), Pattern(3, 0));
    EXPECT_EQ(Px(1, 1), Pattern(1, 1));
}

TEST_F(Painting, BlurLeavesAUniformAreaAndUsesTheCornerPixelAtTheCorner)
{
    OpenPicture(
        24, 20, 20, [](int, int) { return RGB(40, 80, 120); }, TOOL_BLUR);
    GiveTip(TOOL_BLUR, Hard(9));
    Stroke({{10, 10}, {10, 10}, {12, 10}}, false);
    session.Advance(100);
    session.MouseUp();
    for (DWORD v : Pixels()) ASSERT_EQ(v, RGB(40, 80, 120));

    // At the corner the missing neighbours are the corner pixel itself.
    auto corner = [](int x, int y) { return x == 0 && y == 0 ? RGB(0, 0, 0) : RGB(90, 90, 90); };
    OpenPicture(24, 20, 20, corner, TOOL_BLUR);
    GiveTip(TOOL_BLUR, Hard(1));
    Stroke({{0, 0}, {0, 0}});
    // Nine values: four times the corner (0) and five of 90 -> 50.
    EXPECT_EQ(Px(0, 0), RGB(50, 50, 50));
    EXPECT_EQ(Px(1, 1), RGB(90, 90, 90));
}

// Every brush tool on each working format and screen depth: the picture
// changes, the step is a painting one, and the screen shows each painted
// pixel exactly as a full refresh of the display copy does.
class EveryTool : public Painting {
protected:
    explicit EveryTool(int depth = 24) : Painting(depth) {}

    void Run()
    {
        TDibWindow::Info.crFore = RGB(0, 0, 0);
        TDibWindow::Info.cmykFore = 0xFF000000;
        TDibWindow::Info.crBack = RGB(255, 255, 255);
        TDibWindow::Info.cmykBack = 0;
        for (int bits : {8, 24, 32})
            for (int tool : {TOOL_BRUSH, TOOL_AIRBRUSH, TOOL_ERASER, TOOL_BLUR, TOOL_SMUDGE, TOOL_CLONE, TOOL_PENCIL}) {
                SCOPED_TRACE(bits * 100 + tool);
                // Uneven, so that the blur and the smudge change it too.
                OpenPicture(
                    bits, 24, 16,
                    [bits](int x, int y) {
                        DWORD c = Pattern(x, y) ^ DWORD((x * 37 + y * 91) * 0x010101);
                        return bits == 32 ? c | DWORD(x * 10) << 24 : c;
                    },
                    tool);
                if (tool != TOOL_PENCIL) GiveTip(tool, Hard(5));
                if (tool == TOOL_CLONE) {
                    session.KeyDown(VK_SHIFT);
                    Stroke({{2, 2}, {6, 4}});
                    session.KeyUp(VK_SHIFT);
                }
                std::vector<DWORD> before = Pixels();
                Stroke({{8, 8}, {8, 8}, {12, 9}, {14, 10}});
                EXPECT_NE(Pixels(), before);
                EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_PAINT);
                std::vector<COLORREF> shown;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 24; ++x) shown.push_back(ScreenAt(x, y));
                InProgram([&] {
                    doc->UpdateDDBfromDIB(&doc->rcImage, doc->Dib);
                    InvalidateRect(doc->HWindow, nullptr, FALSE);
                    UpdateWindow(doc->HWindow);
                });
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 24; ++x) ASSERT_EQ(ScreenAt(x, y), shown[size_t(y * 24 + x)]) << x << "," << y;
            }
        // The line, the bucket and the fill command lay the foreground
        // colour in the picture's packing, shown as the display copy shows it.
        for (int bits : {8, 24, 32})
            for (int tool : {int(TOOL_LINE), int(TOOL_BUCKET), 0}) {
                SCOPED_TRACE(bits * 100 + tool);
                OpenPicture(bits, 24, 16, Pattern, tool ? tool : TOOL_RECTSEL);
                if (tool == TOOL_LINE)
                    Stroke({{3, 3}, {12, 8}, {20, 12}});
                else if (tool == TOOL_BUCKET)
                    Stroke({{5, 5}});
                else
                    SendMessage(doc->HWindow, WM_COMMAND, 610, 0), session.Run();
                const DWORD fore = bits == 32 ? 0xFF000000 : 0;
                EXPECT_EQ(Px(3, 3), fore);
                EXPECT_EQ(Px(20, 12), fore);
                const DWORD original = bits == 8 ? (Pattern(20, 3) & 0xFF) * 0x010101 : Pattern(20, 3);
                EXPECT_EQ(Px(20, 3), tool == TOOL_LINE ? original : fore);
                EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_FILTER);
                COLORREF at = ScreenAt(3, 3);
                InProgram([&] {
                    doc->UpdateDDBfromDIB(&doc->rcImage, doc->Dib);
                    InvalidateRect(doc->HWindow, nullptr, FALSE);
                    UpdateWindow(doc->HWindow);
                });
                EXPECT_EQ(ScreenAt(3, 3), at);
            }
    }
};

// Zoomed in and out, a stroke shows on the screen as a repaint shows it.
class ZoomedStrokes : public EveryTool {
protected:
    explicit ZoomedStrokes(int depth = 24) : EveryTool(depth) {}
    void RunZoomed()
    {
        for (int scale : {2, 4, -2, -4})
            for (int bits : {8, 24}) {
                SCOPED_TRACE(scale * 100 + bits);
                OpenPicture(
                    bits, 160, 120, [](int x, int y) { return Pattern(x, y) ^ DWORD((x * 37 + y * 91) * 0x010101); },
                    TOOL_BRUSH);
                GiveTip(TOOL_BRUSH, Hard(9));
                InProgram([&] { doc->SetScale(scale); });
                session.Run();
                ASSERT_EQ(doc->GetScale(), scale);
                RECT c = Client(doc);
                auto screen = [&] {
                    std::vector<COLORREF> v;
                    for (int y = 0; y < c.bottom; ++y)
                        for (int x = 0; x < c.right; ++x) v.push_back(At(doc, x, y));
                    return v;
                };
                std::vector<COLORREF> before = screen();
                Stroke({{20, 20}, {20, 20}, {28, 22}, {36, 26}});
                std::vector<COLORREF> shown = screen();
                EXPECT_NE(shown, before);
                InProgram([&] {
                    InvalidateRect(doc->HWindow, nullptr, FALSE);
                    UpdateWindow(doc->HWindow);
                });
                size_t i = 0;
                for (int y = 0; y < c.bottom; ++y)
                    for (int x = 0; x < c.right; ++x) ASSERT_EQ(At(doc, x, y), shown[i++]) << x << "," << y;
            }
    }
};

class ZoomedStrokesOn8Bit : public ZoomedStrokes {
protected:
    ZoomedStrokesOn8Bit() : ZoomedStrokes(8) {}
};

TEST_F(ZoomedStrokes, ShowAsARepaint) { RunZoomed(); }
TEST_F(ZoomedStrokesOn8Bit, ShowAsARepaint) { RunZoomed(); }

// Strokes of every tool with tips of every shape and size, pressed near the
// edges and dragged out of the picture, with and without a feathered
// selection: nothing outside the picture is touched (the sanitizers watch),
// and the screen stays what a refresh shows.
TEST_F(EveryTool, RandomStrokesKeepToThePicture)
{
    unsigned seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    const int tools[] = {TOOL_BRUSH, TOOL_AIRBRUSH, TOOL_ERASER, TOOL_BLUR, TOOL_SMUDGE, TOOL_CLONE, TOOL_PENCIL};
    for (int bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        OpenPicture(
            bits, 37, 23, [](int x, int y) { return Pattern(x, y) ^ DWORD((x * 37 + y * 91) * 0x010101); }, TOOL_BRUSH);
        bool masked = bits != 24;
        if (masked)
            InProgram([&] {
                for (int y = 0; y < 23; ++y) {
                    BYTE* row = doc->MaskDib->GetLinePointer(DWORD(y));
                    for (int x = 0; x < 37; ++x) row[x] = BYTE((x * 11 + y * 7) % 256);
                    GlobalUnlock(doc->MaskDib->hDib);
                }
                doc->rcMask = doc->rcRgn = RECT{0, 0, 37, 23};
            });
        for (int i = 0; i < 24; ++i) {
            int tool = tools[next(7)];
            TDibWindow::Info.iTool = tool;
            if (tool != TOOL_PENCIL) {
                TipSettings t;
                t.shape = next(2), t.size = 1 + next(40), t.softness = next(101), t.airbrush = next(2);
                t.spacing = next(3), t.pressure = next(101), t.cloneX = next(81) - 40, t.cloneY = next(61) - 30;
                GiveTip(tool, t);
            }
            POINT a{std::int16_t(next(37)), std::int16_t(next(23))};
            POINT b{std::int16_t(next(77) - 20), std::int16_t(next(63) - 20)};
            if (next(4) == 0) session.KeyDown(VK_CONTROL);
            Stroke({a, a, POINT{std::int16_t((a.x + b.x) / 2), std::int16_t((a.y + b.y) / 2)}, b}, false);
            session.Advance(20);
            session.MouseUp();
            session.KeyUp(VK_CONTROL);
        }
        std::vector<COLORREF> shown;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) shown.push_back(ScreenAt(x, y));
        InProgram([&] {
            doc->UpdateDDBfromDIB(&doc->rcImage, doc->Dib);
            InvalidateRect(doc->HWindow, nullptr, FALSE);
            UpdateWindow(doc->HWindow);
        });
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) ASSERT_EQ(ScreenAt(x, y), shown[size_t(y * 37 + x)]) << x << "," << y;
        EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_PAINT);
    }
}

class EveryToolOn8Bit : public EveryTool {
protected:
    EveryToolOn8Bit() : EveryTool(8) {}
};

TEST_F(EveryTool, OnEveryFormat) { Run(); }
TEST_F(EveryToolOn8Bit, OnEveryFormat) { Run(); }

} // namespace
