// The selection as the user makes it: rectangles, ellipses (also centred),
// lassos and the wand combined into the region and the soft mask (replace,
// Shift adds, Ctrl subtracts), feathering, the Area commands, the region
// rebuilt from the mask, and the settings dialog.
#include "platform/harness/dialog_harness.h"
#include "tests/editor/window/plain_document.h"

namespace {

using dochost::PlainDocument;

class Selection : public PlainDocument {
protected:
    void SetUp() override
    {
        PlainDocument::SetUp();
        doc = OpenPicture(24, 160, 120);
        ASSERT_TRUE(doc);
    }
    // Mask values inside r are `in`, and the pixels just outside r are 0.
    void ExpectMaskRect(const RECT& r, BYTE in)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ASSERT_EQ(MaskAt(x, y), in) << x << "," << y;
        EXPECT_EQ(MaskAt(r.left - 1, r.top), 0);
        EXPECT_EQ(MaskAt(r.right, r.top), 0);
        EXPECT_EQ(MaskAt(r.left, r.bottom), 0);
    }
};

TEST_F(Selection, RectangleReplacesAddsAndSubtracts)
{
    Drag({{10, 10}, {20, 15}, {30, 20}});
    EXPECT_EQ(doc->rcRgn, (RECT{10, 10, 30, 20}));
    EXPECT_EQ(doc->rcMask, (RECT{10, 10, 30, 20}));
    ExpectMaskRect(RECT{10, 10, 30, 20}, 255);
    ASSERT_TRUE(doc->hRgn);

    Drag({{25, 15}, {40, 30}}, {VK_SHIFT});
    EXPECT_EQ(doc->rcRgn, (RECT{10, 10, 40, 30}));
    EXPECT_EQ(doc->rcMask, (RECT{10, 10, 40, 30}));
    EXPECT_EQ(MaskAt(35, 25), 255);
    EXPECT_EQ(MaskAt(15, 25), 0);
    EXPECT_TRUE(PtInRegion(doc->hRgn, 35, 25));

    Drag({{12, 12}, {16, 16}}, {VK_CONTROL});
    EXPECT_EQ(MaskAt(13, 13), 0);
    EXPECT_FALSE(PtInRegion(doc->hRgn, 13, 13));
    EXPECT_EQ(MaskAt(17, 13), 255);
    EXPECT_EQ(doc->rcMask, (RECT{10, 10, 40, 30}));

    // A press inside without keys moves the selection instead.
    MoveTo(35, 25);
    session.MouseDown();
    EXPECT_EQ(TDibWindow::bMove, 1);
    EXPECT_EQ(TDibWindow::Info.bTracking, 0);
    session.MouseUp();
    EXPECT_EQ(TDibWindow::bMove, 0);

    // A click outside drops the selection.
    Drag({{100, 100}, {100, 100}});
    EXPECT_EQ(doc->hRgn, HRGN(0));
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
    EXPECT_TRUE(IsRectEmpty(&doc->rcRgn));
    EXPECT_EQ(MaskAt(35, 25), 0);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(TDibWindow::hDC, HDC(0));
}

TEST_F(Selection, EllipseFromACornerOrTheCentre)
{
    TDibWindow::Info.iTool = TOOL_ELLIPSESEL;
    Drag({{20, 20}, {60, 50}});
    EXPECT_EQ(doc->rcRgn, (RECT{20, 20, 60, 50}));
    EXPECT_EQ(MaskAt(40, 35), 255);
    EXPECT_EQ(MaskAt(21, 21), 0); // outside the ellipse, inside its box

    TDibWindow::uiEllipticSelFlag = SEL_CENTRED;
    Drag({{100, 100}, {100, 100}});
    Drag({{50, 50}, {55, 48}, {60, 45}});
    EXPECT_EQ(doc->rcRgn, (RECT{40, 45, 60, 55}));
    EXPECT_EQ(MaskAt(50, 50), 255);

    // Near the edge, added: the boxes stay inside the picture.
    Drag({{150, 110}, {130, 100}}, {VK_SHIFT});
    EXPECT_EQ(doc->rcRgn, (RECT{40, 45, 160, 120}));
    EXPECT_EQ(doc->rcMask, (RECT{40, 45, 160, 120}));
}

TEST_F(Selection, FeatheredEdge)
{
    TDibWindow::uiRectSelFlag = SEL_FEATHER;
    TDibWindow::uiBlurWidth = 3;
    Drag({{20, 20}, {40, 40}});
    EXPECT_EQ(doc->rcRgn, (RECT{20, 20, 40, 40}));
    EXPECT_EQ(doc->rcMask, (RECT{17, 17, 43, 43}));
    for (int x : {18, 19, 20, 21}) EXPECT_TRUE(MaskAt(x, 30) > 0 && MaskAt(x, 30) < 255) << x;
    EXPECT_EQ(MaskAt(30, 30), 255);
    EXPECT_EQ(MaskAt(16, 30), 0);
    // The region keeps the pixels of 128 or more of the drawn shape.
    EXPECT_TRUE(PtInRegion(doc->hRgn, 20, 30));
    EXPECT_FALSE(PtInRegion(doc->hRgn, 19, 30));

    // At the picture's edge the fringe is cut.
    Drag({{0, 0}, {10, 10}});
    EXPECT_EQ(doc->rcMask, (RECT{0, 0, 13, 13}));
}

TEST_F(Selection, FeatherCommandGrowsTheRegionBox)
{
    Drag({{10, 10}, {20, 20}});
    Command(CM_BLURREGION);
    EXPECT_EQ(doc->rcRgn, (RECT{8, 8, 22, 22}));
    EXPECT_EQ(doc->rcMask, (RECT{10, 10, 20, 20}));
    EXPECT_TRUE(MaskAt(9, 15) > 0 && MaskAt(9, 15) < 255);
    Drag({{0, 30}, {10, 40}});
    Command(CM_BLURREGION);
    EXPECT_EQ(doc->rcRgn, (RECT{0, 28, 12, 42}));
}

TEST_F(Selection, SelectAllInvertAndDeselect)
{
    Command(CM_SELECTALL);
    EXPECT_EQ(doc->rcMask, (RECT{0, 0, 160, 120}));
    EXPECT_EQ(doc->rcRgn, (RECT{0, 0, 160, 120}));
    EXPECT_EQ(MaskAt(159, 119), 255);
    // Inverting everything leaves nothing, not an empty region.
    Command(CM_INVERSEREGION);
    EXPECT_EQ(doc->hRgn, HRGN(0));
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
    EXPECT_TRUE(IsRectEmpty(&doc->rcRgn));
    // and inverting nothing selects everything.
    Command(CM_INVERSEREGION);
    EXPECT_EQ(doc->rcMask, (RECT{0, 0, 160, 120}));
    ASSERT_TRUE(doc->hRgn);
    Drag({{10, 10}, {30, 20}}, {VK_CONTROL});
    Command(CM_INVERSEREGION);
    EXPECT_EQ(doc->rcMask, (RECT{10, 10, 30, 20}));
    EXPECT_EQ(doc->rcRgn, (RECT{10, 10, 30, 20}));
    Command(CM_DESELECTALL);
    EXPECT_EQ(doc->hRgn, HRGN(0));
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
    EXPECT_EQ(MaskAt(15, 15), 0);
}

// The region is the mask's pixels of 128 or more; the box its non-zero ones.
TEST_F(Selection, RegionAndBoxFromTheMask)
{
    struct Case {
        BYTE value;
        bool region;
    } cases[] = {{100, false}, {127, false}, {128, true}, {255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.value));
        Run([&] {
            doc->ResetMask();
            for (int y = 30; y < 60; ++y)
                for (int x = 5; x < 90; ++x)
                    if ((x + y) % 3) doc->MaskDib->SetPixel(POINT{short(x), short(y)}, c.value);
            doc->UpdateMask();
        });
        EXPECT_EQ(doc->rcMask, (RECT{5, 30, 90, 60}));
        EXPECT_EQ(doc->hRgn != 0, c.region);
        if (!c.region) continue;
        EXPECT_TRUE(PtInRegion(doc->hRgn, 7, 30));
        EXPECT_FALSE(PtInRegion(doc->hRgn, 5, 31));
        EXPECT_EQ(doc->rcRgn, (RECT{5, 30, 90, 60}));
    }
}

// The region built row by row is the one the whole picture minus every run
// of unselected pixels gives, on a noisy mask.
TEST_F(Selection, RegionFromTheMaskIsTheSubtractedOne)
{
    unsigned seed = 7;
    HRGN reference = CreateRectRgn(0, 0, 160, 120);
    Run([&] {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                seed = seed * 1103515245u + 12345u;
                BYTE v = BYTE(seed >> 24);
                doc->MaskDib->SetPixel(POINT{short(x), short(y)}, v);
            }
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160;) {
                if (BYTE(doc->MaskDib->GetPixel(POINT{short(x), short(y)})) >= 128) {
                    ++x;
                    continue;
                }
                int x0 = x;
                while (x < 160 && BYTE(doc->MaskDib->GetPixel(POINT{short(x), short(y)})) < 128) ++x;
                HRGN run = CreateRectRgn(x0, y, x, y + 1);
                CombineRgn(reference, reference, run, RGN_DIFF);
                DeleteObject(run);
            }
        doc->RgnFromMask();
    });
    ASSERT_TRUE(doc->hRgn);
    EXPECT_TRUE(EqualRgn(doc->hRgn, reference));
    DeleteObject(reference);
}

TEST_F(Selection, LassoOutlines)
{
    TDibWindow::Info.iTool = TOOL_LASSO;
    Drag({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
    ASSERT_TRUE(doc->hRgn);
    EXPECT_EQ(MaskAt(40, 40), 255);
    EXPECT_EQ(MaskAt(70, 40), 0);
    // Two points select nothing and drop what was selected.
    Drag({{100, 100}, {110, 105}});
    EXPECT_EQ(doc->hRgn, HRGN(0));
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
    EXPECT_EQ(MaskAt(40, 40), 0);

    // The Alt polygon: a corner per press, closed when Alt is let go.
    session.KeyDown(VK_MENU);
    for (POINT p : {POINT{10, 10}, POINT{50, 10}, POINT{50, 40}}) {
        MoveTo(p.x, p.y);
        session.MouseDown();
        session.MouseUp();
    }
    MoveTo(30, 50);
    EXPECT_EQ(TDibWindow::Info.bTracking, 1);
    session.KeyUp(VK_MENU);
    EXPECT_EQ(TDibWindow::Info.bTracking, 0);
    ASSERT_TRUE(doc->hRgn);
    EXPECT_TRUE(PtInRegion(doc->hRgn, 40, 15));
    EXPECT_FALSE(PtInRegion(doc->hRgn, 15, 35));
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(Selection, WandSelectsTheSimilarArea)
{
    doc = OpenPicture(24, 100, 80, [](int x, int y) { return x < 50 ? DWORD(RGB(0, 0, 200)) : DWORD(RGB(x, y, 0)); });
    ASSERT_TRUE(doc);
    TDibWindow::Info.iTool = TOOL_WAND;
    TDibWindow::wMagic = 10;
    Drag({{10, 10}, {10, 10}});
    EXPECT_EQ(doc->rcMask, (RECT{0, 0, 50, 80}));
    EXPECT_EQ(doc->rcRgn, (RECT{0, 0, 50, 80}));
    EXPECT_EQ(MaskAt(49, 79), 255);
    EXPECT_EQ(MaskAt(50, 0), 0);
    TDibWindow::wMagic = 1615;
}

// The right button opens the settings; widths outside 1 to 5 and text that
// is no number keep the dialog open with the message.
TEST_F(Selection, SettingsDialog)
{
    TDibWindow::Info.iTool = TOOL_ELLIPSESEL;
    PostMessage(doc->HWindow, WM_RBUTTONDOWN, 0, 0);
    session.Run();
    HWND dlg = ts::harness::FrontDialog();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 1137)));
    EXPECT_TRUE(IsDlgButtonChecked(dlg, 1057));
    EXPECT_TRUE(ts::harness::ClickItem(session, dlg, 1073));
    EXPECT_TRUE(IsDlgButtonChecked(dlg, 1073));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 1137)));
    ts::harness::ClickItem(session, dlg, 1058);
    std::size_t boxes = session.MessageBoxes().size();
    for (const char* bad : {"0", "6", "x"}) {
        SCOPED_TRACE(bad);
        ts::harness::FillEdit(session, dlg, 1137, bad);
        session.AnswerMessageBox(IDOK);
        ts::harness::ClickItem(session, dlg, IDOK);
        ASSERT_TRUE(IsWindow(dlg));
    }
    EXPECT_EQ(session.MessageBoxes().size(), boxes + 3);
    ts::harness::FillEdit(session, dlg, 1137, "4");
    ts::harness::ClickItem(session, dlg, IDOK);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(TDibWindow::uiEllipticSelFlag, SEL_FEATHER | SEL_CENTRED);
    EXPECT_EQ(TDibWindow::uiEllipticBlurWidth, 4u);
}

} // namespace
