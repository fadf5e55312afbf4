// The editor's program tests: a session running tsedit over pictures written
// into the user's folder (C:\), with the window tree, menus, dialogs and the
// shared tool state read back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/app/command_ids.h"
#include "editor/window/TDibWindow.h"
#include "platform/harness/dialog_harness.h"
#include "platform/user/commdlg.h"
#include "tests/support/bmp_file.h"

namespace editortest {

inline std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s)) << utf8;
    return s;
}

using tstest::WriteBmp;

// File > Save As's file types, in the order of its list.
enum SaveType { kSave1Bit, kSave4Bits, kSave8Bits, kSave24Bits, kSave32Bits };

class Editor : public ::testing::Test {
protected:
    explicit Editor(int dbcs = 1) : session(Options(dbcs)) {}
    explicit Editor(const ts::harness::Options& options) : session(options) {}
    static ts::harness::Options Options(int dbcs)
    {
        ts::harness::Options o;
        o.dbcs = dbcs;
        return o;
    }

    void SetUp() override { ASSERT_TRUE(session.ok()); }

    // Starts the editor with a command line after the program's name.
    void Start(const std::string& args = "")
    {
        ASSERT_GE(session.Start(args.empty() ? "tsedit" : "tsedit " + args), 32);
        ts::user::WindowInfo w;
        ASSERT_TRUE(session.FindWindow("KVTAPP", w));
        frame = w.hwnd;
    }

    // A picture in the user's folder, by its DOS name (C:\NAME).
    std::string Picture(const char* name, int bits = 24, int w = 64, int h = 48)
    {
        WriteBmp(session.userRoot() + "/" + name, bits, w, h,
            [bits](int x, int y) { return bits == 8 ? DWORD(x + y) : DWORD(RGB(x * 3, y * 5, 128)); });
        return std::string("C:\\") + name;
    }

    // The top-level window with that caption (code page 932), or 0.
    HWND WindowCaptioned(const std::string& caption) const
    {
        for (const auto& w : session.Windows())
            if (w.depth == 0 && w.text == caption) return w.hwnd;
        return 0;
    }

    std::vector<ts::user::WindowInfo> Documents() const
    {
        std::vector<ts::user::WindowInfo> out;
        for (const auto& w : session.Windows())
            if (w.className == "KVTCHILD") out.push_back(w);
        return out;
    }

    // Where pixel (0, 0) of a picture made by Picture() shows on the screen,
    // inside the client area of the document window `doc`.
    POINT ImageOrigin(const ts::user::WindowInfo& doc) const
    {
        for (int y = doc.client.top; y < doc.client.bottom; ++y)
            for (int x = doc.client.left; x + 1 < doc.client.right; ++x)
                if (session.Pixel(x, y) == RGB(0, 0, 128) && session.Pixel(x + 1, y) == RGB(3, 0, 128) &&
                    session.Pixel(x, y + 1) == RGB(0, 5, 128))
                    return POINT{std::int16_t(x), std::int16_t(y)};
        ADD_FAILURE() << "picture not on the screen";
        return POINT{};
    }

    // A menu command as the menu sends it.
    void Command(UINT id)
    {
        PostMessage(frame, WM_COMMAND, WPARAM(id), 0);
        session.Run();
    }

    // The item `id` anywhere in the menu bar, after the bar has been opened
    // and closed with the mouse (which runs the enabling routine).
    ts::user::MenuItemInfo Item(UINT id)
    {
        ts::user::MenuItemInfo found;
        std::function<bool(HMENU)> search = [&](HMENU m) {
            for (const auto& i : session.Menu(m)) {
                if (i.popup) {
                    if (search(i.popup)) return true;
                } else if (!i.separator && i.id == id) {
                    found = i;
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(search(GetMenu(frame))) << id;
        return found;
    }
    // File > Save As with the file type chosen and the DOS name typed;
    // false when the dialog did not take them.
    bool SaveAs(SaveType type, const std::string& dosName)
    {
        Command(tsedit::CMD_SAVE_AS);
        HWND dlg = ts::harness::FrontDialog();
        return dlg && ts::harness::ChooseItem(session, dlg, kIdFileTypes, type) &&
            ts::harness::AnswerFileDialog(session, dosName);
    }

    // The bar's popup at a position.
    ts::user::MenuItemInfo BarItem(int position) { return session.Menu(GetMenu(frame))[std::size_t(position)]; }
    void OpenAndCloseMenu()
    {
        session.Click(ts::harness::Session::Centre(session.MenuBarItem(frame, 0)).x,
            ts::harness::Session::Centre(session.MenuBarItem(frame, 0)).y);
        session.Key(VK_ESCAPE);
        session.Key(VK_ESCAPE);
    }

    ts::harness::Session session;
    HWND frame = 0;
};

class EnglishEditor : public Editor {
protected:
    EnglishEditor() : Editor(0) {}
};

} // namespace editortest
