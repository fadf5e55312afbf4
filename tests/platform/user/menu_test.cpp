// The menu calls: building, changing by position and by command, states.
#include "recorder.h"

namespace {

using namespace usertest;

// Reads the texts by position, so the result shows the order as well. A separator has no text and
// gives an empty string; texts are cut to fit the 32-byte buffer.
std::vector<std::string> Texts(HMENU m)
{
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        char buf[32];
        GetMenuString(m, i, buf, sizeof buf, MF_BYPOSITION);
        out.push_back(buf);
    }
    return out;
}

TEST_F(WindowSystem, MenusChangeByPositionAndByCommand)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, "Open");
    AppendMenu(file, MF_STRING, 11, "Save");
    AppendMenu(bar, MF_POPUP, file, "&File");
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // An item that opens a popup has no command of its own, and 0xFFFF says so.
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFF);
    EXPECT_EQ(GetMenuItemID(file, 1), 11);
    // By position, 12 goes before item 1: Open, Import, Save. By command, 13 goes before the item
    // with command 10, which puts New first. Position 0xFFFF means the end, so the separator comes
    // last.
    InsertMenu(file, 1, MF_BYPOSITION | MF_STRING, 12, "Import");
    InsertMenu(file, 10, MF_BYCOMMAND | MF_STRING, 13, "New");
    InsertMenu(file, 0xFFFF, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    EXPECT_EQ(Texts(file), (std::vector<std::string>{"New", "Open", "Import", "Save", ""}));
    // Commands are found inside popups from the bar.
    ModifyMenu(bar, 12, MF_BYCOMMAND | MF_STRING, 14, "Import...");
    EXPECT_EQ(GetMenuItemID(file, 2), 14);
    EXPECT_TRUE(DeleteMenu(bar, 10, MF_BYCOMMAND));
    // The first call took the item out of the popup, so the same command is no longer found.
    EXPECT_FALSE(DeleteMenu(bar, 10, MF_BYCOMMAND));
    EXPECT_EQ(Texts(file), (std::vector<std::string>{"New", "Import...", "Save", ""}));
    // With no buffer the call gives the length of the text; "&File" counts 5 with its ampersand.
    EXPECT_EQ(GetMenuString(bar, 0, nullptr, 0, MF_BYPOSITION), 5);
    // Destroying the bar destroys the popups attached to it, so file must not be destroyed again.
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(file));
}

TEST_F(WindowSystem, EnableAndCheckReturnThePreviousState)
{
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "a");
    AppendMenu(m, MF_STRING | MF_GRAYED, 2, "b");
    EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(m, 1, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // The same number names another item here: command 1 is "a", but position 1 is "b", which was
    // added grey.
    EXPECT_EQ(EnableMenuItem(m, 1, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);  // "b"
    // -1 stands for a missing item, which keeps it apart from MF_ENABLED, the previous state of an
    // item that was not grey.
    EXPECT_EQ(EnableMenuItem(m, 9, MF_BYCOMMAND | MF_ENABLED), -1);
    EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION) & MF_GRAYED, 0);
    EnableMenuItem(m, 0, MF_BYPOSITION | MF_GRAYED);
    CheckMenuItem(m, 1, MF_BYPOSITION | MF_CHECKED);
    auto items = ts::user::MenuItems(m);
    // "a" was greyed by position just above, while "b" has been enabled since the call by position
    // further up.
    EXPECT_TRUE(items[0].grey);
    EXPECT_FALSE(items[1].grey);
    EXPECT_TRUE(items[1].checked);
    DestroyMenu(m);
}

TEST_F(WindowSystem, AMenuBarTakesRoomFromTheClientArea)
{
    HWND a = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    RECT before;
    GetClientRect(a, &before);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "Go");
    Messages().clear();
    SetMenu(a, bar);
    RECT after;
    GetClientRect(a, &after);
    // The bar takes one row of 18 pixels. The window keeps its size, but the client area shrinks,
    // and so one WM_SIZE is due.
    EXPECT_EQ(after.bottom, before.bottom - 18);
    EXPECT_EQ(CountOf(a, WM_SIZE), 1);
    EXPECT_EQ(GetMenu(a), bar);
    HMENU sys = GetSystemMenu(a, FALSE);
    EXPECT_EQ(GetMenuItemID(sys, 6), SC_CLOSE);
    // Asking again must give the same handle, not a fresh copy, or a caller's changes to the menu
    // would be lost.
    EXPECT_EQ(GetSystemMenu(a, FALSE), sys);
}

} // namespace
