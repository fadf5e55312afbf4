// The dialog manager driven through the harness as a user would: a modal
// dialog with every kind of control worked by the keyboard alone, mnemonics,
// Enter and Esc, the owner disabled meanwhile; double-byte editing; an owner-
// drawn list; scroll bar codes; a combo box by the mouse; GetDlgItemInt in a
// modeless dialog.
#include <gtest/gtest.h>

#include "platform/harness/dialog_harness.h"
#include "tests/support/program_log.h"

namespace {

using ts::harness::Session;
using ts::user::ControlInfo;
using ts::user::WindowInfo;

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ASSERT_GE(session.Start("dlgdemo"), 32);
        ASSERT_TRUE(session.FindWindow("DlgDemo", main));
        ASSERT_TRUE(log.Bind("DLGDEMO"));
    }

    HWND OpenControls()
    {
        session.Key(VK_F2);
        HWND d = ts::harness::FrontDialog();
        EXPECT_NE(d, 0);
        return d;
    }
    ControlInfo Item(HWND dialog, int id) const
    {
        ControlInfo c;
        EXPECT_TRUE(ts::harness::ReadDialogItem(dialog, id, c)) << id;
        return c;
    }
    int FocusId(HWND dialog) const
    {
        for (const ControlInfo& c : ts::harness::DialogControls(dialog))
            if (c.focused) return c.id;
        return -1;
    }
    bool MainEnabled() const
    {
        WindowInfo w;
        return session.FindWindow("DlgDemo", w) && w.enabled;
    }

    Session session;
    WindowInfo main;
    tstest::ProgramLog log;
};

TEST_F(Dialogs, ModalDialogStartsOnTheFirstTabStopWithItsOwnerDisabled)
{
    HWND d = OpenControls();
    EXPECT_TRUE(log.Has("INITDIALOG 101 77")) << log.Text();
    EXPECT_FALSE(MainEnabled());
    EXPECT_EQ(FocusId(d), 101);
    // 200 x 160 dialog units from the system font are 400 x 320 pixels of
    // client area, placed 20, 20 units from the owner's client area.
    WindowInfo w;
    ASSERT_TRUE(session.FindWindow("TsDialog", w));
    EXPECT_EQ(w.client.right - w.client.left, 400);
    EXPECT_EQ(w.client.bottom - w.client.top, 320);
    EXPECT_EQ(w.client.left, main.client.left + 40);
    EXPECT_EQ(Item(d, 101).rect.left, w.client.left + 80);
    // What the dialog procedure set up shows in the controls.
    EXPECT_EQ(Item(d, 301).items, (std::vector<std::string>{"apple", "Banana", "Cherry"}));
    EXPECT_EQ(Item(d, 401).items, (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
    EXPECT_EQ(Item(d, 401).text, "Alpha");
    EXPECT_EQ(Item(d, 201).check, 1);
    EXPECT_EQ(Item(d, 501).scrollPos, 3);
    EXPECT_EQ(Item(d, 601).text, "3");
    EXPECT_EQ(Item(d, 101).limit, 4u);
}

TEST_F(Dialogs, CustomControlClassFromTheTemplateAndAMissingClassFailsTheDialog)
{
    HWND d = OpenControls();
    ControlInfo swatch = Item(d, 700);
    EXPECT_EQ(swatch.className, "DemoSwatch");
    EXPECT_TRUE(log.Has("SWATCH CREATE swatch"));
    EXPECT_EQ(swatch.rect.right - swatch.rect.left, 60);  // 30 units, WS_BORDER included
    POINT c = Session::Centre(swatch.rect);
    EXPECT_EQ(session.Pixel(c.x, c.y), RGB(0, 128, 128));
    // The icon control shows the program's icon named in the template, at
    // the size of an icon.
    ControlInfo icon = Item(d, 701);
    EXPECT_EQ(icon.rect.right - icon.rect.left, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(session.Pixel(icon.rect.left, icon.rect.top), RGB(255, 0, 0));
    EXPECT_EQ(session.Pixel(icon.rect.left + 1, icon.rect.top + 1), RGB(255, 255, 255));
    session.Key(VK_ESCAPE);
    // A template naming a class nobody registered makes no dialog.
    session.Key('B', {VK_CONTROL});
    EXPECT_TRUE(log.Has("RESULT -1"));
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_TRUE(MainEnabled());
}

TEST_F(Dialogs, KeyboardAloneWorksEveryControlAndEnterPressesTheDefault)
{
    HWND d = OpenControls();
    session.TypeText("ab");
    const int order[] = {102, 201, 301, 401, 501, 1, 2, 104, 101, 102};
    for (int id : order) {
        session.Key(VK_TAB);
        EXPECT_EQ(FocusId(d), id);
    }
    session.Key(VK_SPACE);                  // the check box
    EXPECT_EQ(Item(d, 102).check, 1);
    EXPECT_TRUE(log.Has("COMMAND 102 0"));
    session.Key(VK_TAB);                    // into the radio group at its tab stop
    session.Key(VK_DOWN);
    EXPECT_EQ(FocusId(d), 202);
    EXPECT_EQ(Item(d, 202).check, 1);
    EXPECT_EQ(Item(d, 201).check, 0);
    session.Key(VK_DOWN);
    session.Key(VK_DOWN);                   // wraps within the group
    EXPECT_EQ(FocusId(d), 201);
    session.Key(VK_UP);
    EXPECT_EQ(FocusId(d), 203);
    EXPECT_EQ(Item(d, 203).check, 1);
    session.Key(VK_TAB);                    // the list: Down picks the first, then the next
    session.Key(VK_DOWN);
    session.Key(VK_DOWN);
    EXPECT_EQ(Item(d, 301).selection, 1);
    session.Key(VK_TAB);                    // the combo box
    session.Key(VK_DOWN);
    EXPECT_EQ(Item(d, 401).text, "Mid");
    session.Key(VK_TAB);                    // the scroll bar
    session.Key(VK_RIGHT);
    EXPECT_TRUE(log.Has("HSCROLL 1 501"));
    EXPECT_TRUE(log.Has("HSCROLL 8 501"));
    EXPECT_EQ(Item(d, 601).text, "4");
    session.Key(VK_TAB);                    // OK, and back: Enter presses the default
    session.Key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusId(d), 501);
    session.Key(VK_RETURN);
    EXPECT_TRUE(log.Has("TEXT ab"));
    EXPECT_TRUE(log.Has("COMBO Mid"));
    EXPECT_TRUE(log.Has("STATE check=1 radio=203 list=1 scroll=4"));
    EXPECT_TRUE(log.Has("RESULT 10"));
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_TRUE(MainEnabled());
}

TEST_F(Dialogs, TabIntoARadioGroupLandsOnTheCheckedButton)
{
    HWND d = OpenControls();
    ControlInfo large = Item(d, 203);
    POINT p = Session::Centre(large.rect);
    session.Click(p.x, p.y);
    ASSERT_EQ(Item(d, 203).check, 1);
    session.Key(VK_TAB);
    EXPECT_EQ(FocusId(d), 301);
    session.Key(VK_TAB, {VK_SHIFT}); // back into the group
    EXPECT_EQ(FocusId(d), 203);
    session.Key(VK_TAB, {VK_SHIFT}); // and out of it, past its first button
    EXPECT_EQ(FocusId(d), 102);
    session.Key(VK_TAB);
    EXPECT_EQ(FocusId(d), 203);
    // The focus rectangle is drawn on the checked button, not the first.
    auto framed = [&](int id) {
        const RECT r = Item(d, id).rect;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += session.Pixel(x, y) == GetSysColor(COLOR_BTNSHADOW);
        return n;
    };
    EXPECT_GT(framed(203), 10);
    EXPECT_EQ(framed(201), 0);
}

TEST_F(Dialogs, TabSkipsDisabledAndHiddenControls)
{
    HWND d = OpenControls();
    session.Key(VK_TAB);
    session.TypeText("q");  // "Quiet": the program disables the list and hides the combo box
    EXPECT_EQ(FocusId(d), 104);
    ASSERT_FALSE(Item(d, 301).enabled);
    ASSERT_FALSE(Item(d, 401).visible);
    const int order[] = {101, 102, 201, 501, 1, 2, 104};
    for (int id : order) {
        session.Key(VK_TAB);
        EXPECT_EQ(FocusId(d), id);
    }
    session.Key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusId(d), 2);
    session.Key(VK_TAB, {VK_SHIFT});
    session.Key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusId(d), 501);
    session.Key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusId(d), 201);
}

TEST_F(Dialogs, ComboBoxListOpensFromTheKeyboardAndEnterClosesItOnly)
{
    HWND d = OpenControls();
    for (int i = 0; i < 4; ++i) session.Key(VK_TAB);
    ASSERT_EQ(FocusId(d), 401);
    session.Key(VK_F4);
    EXPECT_TRUE(Item(d, 401).dropped);
    session.Key(VK_DOWN);
    session.Key(VK_DOWN);
    EXPECT_EQ(Item(d, 401).text, "Zeta");
    session.Key(VK_RETURN);  // closes the list; the dialog stays
    EXPECT_FALSE(Item(d, 401).dropped);
    EXPECT_EQ(ts::harness::FrontDialog(), d);
    session.Key(VK_DOWN, {VK_MENU});
    EXPECT_TRUE(Item(d, 401).dropped);
    session.Key(VK_ESCAPE);  // so does Esc
    EXPECT_FALSE(Item(d, 401).dropped);
    EXPECT_EQ(ts::harness::FrontDialog(), d);
    session.Key(VK_RETURN);
    EXPECT_TRUE(log.Has("COMBO Zeta"));
}

TEST_F(Dialogs, EnterOnAFocusedPushButtonPressesThatButton)
{
    HWND d = OpenControls();
    for (int i = 0; i < 7; ++i) session.Key(VK_TAB);
    ASSERT_EQ(FocusId(d), 2);
    // The focused push button looks like the default one meanwhile.
    EXPECT_EQ(Item(d, 2).style & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(Item(d, 1).style & 0x0F, BS_PUSHBUTTON);
    session.Key(VK_RETURN);
    EXPECT_TRUE(log.Has("RESULT 20"));
}

TEST_F(Dialogs, EscapeCancelsAndGivesTheOwnerBack)
{
    OpenControls();
    session.Key(VK_ESCAPE);
    EXPECT_TRUE(log.Has("COMMAND 2 0"));
    EXPECT_TRUE(log.Has("RESULT 20"));
    EXPECT_TRUE(MainEnabled());
    // A second dialog after the first comes up again with its set-up.
    HWND again = OpenControls();
    EXPECT_EQ(FocusId(again), 101);
    session.Key(VK_ESCAPE);
    EXPECT_EQ(log.Count("RESULT 20"), 2);
}

TEST_F(Dialogs, MnemonicsPressButtonsAndMoveToTheControlAfterALabel)
{
    HWND d = OpenControls();
    session.Key(VK_TAB);  // the check box: characters are the dialog's
    session.TypeText("m");
    EXPECT_EQ(FocusId(d), 202);
    EXPECT_EQ(Item(d, 202).check, 1);
    session.TypeText("B");
    EXPECT_EQ(Item(d, 102).check, 1);
    session.TypeText("n");  // the label "&Name:" hands on to its edit
    EXPECT_EQ(FocusId(d), 101);
    session.TypeText("b");  // an edit keeps its characters
    EXPECT_EQ(Item(d, 101).text, "b");
    EXPECT_EQ(Item(d, 102).check, 1);
    session.Key('C', {VK_MENU});  // with Alt a mnemonic works from an edit too
    EXPECT_TRUE(log.Has("RESULT 20"));
}

TEST_F(Dialogs, AGroupBoxsMnemonicMovesIntoItsFrame)
{
    // The group box comes after its radio buttons in the template; its
    // mnemonic goes to the checked one of them all the same, and the arrows
    // go on from there.
    HWND d = OpenControls();
    EXPECT_EQ(FocusId(d), 101);
    session.Key('Z', {VK_MENU});
    EXPECT_EQ(FocusId(d), 201);
    session.Key(VK_DOWN);
    EXPECT_EQ(FocusId(d), 202);
    EXPECT_EQ(Item(d, 202).check, 1);
    session.Key(VK_TAB);
    session.Key('Z', {VK_MENU});
    EXPECT_EQ(FocusId(d), 202) << "the checked one";
    EXPECT_EQ(Item(d, 202).check, 1);
}

TEST_F(Dialogs, EditStepsOverDoubleByteCharactersWholeAndKeepsItsLimit)
{
    HWND d = OpenControls();
    // "ぁ" is 0x82 0x9F: its trail byte is also a lead byte, so only a walk
    // from the start tells that the 'A' after it is a character of its own.
    const std::string small = "\x82\x9F";
    session.TypeText(small + "A");
    EXPECT_EQ(Item(d, 101).text, small + "A");
    session.Key(VK_BACK);
    EXPECT_EQ(Item(d, 101).text, small);
    session.TypeText("\x8A\xBF");           // "漢": 4 bytes now, the limit
    EXPECT_EQ(Item(d, 101).text, small + "\x8A\xBF");
    session.TypeText("x");                  // refused whole
    EXPECT_EQ(Item(d, 101).text, small + "\x8A\xBF");
    session.Key(VK_LEFT);
    EXPECT_EQ(Item(d, 101).selStart, 2u);   // the caret steps over "漢"
    session.Key(VK_BACK);                   // deletes "ぁ" whole
    EXPECT_EQ(Item(d, 101).text, "\x8A\xBF");
    session.Key(VK_DELETE);
    EXPECT_EQ(Item(d, 101).text, "");
    session.TypeText("AB\x8A\xBF");
    session.Key(VK_HOME);
    session.Key(VK_RIGHT, {VK_SHIFT});
    session.Key(VK_RIGHT, {VK_SHIFT});
    session.Key(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(Item(d, 101).selEnd, 4u);
    session.TypeText("Z");                  // typing replaces the selection
    EXPECT_EQ(Item(d, 101).text, "Z");
    // A double-byte character that would pass the limit by one byte is refused.
    session.TypeText("ab\x8A\xBF");
    EXPECT_EQ(Item(d, 101).text, "Zab");
    int changes = 0;
    for (const std::string& l : log.Lines()) changes += l == "COMMAND 101 768";
    EXPECT_GE(changes, 8);
}

TEST_F(Dialogs, EditCutsCopiesAndPastesThroughTheClipboardWithinItsLimit)
{
    HWND d = OpenControls();
    session.TypeText("ab");
    session.Key(VK_HOME);
    session.Key(VK_END, {VK_SHIFT});
    session.Key('C', {VK_CONTROL});
    std::vector<std::uint8_t> clip;
    ASSERT_TRUE(ts::harness::ReadClipboard(CF_TEXT, clip));
    EXPECT_EQ(std::string(clip.begin(), clip.end()), "ab");
    session.Key(VK_END);
    session.Key('V', {VK_CONTROL});
    EXPECT_EQ(Item(d, 101).text, "abab");
    session.Key('V', {VK_CONTROL});  // no room left
    EXPECT_EQ(Item(d, 101).text, "abab");
    session.Key(VK_HOME);
    session.Key(VK_END, {VK_SHIFT});
    session.Key('X', {VK_CONTROL});
    EXPECT_EQ(Item(d, 101).text, "");
    ASSERT_TRUE(ts::harness::ReadClipboard(CF_TEXT, clip));
    EXPECT_EQ(std::string(clip.begin(), clip.end()), "abab");
    // Another program's text: its first line, cut to the limit by whole
    // characters ("x" and "漢" fit in 4 bytes with "a", "z" does not).
    ASSERT_TRUE(ts::harness::PutClipboard(session, CF_TEXT, {'a', 'x', 0x8A, 0xBF, 'z', '\r', '\n', 'q'}));
    session.Key('V', {VK_CONTROL});
    EXPECT_EQ(Item(d, 101).text, "ax\x8A\xBF");
    session.Key(VK_BACK);
    session.Key(VK_BACK);
    session.Key(VK_HOME);
    ASSERT_TRUE(ts::harness::PutClipboard(session, CF_TEXT, {'1', '2', 0x8A, 0xBF}));
    session.Key('V', {VK_CONTROL});  // room for 3 bytes: "12", not half of "漢"
    EXPECT_EQ(Item(d, 101).text, "12a");
}

TEST_F(Dialogs, MultiLineEditsTakeLinesMoveBetweenThemAndPasteTheirBreaks)
{
    session.Key('N', {VK_CONTROL});
    HWND d = ts::harness::FrontDialog();
    ASSERT_TRUE(d);
    HWND notes = GetDlgItem(d, 101);
    // Without ES_WANTRETURN, Ctrl+Enter starts a new line.
    session.TypeText("first");
    session.Key(VK_RETURN, {VK_CONTROL});
    session.TypeText("2nd");
    EXPECT_EQ(Item(d, 101).text, "first\r\n2nd");
    EXPECT_EQ(SendMessage(notes, EM_GETLINECOUNT, 0, 0), 2);
    session.Key(VK_UP); // to the same place a line up
    EXPECT_EQ(Item(d, 101).selStart, 3u);
    session.Key(VK_END); // the end of that line
    EXPECT_EQ(Item(d, 101).selStart, 5u);
    session.Key(VK_DOWN); // past the shorter line's end: its end
    EXPECT_EQ(Item(d, 101).selStart, 10u);
    session.Key(VK_HOME);
    EXPECT_EQ(Item(d, 101).selStart, 7u);
    session.Key(VK_BACK); // the line break goes whole
    EXPECT_EQ(Item(d, 101).text, "first2nd");
    ASSERT_TRUE(ts::harness::PutClipboard(session, CF_TEXT, {'a', '\n', 'b', '\r', '\n', 'c', 0}));
    session.Key('V', {VK_CONTROL}); // keeps its lines, as CR LF
    EXPECT_EQ(Item(d, 101).text, "firsta\r\nb\r\nc2nd");
    EXPECT_EQ(SendMessage(notes, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(notes, EM_LINELENGTH, 8, 0), 1); // "b"
    // More lines than the edit shows: the text scrolls with the caret, and
    // the last line shows at the bottom.
    for (int i = 0; i < 6; ++i) {
        session.Key(VK_RETURN, {VK_CONTROL});
        session.TypeText("W");
    }
    ControlInfo c = Item(d, 101);
    int inked = 0;
    for (int y = c.rect.bottom - 20; y < c.rect.bottom - 1; ++y)
        for (int x = c.rect.left + 1; x < c.rect.left + 14; ++x) inked += session.Pixel(x, y) == RGB(0, 0, 0);
    EXPECT_GT(inked, 4);
    // With ES_WANTRETURN Enter starts a new line; in the first, Enter is the
    // dialog's default button.
    session.Key(VK_TAB);
    session.TypeText("x");
    session.Key(VK_RETURN);
    session.TypeText("y");
    EXPECT_EQ(Item(d, 102).text, "x\r\ny");
    ASSERT_EQ(ts::harness::FrontDialog(), d);
    ASSERT_TRUE(ts::harness::ClickItem(session, d, 101));
    session.Key(VK_RETURN);
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
}

TEST_F(Dialogs, ClicksOnTheScrollBarSendTheirCodes)
{
    HWND d = OpenControls();
    ControlInfo bar = Item(d, 501);
    int y = (bar.rect.top + bar.rect.bottom) / 2;
    struct Step {
        int x;
        const char* line;
        const char* pos;
    } steps[] = {
        {bar.rect.right - 4, "HSCROLL 1 501", "4"},    // right arrow: a line
        {bar.rect.left + 4, "HSCROLL 0 501", "3"},     // left arrow
        {bar.rect.right - 30, "HSCROLL 3 501", "8"},   // track right of the thumb: a page
        {bar.rect.left + 30, "HSCROLL 2 501", "3"},
    };
    for (const Step& s : steps) {
        log.Clear();
        session.Click(s.x, y);
        EXPECT_TRUE(log.Has(s.line)) << s.line;
        EXPECT_TRUE(log.Has("HSCROLL 8 501")) << s.line;
        EXPECT_EQ(Item(d, 601).text, s.pos) << s.line;
    }
    // Dragging the thumb tracks, then sets the position where it is let go.
    bar = Item(d, 501);
    int track = bar.rect.right - bar.rect.left - 2 * (bar.rect.bottom - bar.rect.top);
    int thumbX = bar.rect.left + (bar.rect.bottom - bar.rect.top) + 3 * (track - (bar.rect.bottom - bar.rect.top)) / 10 + 4;
    log.Clear();
    session.Drag(thumbX, y, bar.rect.right - 1, y);
    EXPECT_TRUE(log.Has("HSCROLL 5 501"));
    EXPECT_TRUE(log.Has("HSCROLL 4 501"));
    EXPECT_EQ(Item(d, 601).text, "10");
}

TEST_F(Dialogs, ComboBoxAndListByTheMouse)
{
    HWND d = OpenControls();
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 401, 2));
    EXPECT_EQ(Item(d, 401).text, "Zeta");
    EXPECT_FALSE(Item(d, 401).dropped);
    EXPECT_TRUE(log.Has("COMMAND 401 1")); // CBN_SELCHANGE
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 301, 2));
    EXPECT_EQ(Item(d, 301).selection, 2);
    EXPECT_EQ(FocusId(d), 301);
    ASSERT_TRUE(ts::harness::ClickItem(session, d, 1));
    EXPECT_TRUE(log.Has("COMBO Zeta"));
    EXPECT_TRUE(log.Has("STATE check=0 radio=201 list=2 scroll=3"));
}

TEST_F(Dialogs, LongListsShowAScrollBarThatWorksWithTheMouseAndFollowsTheSelection)
{
    session.Key('L', {VK_CONTROL});
    const HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    ControlInfo list = Item(d, 301);
    ASSERT_EQ(list.items.size(), 20u);
    RECT client;
    GetClientRect(list.hwnd, &client);
    const int rows = client.bottom / list.itemHeight;
    ASSERT_LT(rows, 20);
    // The bar sits at the right inside the border: its up arrow is a raised box.
    EXPECT_TRUE(list.style & WS_VSCROLL);
    EXPECT_EQ(client.right, list.rect.right - list.rect.left - 2 - 17);
    const int barX = list.rect.right - 1 - 8;
    EXPECT_EQ(session.Pixel(barX, list.rect.top + 1 + 8 + 4), GetSysColor(COLOR_BTNFACE));
    session.Click(barX, list.rect.bottom - 1 - 8); // the down arrow
    EXPECT_EQ(Item(d, 301).topIndex, 1);
    session.Drag(barX, list.rect.top + 1 + 17 + 8, barX, list.rect.bottom + 30); // the thumb to the end
    EXPECT_EQ(Item(d, 301).topIndex, 20 - rows);
    EXPECT_EQ(GetScrollPos(list.hwnd, SB_VERT), 20 - rows);
    // The keyboard moves the selection; the list and its thumb follow it.
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 301, 20 - rows));
    session.Key(VK_HOME);
    EXPECT_EQ(Item(d, 301).selection, 0);
    EXPECT_EQ(Item(d, 301).topIndex, 0);
    EXPECT_EQ(GetScrollPos(list.hwnd, SB_VERT), 0);
    session.Key(VK_END);
    EXPECT_EQ(Item(d, 301).topIndex, 20 - rows);
    EXPECT_EQ(GetScrollPos(list.hwnd, SB_VERT), 20 - rows);

    // The combo box's list drops with a bar of its own; pressing its arrow
    // scrolls the list and leaves it open, and an item is chosen after.
    ControlInfo combo = Item(d, 401);
    POINT face = Session::Centre(combo.rect);
    session.Click(face.x, face.y);
    ASSERT_TRUE(Item(d, 401).dropped);
    WindowInfo dropped;
    for (const WindowInfo& w : session.Windows())
        if (w.className == "LISTBOX" && w.visible && w.hwnd != list.hwnd) dropped = w;
    ASSERT_NE(dropped.hwnd, 0);
    EXPECT_LT(dropped.client.right, dropped.rect.right - 17);
    const int downX = dropped.rect.right - 1 - 8;
    session.Click(downX, dropped.rect.bottom - 1 - 8);
    session.Click(downX, dropped.rect.bottom - 1 - 8);
    EXPECT_TRUE(Item(d, 401).dropped);
    EXPECT_EQ(SendMessage(dropped.hwnd, LB_GETTOPINDEX, 0, 0), 2);
    const POINT item = Session::Centre(ts::user::ListItemScreenRect(dropped.hwnd, 5));
    EXPECT_LT(item.y, dropped.rect.bottom);
    session.Click(item.x, item.y);
    EXPECT_EQ(Item(d, 401).text, "Item 05");
    EXPECT_FALSE(Item(d, 401).dropped);
}

TEST_F(Dialogs, OwnerDrawnListPaintsThroughDrawItem)
{
    session.Key(VK_F3);
    HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    EXPECT_TRUE(log.Has("MEASURE 2 301"));
    ControlInfo list = Item(d, 301);
    EXPECT_EQ(list.itemHeight, 20);
    EXPECT_EQ(list.selection, 1);
    EXPECT_EQ(list.items.size(), 3u);
    EXPECT_TRUE(log.Has("DRAW 301 0 0"));
    EXPECT_TRUE(log.Has("DRAW 301 1 17")); // ODS_SELECTED | ODS_FOCUS: the list has the focus
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        RECT r = ts::user::ListItemScreenRect(list.hwnd, i);
        POINT c = Session::Centre(r);
        EXPECT_EQ(session.Pixel(c.x, c.y), colours[i]) << i;
        // The selected item carries the frame its owner drew.
        EXPECT_EQ(session.Pixel(r.left, c.y), i == 1 ? RGB(0, 0, 0) : colours[i]) << i;
    }
    // The keyboard moves the selection.
    log.Clear();
    session.Key(VK_DOWN);
    EXPECT_EQ(Item(d, 301).selection, 2);
    EXPECT_TRUE(log.Has("DRAW 301 1 0"));
    EXPECT_TRUE(log.Has("DRAW 301 2 17"));
    session.Key(VK_RETURN);
    EXPECT_TRUE(log.Has("CHOSEN 2 1"));
    EXPECT_TRUE(log.Has("RESULT 1"));
}

TEST_F(Dialogs, MultipleSelectionListTogglesByMouseAndSpace)
{
    session.Key(VK_F3);
    HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    EXPECT_EQ(Item(d, 302).items, (std::vector<std::string>{"one", "two", "three", "four"}));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 302, 1));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 302, 3));
    EXPECT_TRUE(log.Has("COMMAND 302 1")); // LBN_SELCHANGE
    EXPECT_EQ(Item(d, 302).selected, (std::vector<bool>{false, true, false, true}));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 302, 1));  // a second click takes it away
    session.Key(VK_UP);                                        // the focus item moves, the selection stays
    session.Key(VK_SPACE);
    EXPECT_EQ(Item(d, 302).selected, (std::vector<bool>{true, false, false, true}));
    session.Key(VK_RETURN);
    EXPECT_TRUE(log.Has("MULTI 2 2 0 3"));
}

TEST_F(Dialogs, ModelessDialogReadsNumbersByTheWrittenRules)
{
    session.Key(VK_F4);
    HWND d = ts::harness::FrontDialog();
    ASSERT_NE(d, 0);
    EXPECT_TRUE(MainEnabled());  // a modeless dialog leaves its owner alone
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"123", "INT 123 1 123 1"},
        {"  -45", "INT -45 1 0 0"},
        {"40000", "INT 0 0 40000 1"},
        {"12x", "INT 0 0 0 0"},
        {"", "INT 0 0 0 0"},
        {"+7", "INT 0 0 0 0"},
    };
    for (const Case& c : cases) {
        log.Clear();
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 101, c.text));
        session.Key(VK_RETURN);
        EXPECT_TRUE(log.Has(c.line)) << '"' << c.text << '"' << " " << log.Text();
    }
    session.Key(VK_ESCAPE);
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
}

} // namespace
