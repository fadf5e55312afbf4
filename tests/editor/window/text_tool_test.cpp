// The text tool through KVTART's dialog: text typed and set across or down
// the page on RGB, grey and CMYK documents floats at the click in the text
// colour of the document's model, its background transparent, and one undo
// takes it away.
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/harness/dialog_harness.h"
#include "tests/editor/window/plain_document.h"

namespace {

using dochost::PlainDocument;

constexpr int W = 160, H = 120;
constexpr int kText = 501, kVertical = 506;

DWORD Background(int bits, int x, int y)
{
    BYTE v = BYTE(100 + (x + y) % 50);
    if (bits == 8) return v;
    if (bits == 32) return DWORD(v) << 24; // black ink only
    return RGB(v, 255 - v, v / 2);
}

class TextTool : public PlainDocument {};

TEST_F(TextTool, TextInEachDirectionAndModel)
{
    const COLORREF red = RGB(200, 0, 0);
    BYTE inks[4];
    const DWORD redInks = KvtRgbToCmyk(inks, 200, 0, 0);
    struct Case {
        int bits;
        bool vertical;
        DWORD textColour; // as the document stores it
    } cases[] = {
        {24, false, red},
        {24, true, red},
        {8, false, 60 * 0x010101u}, // the grey of the red
        {8, true, 60 * 0x010101u},
        {32, false, redInks},
        {32, true, redInks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits * 10 + c.vertical);
        TDibWindow::Info.crFore = red;
        TDibWindow::Info.cmykFore = redInks;
        TDibWindow::Info.crBack = 0xFFFFFF;
        TDibWindow::Info.cmykBack = 0;
        doc = OpenPicture(c.bits, W, H, [&](int x, int y) { return Background(c.bits, x, y); });
        ASSERT_TRUE(doc);
        TDibWindow::Info.iTool = TOOL_TEXT;
        MoveTo(10, 12);
        session.MouseDown();
        HWND dialog = ts::harness::FrontDialog();
        ASSERT_TRUE(dialog);
        ts::harness::FillEdit(session, dialog, kText, "\x95\xb6\x8e\x9a"); // 文字
        if (c.vertical) ts::harness::ClickItem(session, dialog, kVertical);
        ts::harness::ClickItem(session, dialog, IDOK);
        session.MouseUp();
        ASSERT_EQ(doc->wUndo, UNDO_TEXT | UNDO_DONE);
        RECT r = doc->rcRgn;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 12);
        EXPECT_EQ(doc->rcMask, r);
        int w = r.right - r.left, h = r.bottom - r.top;
        EXPECT_EQ(c.vertical, h > w) << w << " x " << h;
        int inText = 0, kept = 0, changedOutside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                DWORD v = PixelAt(x, y), was = Background(c.bits, x, y);
                if (c.bits == 8) was *= 0x010101;
                bool inside = PtInRect(&r, POINT{short(x), short(y)});
                if (!inside && v != was) ++changedOutside;
                if (inside && v == c.textColour) ++inText;
                if (inside && v == was) ++kept;
            }
        EXPECT_EQ(changedOutside, 0);
        EXPECT_GT(inText, 20);
        EXPECT_GT(kept, w * h / 3); // the background between the strokes shows through
        Run([&] { doc->DoUndo(); });
        EXPECT_EQ(doc->wUndo, UNDO_TEXT | UNDO_UNDONE);
        EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
        int left = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                DWORD was = Background(c.bits, x, y) * (c.bits == 8 ? 0x010101u : 1u);
                if (PixelAt(x, y) != was) ++left;
            }
        EXPECT_EQ(left, 0);
        session.AnswerMessageBox(IDNO);
        Run([&] { doc->CloseWindow(); });
    }
}

// A click outside the picture drops the selection and opens no dialog.
TEST_F(TextTool, OutsideThePictureDropsTheSelection)
{
    doc = OpenPicture(24, 60, 40);
    ASSERT_TRUE(doc);
    Drag({{5, 5}, {20, 20}});
    TDibWindow::Info.iTool = TOOL_TEXT;
    MoveTo(70, 50);
    session.MouseDown();
    EXPECT_FALSE(ts::harness::FrontDialog());
    session.MouseUp();
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
    EXPECT_EQ(doc->hRgn, HRGN(0));
}

} // namespace
