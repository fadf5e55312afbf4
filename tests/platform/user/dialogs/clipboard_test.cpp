// The clipboard shared by the tasks of a session: a DIB put there by one
// instance of the demonstration program and read by another, the owner and
// WM_DESTROYCLIPBOARD, and data put there and read back by the harness as
// another program would.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/harness/dialog_harness.h"
#include "tests/support/program_log.h"

namespace {

using ts::harness::Session;
using ts::user::WindowInfo;

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ASSERT_GE(session.Start("dlgdemo"), 32);
        ASSERT_GE(session.Start("dlgdemo 380"), 32);
        for (const WindowInfo& w : session.Windows())
            if (w.className == "DlgDemo") (w.rect.left == 0 ? left : right) = w;
        ASSERT_NE(left.hwnd, 0);
        ASSERT_NE(right.hwnd, 0);
        ASSERT_TRUE(log.Bind("DLGDEMO"));
    }
    std::string Line(const char* fmt, int a, int b = 0) const
    {
        char t[64];
        std::snprintf(t, sizeof t, fmt, a, b);
        return t;
    }
    // A click in the part of a window the other one does not cover makes it active.
    void Use(const WindowInfo& w)
    {
        int x = w.rect.left == 0 ? 100 : w.rect.right - 100;
        session.Click(x, w.client.top + 100);
    }

    Session session;
    WindowInfo left, right;
    tstest::ProgramLog log;
};

TEST_F(Clipboard, DibPutByOneTaskIsReadByAnother)
{
    Use(left);
    session.Key(VK_F5);
    EXPECT_TRUE(log.Has(Line("PUT %d", left.hwnd)));
    Use(right);
    session.Key(VK_F6);
    // 40 bytes of header and two rows of 8; the first pixel's B, G, R bytes.
    EXPECT_TRUE(log.Has("GOT 56 2 2 102030")) << log.Text();
    EXPECT_TRUE(log.Has(Line("OWNER %d BY %d", left.hwnd, right.hwnd)));
    // The second task takes the clipboard over: the first owner is told.
    session.Key(VK_F5);
    EXPECT_TRUE(log.Has(Line("DESTROYCLIPBOARD %d", left.hwnd)));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ts::harness::ReadClipboard(CF_DIB, bytes));
    ASSERT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes[40], 0x10);
    EXPECT_EQ(bytes[55], 0x00);
}

TEST_F(Clipboard, DataFromAnotherProgramHasNoOwner)
{
    std::vector<std::uint8_t> dib(40 + 8, 0);
    const std::int32_t one = 1;
    dib[0] = 40;
    std::memcpy(&dib[4], &one, 4);   // width
    std::memcpy(&dib[8], &one, 4);   // height
    dib[12] = 1;                     // planes
    dib[14] = 24;                    // bits
    dib[40] = 0xAA;
    dib[41] = 0xBB;
    dib[42] = 0xCC;
    ASSERT_TRUE(ts::harness::PutClipboard(session, CF_DIB, dib));
    Use(right);
    session.Key(VK_F6);
    EXPECT_TRUE(log.Has("GOT 48 1 1 AABBCC")) << log.Text();
    EXPECT_TRUE(log.Has(Line("OWNER 0 BY %d", right.hwnd)));
    // Text round trip: the NUL the clipboard adds is not part of the text.
    ASSERT_TRUE(ts::harness::PutClipboard(session, CF_TEXT, {0x8A, 0xBF, 'a'}));
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(ts::harness::ReadClipboard(CF_TEXT, text));
    EXPECT_EQ(text, (std::vector<std::uint8_t>{0x8A, 0xBF, 'a'}));
    EXPECT_FALSE(ts::harness::ReadClipboard(CF_DIB, text));  // emptied by the text
}

} // namespace
