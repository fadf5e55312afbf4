// The document window as the editor's user meets it: its caption for a new
// picture, a file and a picture made in memory; the save prompt on closing;
// the click that only activates; the colours shown for grey pictures; the
// class-wide records as the library starts them; and the picture on the
// screen at 1:1, centred or scrolled.
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;

class DocumentWindow : public dochost::Session {};

// Makes the on-disk twin of the pattern pictures made in memory: a 24-bit BMP whose pixel (x, y),
// counted from the top left, is Pattern(x, y).
fixtures::Bmp PatternBmp(int w, int h)
{
    fixtures::Bmp b;
    b.width = w, b.height = h, b.bits = 24;
    // BMP rows are padded to a multiple of four bytes: a width of 8 needs 24 bytes and no padding,
    // a width of 5 needs 15 and gets 16.
    int stride = (w * 3 + 3) & ~3;
    b.pixels.assign(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = Pattern(x, y);
            // Rows are stored bottom up, so y = 0 goes into the last row of the buffer. The three
            // bytes of a pixel are blue, green, red.
            std::uint8_t* p = &b.pixels[size_t(h - 1 - y) * stride + 3 * x];
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    return b;
}

TEST_F(DocumentWindow, CaptionsOfNewFileAndMemoryPictures)
{
    // With the drive, the 70-letter name and the extension this makes a path of 293 characters,
    // beyond the 260 of MAX_PATH. The caption must still show the whole file name, and
    // lpszFileName the whole path.
    std::string longDir = "PIC\\" + std::string(120, 'D') + "\\" + std::string(90, 'E');
    WriteFile("PIC/PHOTO.BMP", PatternBmp(8, 8));
    WriteFile(
        std::string("PIC/") + std::string(120, 'D') + "/" + std::string(90, 'E') + "/" + std::string(70, 'N') + ".BMP",
        PatternBmp(8, 8));
    struct Case {
        const char* title;
        std::string name; // "<null>": a picture made in memory
        std::string caption;
        std::string fileName;
        BOOL untitled;
    } cases[] = {
        {"3", "", "3-Untitled", "3-Untitled", 1},
        {"3", "C:\\PIC\\PHOTO.BMP", "3-PHOTO.BMP", "C:\\PIC\\PHOTO.BMP", 0},
        {"3", "<null>", "3-Untitled3", "Untitled3", 1},
        {"12", "C:\\" + longDir + "\\" + std::string(70, 'N') + ".BMP", "12-" + std::string(70, 'N') + ".BMP",
            "C:\\" + longDir + "\\" + std::string(70, 'N') + ".BMP", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A picture made in memory is opened with a null name and a function that builds it. An
        // empty name is a different case: it asks for a new picture.
        bool memory = c.name == "<null>";
        TDibWindow* doc = Open(c.title, memory ? nullptr : c.name.c_str(),
            memory ? std::function<TDib*()>([] { return dochost::MakePicture(24, 8, 8, Pattern); }) : nullptr);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Caption(doc->HWindow), c.caption);
        EXPECT_EQ(std::string(doc->lpszCaption), c.caption);
        EXPECT_EQ(std::string(doc->lpszFileName), c.fileName);
        EXPECT_EQ(doc->bHasImage, 1);
        EXPECT_EQ(doc->bUntitled, c.untitled);
        // Only the picture read from a file starts unmodified. New and in-memory pictures exist
        // nowhere on disk, so they count as changed from the start.
        EXPECT_EQ(doc->iModified, c.name.empty() || memory ? 1 : 0);
    }
    EXPECT_TRUE(session.MessageBoxes().empty());
}

TEST_F(DocumentWindow, UnreadableFileSaysSoAndLeavesNoPicture)
{
    fixtures::Bmp bad;
    // The zero width is what makes the file unreadable.
    bad.width = 0, bad.height = 5;
    WriteFile("PIC/BAD.BMP", bad);
    // The answer has to be waiting before Open, because the message box comes up while the file is
    // being loaded.
    session.AnswerMessageBox(IDOK);
    TDibWindow* doc = Open("4", "C:\\PIC\\BAD.BMP", nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->bHasImage, 0);
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    std::string expected;
    // The window's texts are Shift-JIS while this source is UTF-8, so the expected text is
    // converted before the bytes are compared.
    ASSERT_TRUE(ts::text::Utf8ToSjis("\"C:\\PIC\\BAD.BMP\"の読込に失敗しました。", expected));
    EXPECT_EQ(session.MessageBoxes()[0].text, expected);
    // The window forgets the name; the program closes it, having no picture.
    EXPECT_EQ(std::string(doc->lpszFileName), "");
    EXPECT_EQ(Caption(doc->HWindow), "4-");
}

TEST_F(DocumentWindow, NewPictureFollowsNewFileDataAndTheBackground)
{
    // 2 x 1 inches at a resolution of 30 must come out as 60 x 30 pixels.
    TDibWindow::NewFileData.wWidth = 2, TDibWindow::NewFileData.wHeight = 1;
    TDibWindow::NewFileData.wWidthUnit = TDibWindow::NewFileData.wHeightUnit = 1; // inches
    TDibWindow::NewFileData.wResolution = 30, TDibWindow::NewFileData.wMode = 1; // grey
    TDibWindow::Info.crBack = RGB(0, 0, 255);
    TDibWindow* doc = Open("1", "", nullptr);
    // The record is shared by the whole class, so it goes back to its defaults before an assertion
    // can end the test early.
    TDibWindow::NewFileData = TNewFileData{};
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->wWidth, 60);
    EXPECT_EQ(doc->wHeight, 30);
    EXPECT_EQ(doc->wBytesPerPixel, 1);
    // The blue background of a grey picture is its grey level, as GetColor shows it.
    BYTE g = TDib::GetGreyVal(0, 0, 255);
    EXPECT_EQ(doc->GetColor(1), RGB(g, g, g));
    // The multiplication copies the grey level into all three colour bytes: a level of 0x1D would
    // give 0x1D1D1D.
    EXPECT_EQ(doc->dwBackColor, DWORD(g) * 0x010101u);
    // (59, 29) is the bottom right pixel of the 60 x 30 picture, so the fill must have reached the
    // far corner.
    EXPECT_EQ(doc->Dib->GetPixel(POINT{59, 29}), DWORD(g) * 0x010101u);
}

TEST_F(DocumentWindow, GreyPicturesShowTheirColoursAsGrey)
{
    TDibWindow* grey = Open("1", nullptr, [] { return dochost::MakePicture(8, 4, 4, [](int, int) { return 0; }); });
    TDibWindow* rgb = Open("2", nullptr, [] { return dochost::MakePicture(24, 4, 4, [](int, int) { return 0; }); });
    ASSERT_TRUE(grey && rgb);
    // Both windows read this one record. The difference below comes from their depth alone: the
    // grey one turns pure red into level 77, the other returns it unchanged.
    TDibWindow::Info.crFore = RGB(255, 0, 0);
    TDibWindow::Info.crBack = RGB(10, 20, 30);
    EXPECT_EQ(grey->GetColor(0), RGB(77, 77, 77));
    EXPECT_EQ(rgb->GetColor(0), RGB(255, 0, 0));
    EXPECT_EQ(rgb->GetColor(1), RGB(10, 20, 30));
}

TEST_F(DocumentWindow, ClassWideRecordsStartAsTheProgramExpects)
{
    // A newly built record shows the constructor's defaults, whatever has been written to the
    // shared TDibWindow::Info.
    TDibInfo info;
    EXPECT_EQ(info.cmykCursor, 0xFFFFFFFFu);
    EXPECT_EQ(info.cmykFore, 0xFFFFFFFFu);
    EXPECT_EQ(info.crBack, 0x00FFFFFFu);
    EXPECT_EQ(info.cmykBack, 0u);
    EXPECT_EQ(info.iTool, 1);
    EXPECT_EQ(TDibWindow::wMagic, 1615);
    EXPECT_EQ(TDibWindow::uiBlurWidth, 2);
    EXPECT_EQ(TDibWindow::uiLassoBlurWidth, 2);
    EXPECT_EQ(TDibWindow::lopnPen.lopnWidth.x, 1);
    EXPECT_EQ(TDibWindow::NewFileData.wWidth, 320);
    EXPECT_EQ(TDibWindow::NewFileData.wHeight, 200);
    EXPECT_EQ(TDibWindow::NewFileData.wResolution, GetDeviceCaps(GetDC(0), LOGPIXELSX));
    EXPECT_EQ(TDibWindow::DevDepth, 24);
    for (HBRUSH b : TDibWindow::hBr) EXPECT_NE(b, 0);
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 4, 4, Pattern); });
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->iScale, 1);
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
    EXPECT_EQ(doc->bMarching, 1);
    EXPECT_EQ(doc->wBytesPerPixel, 3);
    EXPECT_EQ(doc->MaskDib->Header.biBitCount, 8);
    EXPECT_EQ(doc->MaskDib->Header.biWidth, 4);
    // This asks only that the objects exist, not that they hold any pixels yet.
    EXPECT_TRUE(doc->UndoDib && doc->FloatDib && doc->FloatMsk);
    EXPECT_EQ(std::string(doc->GetClassName()), "KVTCHILD");
    EXPECT_EQ(TDibWindow::Info.rcLastImage.right, 4);
}

// Closing asks only about a changed picture; Cancel keeps the window.
TEST_F(DocumentWindow, SavePromptOnlyWhenModified)
{
    std::string converted, named, unnamed;
    ASSERT_TRUE(ts::text::Utf8ToSjis(
        "ファイルはビットマップに変換されています。\r ビットマップとして保存しますか？", converted));
    ASSERT_TRUE(ts::text::Utf8ToSjis("\"Untitled7\"は変更されています。保存しますか？", named));
    WriteFile("PIC/PHOTO.BMP", PatternBmp(8, 8));

    TDibWindow* clean = Open("6", "C:\\PIC\\PHOTO.BMP", nullptr);
    ASSERT_TRUE(clean);
    // The handle is kept apart from the object, so that the check after closing need not read the
    // object.
    HWND cleanWindow = clean->HWindow;
    // The message is only queued here; the close and any prompt happen inside Run.
    PostMessage(cleanWindow, WM_CLOSE, 0, 0);
    session.Run();
    EXPECT_TRUE(session.MessageBoxes().empty());
    EXPECT_FALSE(IsWindow(cleanWindow));

    TDibWindow* doc = Open("7", nullptr, [] { return dochost::MakePicture(24, 8, 8, Pattern); });
    ASSERT_TRUE(doc);
    HWND h = doc->HWindow;
    session.AnswerMessageBox(IDCANCEL);
    PostMessage(h, WM_CLOSE, 0, 0);
    session.Run();
    // The list of message boxes grows through the whole test, so the three prompts are counted as
    // 1, 2 and 3.
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].text, named);
    // The low four bits of the style hold the button set; icon and default button bits lie above
    // them and are left out.
    EXPECT_EQ(session.MessageBoxes()[0].style & 0x0F, UINT(MB_YESNOCANCEL));
    EXPECT_TRUE(IsWindow(h));

    // Cancel left the same window open and still modified. With this flag value its next prompt
    // asks about saving as a bitmap instead of naming the picture.
    doc->wFileFlags = 2;
    session.AnswerMessageBox(IDYES);
    PostMessage(h, WM_CLOSE, 0, 0);
    session.Run();
    ASSERT_EQ(session.MessageBoxes().size(), 2u);
    EXPECT_EQ(session.MessageBoxes()[1].text, converted);
    EXPECT_FALSE(IsWindow(h));
    ASSERT_FALSE(state->calls.empty());
    EXPECT_EQ(state->calls.back(), "Save");

    TDibWindow* other = Open("8", nullptr, [] { return dochost::MakePicture(24, 8, 8, Pattern); });
    ASSERT_TRUE(other);
    h = other->HWindow;
    session.AnswerMessageBox(IDNO);
    PostMessage(h, WM_CLOSE, 0, 0);
    session.Run();
    EXPECT_EQ(session.MessageBoxes().size(), 3u);
    EXPECT_FALSE(IsWindow(h));
}

// The first click on an inactive document only brings it to the front.
TEST_F(DocumentWindow, ActivatingClickNeverReachesTheTool)
{
    TDibWindow* a = Open(
        "1", nullptr, [] { return dochost::MakePicture(24, 100, 100, Pattern); }, 300, 300, 0, 0);
    // Opened second, this window is the active one, which leaves the first inactive for the click.
    // The two lie side by side, so neither covers the other.
    TDibWindow* b = Open(
        "2", nullptr, [] { return dochost::MakePicture(24, 100, 100, Pattern); }, 300, 300, 400, 0);
    ASSERT_TRUE(a && b);
    TDibWindow::Info.iTool = TOOL_TEXT;
    RECT ca = Client(a);
    // Calls recorded while the windows opened are dropped, so the empty list below speaks for the
    // click alone.
    state->calls.clear();
    session.ClickClient(a->HWindow, ca.right / 2, ca.bottom / 2);
    EXPECT_TRUE(state->calls.empty());
    // The low word of the result is the active child's handle; the high word carries the maximised
    // state and is masked off.
    EXPECT_EQ(SendMessage(GetParent(a->HWindow), WM_MDIGETACTIVE, 0, 0) & 0xFFFF, a->HWindow);
    session.ClickClient(a->HWindow, ca.right / 2, ca.bottom / 2);
    ASSERT_EQ(state->calls.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and lets the
    // rest of the recorded text vary.
    EXPECT_EQ(state->calls[0].rfind("TextLButtonDown", 0), 0u);
    // Activation told the frame to refresh the palette and the colour chips.
    EXPECT_GT(state->paletteQueries, 0);
    EXPECT_GT(state->colourCommands, 0);
}

// A picture smaller than the client area is centred with nothing to scroll;
// a larger one starts at the top left and scrolls in units of 8.
TEST_F(DocumentWindow, PictureAtOneToOneCentredOrScrolled)
{
    TDibWindow* small = Open(
        "1", nullptr, [] { return dochost::MakePicture(24, 64, 48, Pattern); }, 500, 400);
    ASSERT_TRUE(small);
    RECT c = Client(small);
    EXPECT_EQ(small->ptOrigin.x, (c.right - 64) / 2);
    EXPECT_EQ(small->ptOrigin.y, (c.bottom - 48) / 2);
    EXPECT_EQ(small->Scroller->XRange, 0);
    EXPECT_EQ(small->Scroller->YRange, 0);
    // Steps of 7 and 5 sample 91 points instead of reading all 3072 pixels from the screen.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 5)
            ASSERT_EQ(At(small, small->ptOrigin.x + x, small->ptOrigin.y + y), Pattern(x, y)) << x << "," << y;
    // Outside the picture: the class background.
    EXPECT_EQ(At(small, small->ptOrigin.x - 1, small->ptOrigin.y), RGB(192, 192, 192));

    TDibWindow* large = Open(
        "2", nullptr, [] { return dochost::MakePicture(24, 700, 600, Pattern); }, 500, 400, 10, 10);
    ASSERT_TRUE(large);
    c = Client(large);
    EXPECT_EQ(large->ptOrigin.x, 0);
    EXPECT_EQ(large->ptOrigin.y, 0);
    EXPECT_EQ(large->Scroller->XUnit, 8);
    // The hidden part is rounded up to whole units, or the last pixels could never be reached.
    // With a client width of 480, 220 pixels are hidden and the range is 28 units, or 224 pixels.
    EXPECT_EQ(large->Scroller->XRange, (700 - c.right + 7) / 8);
    EXPECT_EQ(large->Scroller->YRange, (600 - c.bottom + 7) / 8);
    EXPECT_EQ(At(large, 0, 0), Pattern(0, 0));
    EXPECT_EQ(At(large, c.right - 1, c.bottom - 1), Pattern(c.right - 1, c.bottom - 1));
    // Scrolled to the end, the last pixel is in view.
    PostMessage(large->HWindow, WM_HSCROLL, SB_BOTTOM, 0);
    PostMessage(large->HWindow, WM_VSCROLL, SB_BOTTOM, 0);
    session.Run();
    LONG sx = large->Scroller->XPos * 8, sy = large->Scroller->YPos * 8;
    EXPECT_GE(sx + c.right, 700);
    EXPECT_EQ(At(large, 699 - sx, 599 - sy), Pattern(699, 599));
    EXPECT_EQ(At(large, 0, 0), Pattern(sx, sy));
    // Because of the rounding, the end position can show up to 7 columns beyond the picture. With
    // a client width of 480, sx is 224 and the last column would be pixel 703, past 699, so the
    // background is expected there.
    EXPECT_EQ(At(large, c.right - 1, 0), sx + c.right - 1 < 700 ? Pattern(sx + c.right - 1, sy) : RGB(192, 192, 192));
}

} // namespace
