// The editor as a user meets it: the frame with its menus, documents opened
// from the command line and by dropping files, the menu's enabling over the
// kinds of documents, the tool palette and its chips, the zoom and new-file
// dialogs, the information panel, help and the About box.
#include <map>

#include "editor/app/menu_enabling.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "tests/editor/app/editor_fixture.h"

using namespace editortest;
using ts::harness::Session;

TEST_F(Editor, FrameMenuAndPaletteAtStart)
{
    Start();
    ts::user::WindowInfo w;
    ASSERT_TRUE(session.FindWindow("KVTAPP", w));
    EXPECT_EQ(w.text, "Tessera Edit");
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(BarItem(0).text, Sjis("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(BarItem(7).text, Sjis("ﾍﾙﾌﾟ(&H)"));
    EXPECT_EQ(Item(24325).text, Sjis("取消(&U)") + "\x08" + "GRPH+BS");
    // The palette: beside the right edge, below the caption and the menu bar.
    ASSERT_TRUE(session.FindWindow("KVTTOOL", w));
    ts::user::WindowInfo chip;
    ASSERT_TRUE(session.FindWindow("KVTCOLOR", chip));
    int caption = GetSystemMetrics(SM_CYCAPTION);
    HWND panel = GetParent(w.hwnd);
    RECT r;
    GetWindowRect(panel, &r);
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXFULLSCREEN) - 48);
    EXPECT_EQ(r.top, caption + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(r.right - r.left, 48);
    EXPECT_EQ(r.bottom - r.top, caption + 264);
    EXPECT_EQ(w.client.right - w.client.left, 48);
    EXPECT_EQ(w.client.bottom - w.client.top, 216);
    // The chips: foreground at (2, 218), background at (21, 237) in the
    // palette, 24 x 24 each.
    POINT inPanel{0, 0};
    ClientToScreen(panel, &inPanel);
    int chips = 0;
    for (const auto& c : session.Windows()) {
        if (c.className != "KVTCOLOR") continue;
        ++chips;
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.rect.left - inPanel.x, c.id == 103 ? 2 : 21);
        EXPECT_EQ(c.rect.top - inPanel.y, c.id == 103 ? 218 : 237);
        EXPECT_EQ(c.rect.right - c.rect.left, 24);
        EXPECT_EQ(c.rect.bottom - c.rect.top, 24);
    }
    EXPECT_EQ(chips, 2);
    EXPECT_EQ(w.rect.left, inPanel.x);
    EXPECT_EQ(w.rect.top, inPanel.y);
    // No document: the document popups are greyed as a whole, and so are Print and Export.
    OpenAndCloseMenu();
    for (int pos = 1; pos <= 5; ++pos) EXPECT_TRUE(BarItem(pos).grey) << pos;
    EXPECT_FALSE(BarItem(0).grey);
    EXPECT_FALSE(BarItem(6).grey);
    EXPECT_TRUE(Item(120).grey);
    EXPECT_TRUE(Item(131).grey);
    EXPECT_TRUE(Item(700).grey);
    EXPECT_FALSE(Item(812).grey);
}

TEST_F(EnglishEditor, HelpInEnglish)
{
    Start();
    session.Key(VK_F1);
    EXPECT_EQ(ts::user::HelpWindowText().rfind("Tessera Edit Help: Index\n", 0), 0u);
    Command(981);
    EXPECT_NE(ts::user::HelpWindowText().find("Any Factor takes a whole number from 1 to 16"), std::string::npos);
    EXPECT_EQ(ts::user::HelpWindowText().find(Sjis("矩形選択")), std::string::npos);
}

TEST_F(EnglishEditor, EnglishTextsWithoutDoubleByteCharacters)
{
    Start();
    EXPECT_EQ(BarItem(0).text, "&File");
    EXPECT_EQ(Item(24331).text, "&New");
    EXPECT_EQ(Item(24321).text,
        "&Copy\x08"
        "CTRL+INS");
}

TEST_F(Editor, CommandLineNamesOpenWindowsWithConsecutiveTitles)
{
    std::string a = Picture("A.BMP"), b = Picture("B B.BMP");
    Start(a + "  \"" + b + "\"");
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 2u);
    std::vector<std::string> titles{docs[0].text, docs[1].text};
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles[0], "1-A.BMP");
    EXPECT_EQ(titles[1], "2-B B.BMP");
    // A name that cannot be read opens nothing, and the number is used up.
    std::string missing = "C:\\NONE.BMP";
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(session.DropFiles({missing, a}, 300, 300));
    docs = Documents();
    ASSERT_EQ(docs.size(), 3u);
    bool fourth = false;
    for (const auto& d : docs) fourth |= d.text == "4-A.BMP";
    EXPECT_TRUE(fourth);
}

TEST_F(Editor, DroppedFileOpens)
{
    std::string a = Picture("DROP.BMP");
    Start();
    EXPECT_TRUE(Documents().empty());
    ASSERT_TRUE(session.DropFiles({a}, 400, 300));
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].text, "1-DROP.BMP");
    // The menu follows the new document.
    OpenAndCloseMenu();
    for (int pos = 1; pos <= 5; ++pos) EXPECT_FALSE(BarItem(pos).grey) << pos;
}

// Greyed as the enabling routine says, or because the command's operation is
// not in the program yet.
#define EXPECT_GREY(id, byRoutine) EXPECT_EQ(Item(id).grey, (byRoutine) || tsedit::CommandAwaiting(id)) << #id

TEST_F(Editor, MenuEnablingOverTheDocumentKinds)
{
    // Grey and RGB documents, then the RGB one shown as HSL and as HSB; the
    // CMYK row is in the New test.
    Start(Picture("RGB.BMP") + " " + Picture("GREY.BMP", 8));
    struct Row {
        const char* name;
        const char* caption;
        bool grey, rgb, cmyk, hsl, hsb, colour; // greyed by the routine
    };
    const Row rows[] = {
        {"grey", "2-GREY.BMP", true, false, false, true, true, true},
        {"RGB", "1-RGB.BMP", false, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ts::user::WindowInfo w;
        ASSERT_TRUE(session.FindWindow("KVTCHILD", w, r.caption));
        SendMessage(GetParent(w.hwnd), WM_MDIACTIVATE, WPARAM(w.hwnd), 0);
        session.Run();
        OpenAndCloseMenu();
        EXPECT_GREY(357, r.grey);
        EXPECT_GREY(360, r.rgb);
        EXPECT_GREY(361, r.cmyk);
        EXPECT_GREY(362, r.hsl);
        EXPECT_GREY(363, r.hsb);
        EXPECT_GREY(414, r.colour);
        EXPECT_GREY(415, r.colour);
        for (int pos = 1; pos <= 5; ++pos) EXPECT_FALSE(BarItem(pos).grey) << pos;
        // No selection yet: select-none, invert, cut, copy and the transforms.
        for (UINT id : {602u, 601u, 24320u, 24321u, 430u, 434u, 440u, 453u}) EXPECT_GREY(id, true);
        EXPECT_GREY(24322, true); // the editor's clipboard is empty
        EXPECT_GREY(24325, true); // nothing to undo
        EXPECT_GREY(200, true);
        EXPECT_GREY(700, false);
        EXPECT_GREY(702, false);
        EXPECT_GREY(100, false);
        EXPECT_GREY(600, false);
        EXPECT_EQ(Item(353).text, Sjis("αﾁｬﾈﾙ編集(&E)"));
    }
    // The colour document shown as HSL, then as HSB.
    ts::user::WindowInfo w;
    ASSERT_TRUE(session.FindWindow("KVTCHILD", w, "1-RGB.BMP"));
    SendMessage(GetParent(w.hwnd), WM_MDIACTIVATE, WPARAM(w.hwnd), 0);
    session.Run();
    const Row views[] = {
        {"HSL", "1-RGB.BMP", false, false, false, true, false, false},
        {"HSB", "1-RGB.BMP", false, false, false, false, true, false},
    };
    for (const Row& r : views) {
        SCOPED_TRACE(r.name);
        Command(r.hsl ? 362 : 363);
        OpenAndCloseMenu();
        EXPECT_GREY(357, r.grey);
        EXPECT_GREY(360, r.rgb);
        EXPECT_GREY(361, r.cmyk);
        EXPECT_GREY(362, r.hsl);
        EXPECT_GREY(363, r.hsb);
        EXPECT_GREY(414, r.colour);
        EXPECT_GREY(415, r.colour);
    }
}

TEST_F(Editor, NewDocumentFromTheDialogInEachMode)
{
    Start();
    struct Case {
        int mode;
    };
    for (Case c : {Case{0}, Case{1}, Case{2}}) {
        Command(24331);
        HWND d = ts::harness::FrontDialog();
        ASSERT_TRUE(d);
        char caption[32] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), Sjis("新規作成"));
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 101, "40"));
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 102, "0")); // kept: 0 is not a size
        ASSERT_TRUE(ts::harness::ChooseItem(session, d, 114, c.mode));
        ts::harness::ClickItem(session, d, IDOK);
        EXPECT_EQ(Documents().size(), std::size_t(c.mode + 1));
    }
    EXPECT_EQ(TDibWindow::NewFileData.wWidth, 40);
    EXPECT_EQ(TDibWindow::NewFileData.wHeight, 200);
    // The CMYK document's mode items.
    OpenAndCloseMenu();
    EXPECT_GREY(357, false);
    EXPECT_GREY(360, false);
    EXPECT_GREY(361, true);
    EXPECT_GREY(362, true);
    EXPECT_GREY(363, true);
    EXPECT_GREY(414, false);
    bool third = false;
    for (const auto& d : Documents()) third |= d.text == "3-Untitled";
    EXPECT_TRUE(third);
}

TEST_F(Editor, ToolButtonsSelectTheirToolsAndCursor)
{
    Start(Picture("TOOLS.BMP"));
    ts::user::WindowInfo tools;
    ASSERT_TRUE(session.FindWindow("KVTTOOL", tools));
    for (int cell = 0; cell < 18; ++cell) {
        session.Click(tools.client.left + (cell % 2) * 24 + 12, tools.client.top + (cell / 2) * 24 + 12);
        EXPECT_EQ(TDibWindow::Info.iTool, cell + 1) << cell;
    }
    // Below the last row and right of the second column: cell 17.
    session.Click(tools.client.left + 47, tools.client.top + 215);
    EXPECT_EQ(TDibWindow::Info.iTool, 18);
    // The document shows the tool's cursor.
    session.Click(tools.client.left + 12, tools.client.top + 4 * 24 + 12); // tool 9
    ts::user::WindowInfo doc;
    ASSERT_TRUE(session.FindWindow("KVTCHILD", doc));
    session.MoveMouse(doc.client.left + 10, doc.client.top + 10);
    EXPECT_EQ(session.Cursor().id, 9);
    // A double click selects on the press, then asks for the settings: the
    // zoom tool has none, so the scale stays (zoom out stays enabled).
    session.DoubleClick(tools.client.left + 36, tools.client.top + 2 * 24 + 12); // tool 6
    EXPECT_EQ(TDibWindow::Info.iTool, 6);
    OpenAndCloseMenu();
    EXPECT_GREY(700, false);
    EXPECT_GREY(701, false);
}

TEST_F(Editor, ZoomDialogRangeMessageAndReduction)
{
    Start(Picture("ZOOM.BMP"));
    session.Key('W', {VK_MENU});
    session.Key('F');
    HWND d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    ts::user::ControlInfo edit;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 101, edit));
    EXPECT_EQ(edit.text, "1");
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 101, "0"));
    session.Key(VK_RETURN);
    ASSERT_FALSE(session.MessageBoxes().empty());
    EXPECT_EQ(session.MessageBoxes().back().text, Sjis("1 - 16 の整数を入力して下さい。"));
    EXPECT_EQ(session.MessageBoxes().back().caption, Sjis("入力エラ－"));
    ASSERT_EQ(ts::harness::FrontDialog(), d); // still open
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 101, "16"));
    ts::harness::ClickItem(session, d, 103);
    session.Key(VK_RETURN);
    EXPECT_FALSE(IsWindow(d));
    // At -16 zoom out is greyed.
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(701).grey);
    EXPECT_FALSE(Item(700).grey);
}

TEST_F(Editor, InformationPanelDuringARotationDrag)
{
    Start(Picture("INFO.BMP"));
    Command(812);
    HWND panel = WindowCaptioned(Sjis("ｲﾝﾌｫﾒｰｼｮﾝ"));
    ASSERT_TRUE(panel);
    ts::user::WindowInfo w;
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(812).grey);
    Command(434); // free rotation
    EXPECT_EQ(TDibWindow::Info.iTool, 22);
    ASSERT_TRUE(session.FindWindow("KVTCHILD", w));
    POINT origin = ImageOrigin(w);
    int x0 = origin.x, y0 = origin.y;
    session.MoveMouse(x0, y0);
    session.MouseDown();
    session.MoveMouse(x0 + 5, y0 + 5);
    session.MoveMouse(x0 + 10, y0 + 10);
    auto text = [&](int id) {
        ts::user::ControlInfo c;
        return ts::harness::ReadDialogItem(panel, id, c) ? c.text : std::string("(none)");
    };
    EXPECT_EQ(text(203), "D");
    EXPECT_EQ(text(204), "A");
    EXPECT_EQ(text(101), "0");
    EXPECT_EQ(text(102), "0");
    EXPECT_EQ(text(103), " 14.1");
    EXPECT_EQ(text(104), " 45.0");
    EXPECT_EQ(text(105), "");
    session.MouseUp();
    // At rest over the picture: the position and the colour, in both packings.
    session.MoveMouse(x0 + 3, y0 + 2);
    EXPECT_EQ(text(101), "3");
    EXPECT_EQ(text(102), "2");
    EXPECT_EQ(text(105), "9"); // red 3 x 3
    EXPECT_EQ(text(106), "10"); // green 2 x 5
    EXPECT_EQ(text(107), "128");
    EXPECT_EQ(text(203), "");
    // Closed by the user, the panel can be opened again.
    SendMessage(panel, WM_CLOSE, 0, 0);
    session.Run();
    Command(812);
    EXPECT_TRUE(WindowCaptioned(Sjis("ｲﾝﾌｫﾒｰｼｮﾝ")));
}

// The chips open the colour dialog (KVTART 12) in the document's model; the
// colour chosen becomes the tool colour in both packings and the chip's.
TEST_F(Editor, ColourChipsOpenTheColourDialogInTheDocumentsModel)
{
    Start(Picture("RGB.BMP") + " " + Picture("GREY.BMP", 8));
    ts::user::WindowInfo fore, back;
    for (const auto& w : session.Windows())
        if (w.className == "KVTCOLOR") (w.id == 103 ? fore : back) = w;
    ASSERT_TRUE(fore.hwnd && back.hwnd);
    // The grey document is active: one level, on the background chip.
    session.Click(back.client.left + 10, back.client.top + 10);
    HWND d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    ts::user::ControlInfo c;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 231, c));
    EXPECT_TRUE(c.visible);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 231, "50"));
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
    EXPECT_EQ(TDibWindow::Info.crBack, RGB(50, 50, 50));
    EXPECT_EQ(session.Pixel(back.client.left + 10, back.client.top + 10), RGB(50, 50, 50));

    // The colour document: red, green and blue typed.
    HWND rgb = 0, client = 0;
    for (const auto& w : Documents())
        if (w.text.find("RGB") != std::string::npos) rgb = w.hwnd, client = w.parent;
    ASSERT_TRUE(rgb);
    SendMessage(client, WM_MDIACTIVATE, WPARAM(rgb), 0);
    session.Run();
    session.Click(fore.client.left + 10, fore.client.top + 10);
    d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 201, c));
    EXPECT_TRUE(c.visible);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 201, "10"));
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 202, "200"));
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 203, "30"));
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
    EXPECT_EQ(TDibWindow::Info.crFore, RGB(10, 200, 30));
    BYTE ink[4];
    EXPECT_EQ(TDibWindow::Info.cmykFore, KvtRgbToCmyk(ink, 10, 200, 30));
    EXPECT_EQ(session.Pixel(fore.client.left + 10, fore.client.top + 10), RGB(10, 200, 30));
    // Cancel keeps it.
    session.Click(fore.client.left + 10, fore.client.top + 10);
    d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 201, "99"));
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDCANCEL));
    EXPECT_EQ(TDibWindow::Info.crFore, RGB(10, 200, 30));
}

TEST_F(Editor, HelpAndAbout)
{
    Start();
    session.Key(VK_F1);
    ASSERT_FALSE(ts::harness::HelpRequests().empty());
    const auto& r = ts::harness::HelpRequests().back();
    EXPECT_EQ(r.command, HELP_CONTEXT);
    EXPECT_EQ(r.data, 0xC001u);
    EXPECT_EQ(r.file.substr(r.file.size() - 11), "\\Tsedit.HLP");
    // The help text beside the program: the index, then the commands.
    EXPECT_TRUE(r.shown);
    EXPECT_NE(ts::user::HelpWindowText().find(Sjis("Tessera Edit ﾍﾙﾌﾟ 索引")), std::string::npos);
    EXPECT_EQ(ts::user::HelpWindowText().find(Sjis("ｺﾏﾝﾄﾞ")), std::string::npos);
    Command(981);
    EXPECT_EQ(ts::harness::HelpRequests().back().data, 0xD801u);
    EXPECT_NE(ts::user::HelpWindowText().find(Sjis("矩形選択")), std::string::npos);
    EXPECT_EQ(ts::user::HelpWindowText().find("Any Factor"), std::string::npos); // the Japanese half
    Command(982);
    EXPECT_EQ(ts::harness::HelpRequests().back().command, HELP_HELPONHELP);

    Command(990);
    HWND about = ts::harness::FrontDialog();
    ASSERT_TRUE(about);
    ts::user::ControlInfo logo;
    ASSERT_TRUE(ts::harness::ReadDialogItem(about, 101, logo));
    int cx = (logo.rect.left + logo.rect.right) / 2, cy = (logo.rect.top + logo.rect.bottom) / 2;
    COLORREF first = session.Pixel(cx, logo.rect.top + 2);
    session.Click(cx, cy);
    COLORREF second = session.Pixel(cx, logo.rect.top + 2);
    EXPECT_NE(first, second);
    session.Click(cx, cy);
    EXPECT_EQ(session.Pixel(cx, logo.rect.top + 2), first);
    ts::harness::ClickItem(session, about, 1);
    EXPECT_FALSE(IsWindow(about));
}

TEST_F(Editor, OpenDialogListsBothPatternsPreviewsAndOpensTheTypedName)
{
    std::string name = Picture("OPENED.BMP");
    Picture("OTHER.DIB");
    Picture("NOTES.TXT");
    Start();
    // Cancelled: nothing opens and nothing is reported.
    session.Key('F', {VK_MENU});
    session.Key('O');
    HWND d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    std::size_t boxes = session.MessageBoxes().size();
    ts::harness::ClickItem(session, d, IDCANCEL);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(session.MessageBoxes().size(), boxes);

    session.Key('F', {VK_MENU});
    session.Key('O');
    d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    // The first filter lists the files of both its patterns; the name field
    // starts with its text selected, so what is typed replaces it.
    ts::user::ControlInfo files;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 1120, files));
    EXPECT_EQ(files.items, (std::vector<std::string>{"OPENED.BMP", "OTHER.DIB"}));
    session.TypeText(name);
    ts::user::ControlInfo typed;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 1152, typed));
    EXPECT_EQ(typed.text, name);
    // The program's template with the library's preview hook: with "内容表示"
    // checked, the named picture shows in the preview frame.
    ASSERT_TRUE(GetDlgItem(d, 1041));
    EXPECT_FALSE(IsDlgButtonChecked(d, 1041));
    ts::harness::ClickItem(session, d, 1041);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 1152, name));
    ts::user::ControlInfo frame1080;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 1080, frame1080));
    std::size_t blue = 0;
    for (int y = frame1080.rect.top; y < frame1080.rect.bottom; ++y)
        for (int x = frame1080.rect.left; x < frame1080.rect.right; ++x) blue += GetBValue(session.Pixel(x, y)) == 128;
    EXPECT_GT(blue, 100u);
    ts::harness::ClickItem(session, d, IDOK);
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].text, "1-OPENED.BMP");
    // The switch is remembered from the Open that succeeded, not from a cancelled one.
    for (bool cancelFirst : {true, false}) {
        session.Key('F', {VK_MENU});
        session.Key('O');
        d = ts::harness::FrontDialog();
        ASSERT_TRUE(d);
        EXPECT_TRUE(IsDlgButtonChecked(d, 1041)) << cancelFirst;
        if (cancelFirst) ts::harness::ClickItem(session, d, 1041);
        ts::harness::ClickItem(session, d, IDCANCEL);
    }
}

TEST_F(Editor, NewRightAfterCopyProposesTheCopiedSize)
{
    Start(Picture("COPY.BMP", 24, 37, 23));
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(24322).grey); // nothing copied yet
    session.Key('A', {VK_MENU});
    session.Key('A'); // select all
    session.Key(VK_INSERT, {VK_CONTROL}); // copy
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(24322).grey);
    session.Key('F', {VK_MENU});
    session.Key('N');
    HWND d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    auto text = [&](int id) {
        ts::user::ControlInfo c;
        return ts::harness::ReadDialogItem(d, id, c) ? c.text : std::string("(none)");
    };
    EXPECT_EQ(text(101), "37");
    EXPECT_EQ(text(102), "23");
    for (int combo : {111, 112, 113}) {
        ts::user::ControlInfo c;
        ASSERT_TRUE(ts::harness::ReadDialogItem(d, combo, c));
        EXPECT_EQ(c.selection, 0) << combo; // pixel, pixel, pixel/inch
    }
    session.Key(VK_RETURN);
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(TDibWindow::NewFileData.wWidth, 37);
    EXPECT_EQ(TDibWindow::NewFileData.wHeight, 23);
}

TEST_F(Editor, AcceleratorsWithAltLeaveTheNextKeyToTheDocument)
{
    Start(Picture("KEYS.BMP"));
    Command(600); // select all
    session.Key(VK_DELETE, {VK_SHIFT}); // cut
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(24325).grey);
    EXPECT_TRUE(Item(200).grey);
    session.Key(VK_BACK, {VK_MENU}); // undo: letting Alt go opens no menu
    EXPECT_TRUE(session.OpenMenus().empty());
    session.Key(VK_DELETE, {VK_SHIFT}); // so this cuts again
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(24325).grey);
    EXPECT_TRUE(Item(200).grey);
}

// Each popup's mnemonics are its own, so a key picks one item (in both
// languages).
void ExpectOneItemPerMnemonic(ts::harness::Session& session, HMENU menu, const std::string& where)
{
    std::map<char, std::string> seen;
    for (const auto& i : session.Menu(menu)) {
        if (i.popup) ExpectOneItemPerMnemonic(session, i.popup, i.text);
        std::size_t amp = i.text.find('&');
        if (i.separator || amp == std::string::npos || amp + 1 >= i.text.size()) continue;
        char key = char(std::tolower(static_cast<unsigned char>(i.text[amp + 1])));
        EXPECT_TRUE(seen.emplace(key, i.text).second) << where << ": " << seen[key] << " and " << i.text;
    }
}

TEST_F(Editor, MnemonicsPickOneItem)
{
    Start();
    ExpectOneItemPerMnemonic(session, GetMenu(frame), "bar");
}

TEST_F(EnglishEditor, MnemonicsPickOneItem)
{
    Start();
    ExpectOneItemPerMnemonic(session, GetMenu(frame), "bar");
}

TEST_F(Editor, InformationPanelDuringDragsOfEachKindOfTool)
{
    Start(Picture("DRAGS.BMP"));
    Command(812);
    HWND panel = WindowCaptioned(Sjis("ｲﾝﾌｫﾒｰｼｮﾝ"));
    ASSERT_TRUE(panel);
    ts::user::WindowInfo w;
    ASSERT_TRUE(session.FindWindow("KVTCHILD", w));
    POINT origin = ImageOrigin(w);
    auto text = [&](int id) {
        ts::user::ControlInfo c;
        return ts::harness::ReadDialogItem(panel, id, c) ? c.text : std::string("(none)");
    };
    struct Case {
        int tool;
        const char *w, *h, *v1, *v2, *v3, *v4;
    };
    // A drag from (0, 0) to (10, 10): sizes for the selections, the end
    // point for the gradient and the line, distance and angle for the
    // rotation line. The lasso's start is its last outline point.
    const Case cases[] = {
        {1, "W", "H", "0", "0", "10", "10"},
        {2, "W", "H", "0", "0", "10", "10"},
        {3, "W", "H", "10", "10", "0", "0"},
        {8, "X", "Y", "0", "0", "10", "10"},
        {9, "X", "Y", "0", "0", "10", "10"},
        {22, "D", "A", "0", "0", " 14.1", " 45.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Command(601); // nothing selected: a press starts a new drag
        Command(c.tool == 22 ? 434 : 900 + c.tool);
        ASSERT_EQ(TDibWindow::Info.iTool, c.tool);
        session.MoveMouse(origin.x, origin.y);
        session.MouseDown();
        session.MoveMouse(origin.x + 5, origin.y + 5);
        session.MoveMouse(origin.x + 10, origin.y + 10);
        EXPECT_EQ(text(203), c.w);
        EXPECT_EQ(text(204), c.h);
        EXPECT_EQ(text(101), c.v1);
        EXPECT_EQ(text(102), c.v2);
        EXPECT_EQ(text(103), c.v3);
        EXPECT_EQ(text(104), c.v4);
        for (int id = 105; id <= 111; ++id) EXPECT_EQ(text(id), "") << id;
        session.MouseUp();
        // Whatever the release opened (the gradient's mode dialog) is cancelled.
        for (HWND d = ts::harness::FrontDialog(); d && d != panel; d = ts::harness::FrontDialog()) {
            session.Key(VK_ESCAPE);
            if (IsWindow(d)) break;
        }
        session.Key(VK_ESCAPE);
    }
}

TEST_F(Editor, ColourChipOfACmykDocumentChoosesInks)
{
    Start();
    Command(24331);
    HWND d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 114, 2)); // Color(CMYK)
    ts::harness::ClickItem(session, d, IDOK);
    ASSERT_EQ(Documents().size(), 1u);
    ts::user::WindowInfo fore;
    for (const auto& w : session.Windows())
        if (w.className == "KVTCOLOR" && w.id == 103) fore = w;
    ASSERT_TRUE(fore.hwnd);
    session.Click(fore.client.left + 10, fore.client.top + 10);
    d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    // The inks, in per cent: pure cyan.
    ts::user::ControlInfo c;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 221, c));
    EXPECT_TRUE(c.visible);
    for (auto [id, value] : {std::pair{221, "100"}, {222, "0"}, {223, "0"}, {224, "0"}})
        ASSERT_TRUE(ts::harness::FillEdit(session, d, id, value));
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
    EXPECT_EQ(TDibWindow::Info.cmykFore, 0x000000FFu); // cyan in bits 0-7
    EXPECT_EQ(TDibWindow::Info.crFore, KvtCmykToRgb(255, 0, 0, 0));
    EXPECT_EQ(session.Pixel(fore.client.left + 10, fore.client.top + 10), COLORREF(TDibWindow::Info.crFore));
}

// A double click on each palette cell selects the tool and asks for its
// settings: a dialog for the tools that have one, nothing for the hand, the
// magnifier, the line, the pencil, the colour picker and the text tool.
TEST_F(Editor, DoubleClickOnEachToolOpensItsSettings)
{
    Start(Picture("SETTINGS.BMP"));
    ts::user::WindowInfo tools;
    ASSERT_TRUE(session.FindWindow("KVTTOOL", tools));
    for (int cell = 0; cell < 18; ++cell) {
        const int tool = cell + 1;
        SCOPED_TRACE(tool);
        const bool none = tool == 5 || tool == 6 || tool == 9 || tool == 10 || tool == 12 || tool == 18;
        session.DoubleClick(tools.client.left + (cell % 2) * 24 + 12, tools.client.top + (cell / 2) * 24 + 12);
        EXPECT_EQ(TDibWindow::Info.iTool, tool);
        HWND d = ts::harness::FrontDialog();
        if (d == GetParent(tools.hwnd)) d = 0; // the palette itself
        EXPECT_EQ(d != 0, !none);
        if (d) {
            session.Key(VK_ESCAPE);
            EXPECT_FALSE(IsWindow(d));
        }
    }
}
