// The fixture of the imaging libraries' dialog tests: the program kvthost
// started in a harness session in one language, and the state it keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/harness/dialog_harness.h"
#include "platform/kernel/text.h"
#include "tests/editor/outside/kvthost_state.h"

namespace {

using ts::harness::Session;

// Each test runs once per language parameter: the constructor opens a session with that dbcs
// option, then SetUp starts kvthost in it, fetches a pointer to the host's state record and resets
// the record. Tests seed the record, send the key that opens a dialog, type and press through the
// harness, and read the outcome back from the record. Control texts are compared as raw bytes, so
// Japanese expectations are converted from UTF-8 to Shift-JIS first.
std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s)) << utf8;
    return s;
}

ts::harness::Options Language(int dbcs)
{
    ts::harness::Options o;
    o.dbcs = dbcs;
    return o;
}

class OutsideDialogs : public ::testing::TestWithParam<int> {
protected:
    OutsideDialogs() : session(Language(GetParam())) {}
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ASSERT_GE(session.Start("kvthost"), 32);
        auto of = ts::ProcAs<KvtHostState* (*)()>(GetProcAddress(GetModuleHandle("KVTHOST"), "KVTHOSTSTATE"));
        ASSERT_TRUE(of);
        state = of();
        *state = KvtHostState{};
    }
    bool japanese() const { return GetParam() != 0; }
    // Opens a dialog with a key; its window.
    HWND Open(int key)
    {
        session.Key(key);
        return ts::harness::FrontDialog();
    }
    std::string Caption(HWND d)
    {
        char text[64] = {};
        GetWindowText(d, text, sizeof text);
        return text;
    }
    std::string Item(HWND d, int id)
    {
        ts::user::ControlInfo c;
        // A missing control gives "(none)", so it can't pass for one whose text is empty.
        return ts::harness::ReadDialogItem(d, id, c) ? c.text : std::string("(none)");
    }
    bool Visible(HWND d, int id)
    {
        ts::user::ControlInfo c;
        return ts::harness::ReadDialogItem(d, id, c) && c.visible;
    }
    void Type(HWND d, int id, const std::string& text) { ASSERT_TRUE(ts::harness::FillEdit(session, d, id, text)); }
    void Press(HWND d, int id) { ASSERT_TRUE(ts::harness::ClickItem(session, d, id)); }
    int Word(const BYTE* p, int at)
    {
        // Copied bytewise because fields sit at odd offsets such as 5 and 7. The result is
        // zero-extended, so a signed field needs a cast: -20 arrives as 65516.
        WORD w;
        std::memcpy(&w, p + at, 2);
        return w;
    }
    // Dark pixels in the brush dialog's preview.
    int Inked(HWND d)
    {
        ts::user::ControlInfo c;
        // -1 keeps a missing preview apart from a blank one, which counts 0.
        if (!ts::harness::ReadDialogItem(d, 340, c)) return -1;
        int n = 0;
        // Inside the frame.
        for (int y = c.rect.top + 3; y < c.rect.bottom - 3; ++y)
            for (int x = c.rect.left + 3; x < c.rect.right - 3; ++x) n += GetRValue(session.Pixel(x, y)) < 128;
        return n;
    }

    Session session;
    KvtHostState* state = nullptr;
};

} // namespace
