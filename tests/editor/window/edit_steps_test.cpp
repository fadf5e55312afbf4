// The edit steps with their one level of undo and redo, driven as the
// program and the user drive them, checking after every step the picture's
// pixels, the mask, rcMask, rcRgn, the undo word and the modified count.
#include <string>
#include <vector>

#include "tests/editor/window/plain_document.h"

namespace {

using dochost::Pattern;
using dochost::PlainDocument;

constexpr int W = 120, H = 90;
const DWORD kWhite = 0x00FFFFFF;

// A picture as the test expects it, pixel by pixel (packed RGB).
struct Picture {
    std::vector<DWORD> px;
    Picture() : px(std::size_t(W * H)) {}
    DWORD& at(int x, int y) { return px[std::size_t(y * W + x)]; }
    DWORD at(int x, int y) const { return px[std::size_t(y * W + x)]; }
    void fill(const RECT& r, DWORD c)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) at(x, y) = c;
    }
};

// A packed 24-bit DIB block of w x h with pixel (x, y) = colour(x, y).
HGLOBAL Block(int bits, int w, int h, const std::function<DWORD(int, int)>& colour)
{
    TDib* d = dochost::MakePicture(bits, w, h, colour);
    HGLOBAL b = d->hDib;
    delete d;
    return b;
}

class EditSteps : public PlainDocument {
protected:
    void SetUp() override
    {
        PlainDocument::SetUp();
        doc = OpenPicture(24, W, H);
        ASSERT_TRUE(doc);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) original.at(x, y) = Pattern(x, y);
        clip = new TDib;
        clipMask = new TDib;
        base = doc->iModified;
    }
    void TearDown() override
    {
        for (TDib* d : {clip, clipMask}) d->Clear(), delete d;
        PlainDocument::TearDown();
    }

    Picture Current()
    {
        Picture p;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) p.at(x, y) = PixelAt(x, y);
        return p;
    }
    // The whole state after a step.
    void Expect(const Picture& want, const RECT& selected, const RECT& mask, const RECT& rgn, WORD undo, int modified)
    {
        Picture got = Current();
        int wrong = 0;
        for (int y = 0; y < H && wrong < 5; ++y)
            for (int x = 0; x < W && wrong < 5; ++x)
                if (got.at(x, y) != want.at(x, y)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got.at(x, y) << " not "
                                  << want.at(x, y);
                    ++wrong;
                }
        for (int y = 0; y < H && wrong < 10; ++y)
            for (int x = 0; x < W && wrong < 10; ++x) {
                bool in = PtInRect(&selected, POINT{short(x), short(y)});
                if (MaskAt(x, y) != (in ? 255 : 0)) {
                    ADD_FAILURE() << "mask " << x << "," << y << " is " << int(MaskAt(x, y));
                    ++wrong;
                }
            }
        EXPECT_EQ(doc->rcMask, mask);
        EXPECT_EQ(doc->rcRgn, rgn);
        EXPECT_EQ(doc->wUndo, undo) << std::hex << doc->wUndo;
        EXPECT_EQ(doc->iModified, base + modified);
    }

    Picture original;
    TDib* clip = nullptr;
    TDib* clipMask = nullptr;
    int base = 0;
};

TEST_F(EditSteps, TheStateTable)
{
    const RECT box{20, 20, 40, 30};
    Drag({{20, 20}, {30, 25}, {40, 30}});
    Expect(original, box, box, box, UNDO_NONE, 0);

    // Cut: the box takes the background colour; undo and redo alternate.
    Run([&] { EXPECT_TRUE(doc->Cut(clip, clipMask)); });
    Picture cut = original;
    cut.fill(box, kWhite);
    Expect(cut, box, box, box, 0x4400, 1);
    ASSERT_EQ(clip->Header.biWidth, 20);
    EXPECT_EQ(clip->GetPixel(POINT{0, 0}), original.at(20, 20));
    Run([&] { doc->DoUndo(); });
    Expect(original, box, box, box, 0x8400, 0);
    Run([&] { doc->DoUndo(); }); // only once
    Expect(original, box, box, box, 0x8400, 0);
    Run([&] { doc->DoRedo(); });
    Expect(cut, box, box, box, 0x4400, 1);

    // Paste, placed at (10, 10): the pasted pixels become the selection.
    Run([&] { EXPECT_TRUE(doc->Paste(clip, clipMask)); });
    EXPECT_EQ(TDibWindow::Info.iTool, TOOL_PASTE);
    Drag({{10, 10}, {10, 10}});
    EXPECT_EQ(TDibWindow::Info.iTool, TOOL_RECTSEL);
    const RECT placed{10, 10, 30, 20};
    auto floated = [&](int dx, int dy) {
        Picture p = cut;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) p.at(10 + dx + x, 10 + dy + y) = original.at(20 + x, 20 + y);
        return p;
    };
    Expect(floated(0, 0), placed, placed, placed, 0x4080, 2);

    // Two moves float the pixels over the background; rcMask follows at the commit.
    Drag({{15, 15}, {18, 15}, {20, 15}});
    Expect(floated(5, 0), RECT{15, 10, 35, 20}, placed, RECT{15, 10, 35, 20}, 0x4008, 3);
    Drag({{20, 15}, {20, 18}, {20, 20}});
    Expect(floated(5, 5), RECT{15, 15, 35, 25}, placed, RECT{15, 15, 35, 25}, 0x4008, 4);
    Run([&] { doc->DoUndo(); });
    Expect(floated(0, 0), placed, placed, placed, 0x8008, 3);

    // A rotated selection (here a 10 x 20 block) centred on (60, 45), undone.
    const RECT turned{55, 35, 65, 55};
    Run([&] {
        doc->FixChange();
        doc->Rotate(POINT{60, 45}, Block(24, 10, 20, [](int, int) { return DWORD(RGB(1, 2, 3)); }),
            Block(8, 10, 20, [](int, int) { return DWORD(255); }));
    });
    Picture rotated = floated(0, 0);
    rotated.fill(turned, RGB(1, 2, 3));
    Expect(rotated, turned, turned, turned, 0x4010, 4);
    Run([&] { doc->DoUndo(); });
    Expect(floated(0, 0), placed, placed, placed, 0x8010, 3);

    // The selection flipped left to right by a function library.
    Picture before = floated(0, 0);
    Picture flipped = before;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x) flipped.at(x, y) = before.at(39 - x, y);
    Run([&] {
        doc->FixChange();
        doc->Flip(Block(24, 20, 10, [&](int x, int y) { return before.at(29 - x, 10 + y); }),
            Block(8, 20, 10, [](int, int) { return DWORD(255); }));
    });
    Expect(flipped, placed, placed, placed, 0x4080, 4);

    // A filter of the selection's box: undo, redo, undo swap the two versions.
    Picture inverted = flipped;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x) inverted.at(x, y) = flipped.at(x, y) ^ 0xFFFFFF;
    Run([&] {
        doc->FixChange();
        doc->Filter(Block(24, 20, 10, [&](int x, int y) { return flipped.at(10 + x, 10 + y) ^ 0xFFFFFF; }));
    });
    Expect(inverted, placed, placed, placed, 0x4002, 5);
    Run([&] { doc->DoUndo(); });
    Expect(flipped, placed, placed, placed, 0x8002, 4);
    Run([&] { doc->DoRedo(); });
    Expect(inverted, placed, placed, placed, 0x4002, 5);
    Run([&] { doc->DoUndo(); });
    Expect(flipped, placed, placed, placed, 0x8002, 4);
}

// A paste at the right edge reaches past the picture; a cut of it takes the
// part inside, with a mask of the same size, and its undo puts back exactly
// that part.
TEST_F(EditSteps, CutOfAPasteAtTheRightEdge)
{
    Drag({{20, 20}, {40, 30}});
    Run([&] { EXPECT_TRUE(doc->Copy(clip, clipMask)); });
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
    Run([&] { doc->Paste(clip, clipMask); });
    Drag({{110, 50}, {110, 50}});
    Picture pasted = original;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pasted.at(110 + x, 50 + y) = original.at(20 + x, 20 + y);
    const RECT placed{110, 50, 130, 60}, inside{110, 50, 120, 60};
    Expect(pasted, inside, placed, placed, 0x4080, 1);

    TDib piece, pieceMask;
    Run([&] { EXPECT_TRUE(doc->Cut(&piece, &pieceMask)); });
    EXPECT_EQ(piece.Header.biWidth, 10);
    EXPECT_EQ(pieceMask.Header.biWidth, 10);
    EXPECT_EQ(piece.Header.biHeight, pieceMask.Header.biHeight);
    Picture cut = pasted;
    cut.fill(inside, kWhite);
    Expect(cut, inside, placed, placed, 0x4400, 2);
    Run([&] { doc->DoUndo(); });
    Expect(pasted, inside, placed, placed, 0x8400, 1);
    TDibWindow::CopyDib = TDibWindow::CopyMsk = nullptr;
    piece.Clear();
    pieceMask.Clear();
}

// After a paste is undone nothing stays selected, so painting reaches the
// whole picture again.
TEST_F(EditSteps, UndoneDrawingLeavesNoSelection)
{
    Drag({{20, 20}, {40, 30}});
    Run([&] { doc->Copy(clip, clipMask); });
    Run([&] { doc->Paste(clip, clipMask); });
    Drag({{70, 60}, {70, 60}});
    EXPECT_EQ(doc->rcMask, (RECT{70, 60, 90, 70}));
    Run([&] { doc->DoUndo(); });
    Expect(original, RECT{}, RECT{}, RECT{70, 60, 90, 70}, 0x8080, 0);
    EXPECT_EQ(doc->hRgn, HRGN(0));
}

// Moving a selection that is not floating lifts the pixels and fills the
// place they leave with the background colour; undo puts them back.
TEST_F(EditSteps, MovingLiftsThePixels)
{
    const RECT box{20, 20, 40, 30};
    Drag({{20, 20}, {40, 30}});
    Drag({{25, 25}, {30, 25}, {35, 25}});
    Picture moved = original;
    moved.fill(RECT{20, 20, 30, 30}, kWhite);
    for (int y = 20; y < 30; ++y)
        for (int x = 30; x < 50; ++x) moved.at(x, y) = original.at(x - 10, y);
    Expect(moved, RECT{30, 20, 50, 30}, box, RECT{30, 20, 50, 30}, 0x4008, 1);
    // The move is applied to rcMask when the next step commits it.
    Run([&] { doc->FixChange(); });
    EXPECT_EQ(doc->rcMask, (RECT{30, 20, 50, 30}));
    Drag({{35, 25}, {40, 25}});
    Run([&] { doc->DoUndo(); });
    Expect(moved, RECT{30, 20, 50, 30}, RECT{30, 20, 50, 30}, RECT{30, 20, 50, 30}, 0x8008, 1);
}

// Results of another size or depth than the picture (or the selection's
// box) are refused and freed; so is a flip that comes with one handle only.
TEST_F(EditSteps, MismatchedResultsAreRefused)
{
    struct Case {
        bool selection;
        int bits, w, h;
    } cases[] = {{true, 24, 5, 5}, {true, 8, 20, 10}, {false, 24, W - 1, H}, {false, 32, W, H}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 100 + c.bits);
        Command(CM_DESELECTALL);
        if (c.selection) Drag({{20, 20}, {40, 30}});
        HGLOBAL h = Block(c.bits, c.w, c.h, [](int, int) { return DWORD(0); });
        Run([&] { doc->Filter(h); });
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_EQ(doc->wUndo, UNDO_NONE);
        EXPECT_EQ(doc->iModified, base);
        EXPECT_EQ(PixelAt(25, 25), original.at(25, 25));
    }
    HGLOBAL lone = Block(24, W, H, [](int, int) { return DWORD(0); });
    Run([&] { doc->Flip(lone, 0); });
    EXPECT_EQ(GlobalSize(lone), 0u);
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
    EXPECT_EQ(PixelAt(25, 25), original.at(25, 25));
    // The window's own blocks are never taken or freed; a whole-picture flip
    // handed the document's own mask back still applies.
    Run([&] { doc->Filter(doc->MaskDib->hDib); });
    EXPECT_NE(GlobalSize(doc->MaskDib->hDib), 0u);
    Command(CM_DESELECTALL);
    HGLOBAL turned = Block(24, W, H, [](int x, int y) { return DWORD(Pattern(W - 1 - x, y)); });
    Run([&] { doc->Flip(turned, doc->MaskDib->hDib); });
    EXPECT_NE(GlobalSize(doc->MaskDib->hDib), 0u);
    EXPECT_EQ(doc->wUndo, UNDO_FILTER | UNDO_DONE);
    EXPECT_EQ(PixelAt(0, 5), original.at(W - 1, 5));
    Drag({{20, 20}, {40, 30}});
    HGLOBAL piece = Block(24, 20, 10, [](int, int) { return DWORD(0); });
    Run([&] { doc->Rotate(POINT{30, 25}, piece, doc->MaskDib->hDib); });
    EXPECT_EQ(GlobalSize(piece), 0u);
    EXPECT_NE(GlobalSize(doc->MaskDib->hDib), 0u);
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
}

// A whole-picture filter keeps the other picture and swaps it in and out.
TEST_F(EditSteps, WholePictureFilter)
{
    Run([&] { doc->Filter(Block(24, W, H, [](int x, int y) { return DWORD(Pattern(x, y) ^ 0xFFFFFF); })); });
    Picture inverted = original;
    for (DWORD& v : inverted.px) v ^= 0xFFFFFF;
    Expect(inverted, RECT{}, RECT{}, RECT{}, 0x4002, 1);
    EXPECT_EQ(doc->bWholeImage, 1);
    Run([&] { doc->DoUndo(); });
    Expect(original, RECT{}, RECT{}, RECT{}, 0x8002, 0);
    Run([&] { doc->DoRedo(); });
    Expect(inverted, RECT{}, RECT{}, RECT{}, 0x4002, 1);
}

// The free rotation line hands its constrained end to the program as an
// offset from its start; a line of no length hands nothing on.
TEST_F(EditSteps, RotationLine)
{
    TDibWindow::Info.iTool = TOOL_ROTATE;
    doc->iPrevTool = TOOL_LASSO;
    Drag({{50, 40}, {50, 40}});
    EXPECT_EQ(TDibWindow::Info.iTool, TOOL_ROTATE);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(TDibWindow::hDC, HDC(0));
    Drag({{50, 40}, {58, 43}, {60, 43}}, {VK_SHIFT});
    EXPECT_EQ(TDibWindow::Para.ptQuad[0].x, 0);
    EXPECT_EQ(TDibWindow::Para.ptQuad[1].x, 10);
    EXPECT_EQ(TDibWindow::Para.ptQuad[1].y, 0);
    EXPECT_EQ(TDibWindow::Info.iTool, TOOL_LASSO);
    EXPECT_EQ(GetCapture(), HWND(0));
    // The picture is not touched until the program hands the rotated selection back.
    EXPECT_EQ(PixelAt(55, 40), original.at(55, 40));
}

// What a step inside the selection keeps for its undo is in proportion to
// the rectangle it changed: well below one copy of the mask, let alone of
// the picture.
TEST_F(EditSteps, StepsInsideTheSelectionKeepOnlyTheirRectangle)
{
    auto stored = [&] {
        DWORD n = 0;
        for (TDib* d : {doc->UndoDib, doc->FloatDib, doc->FloatMsk})
            if (d && d->hDib) n += GlobalSize(d->hDib);
        for (TDib* d : doc->StashDib)
            if (d && d->hDib) n += GlobalSize(d->hDib);
        return n;
    };
    const DWORD mask = GlobalSize(doc->MaskDib->hDib);
    Drag({{20, 20}, {40, 30}});
    struct Step {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"cut", [&] { doc->Cut(clip, clipMask); }},
        {"paste",
            [&] {
                doc->Paste(clip, clipMask);
                Drag({{70, 50}, {70, 50}});
            }},
        {"move",
            [&] {
                Drag({{75, 55}, {80, 58}});
            }},
        {"rotate",
            [&] {
                Run([&] {
                    doc->FixChange();
                    doc->Rotate(POINT{60, 45}, Block(24, 10, 20, [](int, int) { return DWORD(0); }),
                        Block(8, 10, 20, [](int, int) { return DWORD(255); }));
                });
            }},
        {"filter",
            [&] {
                Run([&] {
                    doc->FixChange();
                    doc->Filter(Block(24, 10, 20, [](int, int) { return DWORD(0); }));
                });
            }},
        {"scale",
            [&] {
                TDibWindow::Info.iTool = TOOL_SCALE;
                Run([&] { doc->EnterSkewMode(); });
                Drag({{65, 55}, {70, 60}});
                TDibWindow::Info.iTool = TOOL_RECTSEL;
            }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (std::string(s.name) == "cut")
            Run(s.run);
        else
            s.run();
        EXPECT_NE(doc->wUndo & UNDO_DONE, 0);
        EXPECT_LT(stored(), mask / 2) << stored();
    }
}

// A move cut short (the capture taken away) ends as its release would: the
// pixels are laid at the last place and the step can be undone.
TEST_F(EditSteps, AMoveCutShortEndsWhereThePointerWas)
{
    Drag({{20, 20}, {40, 30}});
    MoveTo(25, 25);
    session.MouseDown();
    MoveTo(30, 25);
    EXPECT_EQ(TDibWindow::bMove, 1);
    Run([&] { SendMessage(doc->HWindow, WM_CANCELMODE, 0, 0); });
    EXPECT_EQ(TDibWindow::bMove, 0);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(doc->wUndo, UNDO_MOVE | UNDO_DONE);
    EXPECT_EQ(PixelAt(44, 25), original.at(39, 25));
    EXPECT_EQ(PixelAt(22, 25), kWhite);
    session.MouseUp();
    Run([&] { doc->DoUndo(); });
    EXPECT_EQ(PixelAt(25, 25), original.at(25, 25));
}

} // namespace
