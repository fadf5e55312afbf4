// The alpha channel: a mask file loaded into the selection as a step that
// Undo takes back (the selection's box and region with it), a mask saved
// under a typed name, and the channel shown in place of the picture, which
// Save never writes over the picture's file.
#include "platform/harness/dialog_harness.h"
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;

// An 8-bit grey file of w x h with level(x, y).
fixtures::Bmp GreyBmp(int w, int h, const std::function<int(int, int)>& level)
{
    fixtures::Bmp b;
    b.width = w, b.height = h, b.bits = 8;
    b.table = fixtures::GreyRamp();
    int stride = (w + 3) & ~3;
    b.pixels.assign(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.pixels[size_t(h - 1 - y) * stride + x] = std::uint8_t(level(x, y));
    return b;
}

BYTE MaskAt(TDib* mask, int x, int y) { return BYTE(mask->GetPixel(POINT{std::int16_t(x), std::int16_t(y)})); }

class AlphaChannel : public dochost::Session {
protected:
    TDibWindow* Document(int w = 200, int h = 150)
    {
        return Open("1", nullptr, [w, h] { return dochost::MakePicture(24, w, h, Pattern); });
    }
    // A selected box of level 255 in the mask, with its region.
    void Select(TDibWindow* doc, RECT box)
    {
        InProgram([&] {
            doc->MaskDib->FillDIB(&box, UINT(0), 255);
            doc->UpdateMask();
        });
    }
    BOOL LoadAlpha(TDibWindow* doc, const std::string& name)
    {
        BOOL loaded = FALSE;
        InProgram([&] { loaded = doc->OpenAlpha(); });
        EXPECT_TRUE(ts::harness::AnswerFileDialog(session, name));
        return loaded;
    }
};

TEST_F(AlphaChannel, ALoadedMaskChangesItsCornerAndUndoRestoresTheSelection)
{
    WriteFile("PIC/ALPHA.MSK", GreyBmp(100, 100, [](int x, int) { return x < 50 ? 200 : 0; }));
    TDibWindow* doc = Document();
    ASSERT_TRUE(doc);
    RECT before = {150, 100, 190, 140};
    Select(doc, before);
    ASSERT_TRUE(EqualRect(&doc->rcMask, &before));
    ASSERT_TRUE(doc->hRgn);
    EXPECT_TRUE(LoadAlpha(doc, "C:\\PIC\\ALPHA.MSK"));
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_ALPHA);
    EXPECT_EQ(MaskAt(doc->MaskDib, 10, 10), 200);
    EXPECT_EQ(MaskAt(doc->MaskDib, 60, 10), 0);
    EXPECT_EQ(MaskAt(doc->MaskDib, 160, 110), 255); // outside the file's 100 x 100
    EXPECT_EQ(MaskAt(doc->MaskDib, 120, 20), 0);
    RECT after = {0, 0, 190, 140};
    EXPECT_TRUE(EqualRect(&doc->rcMask, &after));
    EXPECT_TRUE(doc->hRgn);
    EXPECT_TRUE(PtInRegion(doc->hRgn, 10, 10));
    // Undo and redo, twice over: the masks, boxes and regions alternate.
    for (int round = 0; round < 2; ++round) {
        InProgram([&] { doc->DoUndo(); });
        EXPECT_EQ(MaskAt(doc->MaskDib, 10, 10), 0);
        EXPECT_EQ(MaskAt(doc->MaskDib, 160, 110), 255);
        EXPECT_TRUE(EqualRect(&doc->rcMask, &before));
        ASSERT_TRUE(doc->hRgn);
        EXPECT_FALSE(PtInRegion(doc->hRgn, 10, 10));
        EXPECT_TRUE(PtInRegion(doc->hRgn, 160, 110));
        InProgram([&] { doc->DoRedo(); });
        EXPECT_EQ(MaskAt(doc->MaskDib, 10, 10), 200);
        EXPECT_TRUE(EqualRect(&doc->rcMask, &after));
        ASSERT_TRUE(doc->hRgn);
        EXPECT_TRUE(PtInRegion(doc->hRgn, 10, 10));
    }
    EXPECT_TRUE(session.MessageBoxes().empty());
}

// A colour file arrives as grey levels; a file that is no picture says so
// and changes nothing; a floating paste is committed first.
TEST_F(AlphaChannel, ColourFilesComeAsGreyAndBadFilesChangeNothing)
{
    fixtures::Bmp colour;
    colour.width = 4, colour.height = 4, colour.bits = 24;
    colour.pixels.assign(4 * 4 * 3, 0);
    for (std::size_t i = 0; i < colour.pixels.size(); i += 3) colour.pixels[i + 2] = 255; // red
    WriteFile("PIC/RED.BMP", colour);
    fixtures::Bmp bad;
    bad.width = 0, bad.height = 3;
    WriteFile("PIC/BAD.MSK", bad);
    TDibWindow* doc = Document(8, 8);
    ASSERT_TRUE(doc);
    InProgram([&] {
        TDib* floating = dochost::MakePicture(24, 2, 2, Pattern);
        doc->FloatDib->SetHandle(floating->hDib);
        delete floating;
    });
    EXPECT_TRUE(LoadAlpha(doc, "C:\\PIC\\RED.BMP"));
    EXPECT_EQ(MaskAt(doc->MaskDib, 1, 1), TDib::GetGreyVal(255, 0, 0));
    EXPECT_EQ(MaskAt(doc->MaskDib, 5, 5), 0);
    EXPECT_EQ(doc->FloatDib->hDib, 0);

    WORD step = doc->wUndo;
    session.AnswerMessageBox(IDOK);
    EXPECT_FALSE(LoadAlpha(doc, "C:\\PIC\\BAD.MSK"));
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    std::string failed;
    ASSERT_TRUE(ts::text::Utf8ToSjis("\"C:\\PIC\\BAD.MSK\"の読込に失敗しました。", failed));
    EXPECT_EQ(session.MessageBoxes()[0].text, failed);
    EXPECT_EQ(MaskAt(doc->MaskDib, 1, 1), TDib::GetGreyVal(255, 0, 0));
    EXPECT_NE(step, 0);
}

// Shown, the channel is a grey picture the tools edit; shown and hidden
// again without edits it is the mask as it was. Save meanwhile writes the
// picture; Revert waits until the picture is back.
TEST_F(AlphaChannel, ShownTheChannelIsEditedButSaveWritesThePicture)
{
    WriteFile("PIC/PHOTO.BMP", GreyBmp(8, 8, [](int x, int y) { return x * 16 + y; }));
    TDibWindow* doc = Open("1", "C:\\PIC\\PHOTO.BMP", nullptr);
    ASSERT_TRUE(doc);
    doc->wFileFlags |= 1;
    RECT box = {2, 2, 5, 5};
    Select(doc, box);
    BOOL shown = FALSE;
    for (int round = 0; round < 2; ++round) {
        InProgram([&] { shown = doc->ShowAlpha(); });
        EXPECT_TRUE(shown);
        EXPECT_EQ(doc->bAlphaShown, 1);
        EXPECT_EQ(doc->wBytesPerPixel, 1);
        EXPECT_EQ(At(doc, doc->ptOrigin.x + 3, doc->ptOrigin.y + 3), RGB(255, 255, 255));
        EXPECT_EQ(At(doc, doc->ptOrigin.x + 6, doc->ptOrigin.y + 6), RGB(0, 0, 0));
        EXPECT_FALSE(doc->CanRevert());
        InProgram([&] { shown = doc->ShowAlpha(); });
        EXPECT_FALSE(shown);
        EXPECT_EQ(MaskAt(doc->MaskDib, 3, 3), 255);
        EXPECT_EQ(MaskAt(doc->MaskDib, 1, 1), 0);
        EXPECT_TRUE(EqualRect(&doc->rcMask, &box));
        EXPECT_EQ(At(doc, doc->ptOrigin.x + 6, doc->ptOrigin.y + 6), RGB(102, 102, 102));
        EXPECT_TRUE(doc->CanRevert());
    }
    // An edit of the shown channel becomes the mask.
    InProgram([&] {
        doc->ShowAlpha();
        doc->Dib->SetPixel(POINT{7, 7}, 255);
        ++doc->iModified;
    });
    state->realSave = true;
    BOOL saved = FALSE;
    InProgram([&] { saved = doc->Save(); });
    EXPECT_TRUE(saved);
    TDib back;
    std::string path = "C:\\PIC\\PHOTO.BMP";
    ASSERT_TRUE(back.ReadFile(path.data()));
    EXPECT_EQ(back.GetPixel(POINT{3, 3}), DWORD(3 * 16 + 3) * 0x010101u); // the picture, not the mask
    EXPECT_EQ(back.GetPixel(POINT{7, 7}), DWORD(7 * 16 + 7) * 0x010101u);
    back.Clear();
    InProgram([&] { doc->ShowAlpha(); });
    EXPECT_EQ(MaskAt(doc->MaskDib, 7, 7), 255);
    RECT grown = {2, 2, 8, 8};
    EXPECT_TRUE(EqualRect(&doc->rcMask, &grown));
    state->realSave = false;
}

TEST_F(AlphaChannel, SavedMaskTakesTheMskExtension)
{
    TDibWindow* doc = Document(6, 4);
    ASSERT_TRUE(doc);
    Select(doc, RECT{1, 1, 3, 2});
    BOOL saved = FALSE;
    InProgram([&] { saved = doc->SaveAlphaAs(); });
    ts::user::ControlInfo edit;
    ASSERT_TRUE(ts::harness::ReadDialogItem(ts::harness::FrontDialog(), kIdFileName, edit));
    EXPECT_EQ(edit.text, "*.msk"); // no name of its own: the pattern
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\PIC2"));
    EXPECT_TRUE(saved);
    TDib mask;
    std::string path = "C:\\PIC2.MSK";
    ASSERT_TRUE(mask.ReadFile(path.data()));
    EXPECT_EQ(mask.Header.biBitCount, 8);
    EXPECT_EQ(mask.Header.biWidth, 6);
    EXPECT_EQ(mask.GetPixel(POINT{1, 1}), 0xFFFFFFu);
    EXPECT_EQ(mask.GetPixel(POINT{3, 1}), 0u);
    mask.Clear();
}

} // namespace
