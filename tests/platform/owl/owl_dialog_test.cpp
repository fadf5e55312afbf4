// Dialogs of the class library: transfer data in and out, the input dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/harness/dialog_harness.h"
#include "tests/platform/owl/program_fixture.h"

namespace {

// Drives the demo program's dialogs through its menu. The program copies a modal dialog's outcome
// into `state` after the dialog has closed, so the results can be read from then on and not while
// it is open.
class OwlDialogs : public ProgramFixture<OwlDemoState> {
protected:
    void SetUp() override { StartProgram("owldemo", "OwlDemoStateOf"); }
    // Chooses item `item` of the Dialogs popup; returns the dialog it opens.
    HWND openFromMenu(int item)
    {
        ChooseMenu(state->mainWindow, 2, item);
        return ts::harness::FrontDialog();
    }
    std::string itemText(HWND dialog, int id)
    {
        ts::user::ControlInfo c;
        return ts::harness::ReadDialogItem(dialog, id, c) ? c.text : "<none>";
    }
};

} // namespace

TEST_F(OwlDialogs, TransferBufferFillsTheControlsAndComesBackOnOk)
{
    HWND dialog = openFromMenu(0);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(itemText(dialog, 101), "start");
    ts::user::ControlInfo combo;
    ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 103, combo));
    EXPECT_EQ(combo.items, (std::vector<std::string>{"RGB", "Grey", "CMYK"}));
    // The program adds "RGB" with the selected flag set, which makes it item 0 here.
    EXPECT_EQ(combo.selection, 0);

    ts::harness::FillEdit(*session, dialog, 101, "abc");
    // The check box starts at 0 from the buffer, so one click checks it and OK brings back 1.
    ts::harness::ClickItem(*session, dialog, 102);
    ts::harness::ChooseItem(*session, dialog, 103, 1);
    ts::harness::ClickItem(*session, dialog, IDOK);
    // With the dialog gone, ExecDialog has returned and the command handler has copied its buffer
    // into `state`.
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_EQ(state->settingsResult, IDOK);
    EXPECT_STREQ(state->settingsName, "abc");
    EXPECT_EQ(state->feather, 1);
    EXPECT_STREQ(state->mode, "Grey");
}

TEST_F(OwlDialogs, CancelLeavesTheBufferAsItWas)
{
    HWND dialog = openFromMenu(0);
    ASSERT_NE(dialog, 0);
    ts::harness::FillEdit(*session, dialog, 101, "changed");
    session->Key(VK_ESCAPE);
    EXPECT_EQ(state->settingsResult, IDCANCEL);
    // The recorded name is empty until the handler copies the buffer, so "start" shows both that
    // the copy took place and that Cancel transferred nothing.
    EXPECT_STREQ(state->settingsName, "start");
}

TEST_F(OwlDialogs, InputDialogShowsThePromptAndReturnsTheText)
{
    HWND dialog = openFromMenu(1);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(itemText(dialog, 4091), "Enter a name:");
    EXPECT_EQ(itemText(dialog, 4090), "old");
    std::string caption;
    // The caption belongs to the dialog window and not to a control, so it is looked up in the
    // session's window list.
    for (const ts::user::WindowInfo& w : session->Windows())
        if (w.hwnd == dialog) caption = w.text;
    EXPECT_EQ(caption, "Name");
    ts::harness::FillEdit(*session, dialog, 4090, "\x8a\xbf\x8e\x9a");  // "漢字"
    session->Key(VK_RETURN);
    EXPECT_EQ(state->nameResult, IDOK);
    EXPECT_STREQ(state->name, "\x8a\xbf\x8e\x9a");
}

TEST_F(OwlDialogs, FileDialogListsByPatternAndAcceptsAName)
{
    // The files must exist before the dialog opens and lists the directory. Empty ones will do, as
    // just their names matter. The session's user root appears to the program as C:\.
    for (const char* name : {"a.bmp", "b.bmp", "note.txt"}) {
        FILE* f = std::fopen((session->userRoot() + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    HWND dialog = openFromMenu(2);
    ASSERT_NE(dialog, 0);
    ts::user::ControlInfo list;
    ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 4093, list));
    // The program opens the dialog with "*.*", which matches all three files.
    EXPECT_EQ(list.items.size(), 3u);

    ts::harness::FillEdit(*session, dialog, 4094, "*.bmp");
    session->Key(VK_RETURN);  // a pattern only updates the list
    ASSERT_EQ(ts::harness::FrontDialog(), dialog);
    ASSERT_TRUE(ts::harness::ReadDialogItem(dialog, 4093, list));
    EXPECT_EQ(list.items.size(), 2u);

    // Index 1 counts within the filtered list, where "note.txt" no longer appears.
    ts::harness::ChooseItem(*session, dialog, 4093, 1);  // fills the name
    EXPECT_TRUE(ts::text::EqualNoCase(itemText(dialog, 4094), "b.bmp"));
    session->Key(VK_RETURN);
    EXPECT_EQ(state->openResult, IDOK);
    EXPECT_TRUE(ts::text::EqualNoCase(state->openPath, "C:\\B.BMP")) << state->openPath;
}

TEST_F(OwlDialogs, AltF4InAControlClosesTheDialog)
{
    HWND dialog = openFromMenu(0);
    ASSERT_NE(dialog, 0);
    ts::harness::ClickItem(*session, dialog, 101);  // the focus in the edit
    // The key goes to the edit control, yet it must close the dialog around it and not the main
    // window behind.
    session->Key(VK_F4, {VK_MENU});
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_EQ(state->settingsResult, IDCANCEL);
    EXPECT_TRUE(IsWindow(state->mainWindow));  // the program stays
}

TEST_F(OwlDialogs, AModelessDialogDeletesItselfOnCancel)
{
    HWND dialog = openFromMenu(3);
    ASSERT_NE(dialog, 0);
    // A modeless dialog has no ExecDialog result to record, so the test looks at whether its
    // window still exists.
    ts::harness::ClickItem(*session, dialog, IDCANCEL);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindow(state->mainWindow));
    ChooseMenu(state->mainWindow, 0, 0);  // the program goes on
    EXPECT_EQ(state->newCommands, 1);
}
