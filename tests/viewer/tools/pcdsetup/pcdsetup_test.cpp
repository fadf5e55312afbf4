// The Photo CD size applet as a user meets it: the button the stored value
// preselects, the value OK writes, Cancel writing nothing, one copy at a
// time, and its dialog in both languages.
#include "tests/viewer/tools/applet_fixtures.h"

namespace {

using namespace tools_test;

// Serves twice: as the INI without a photocd section, and as the text that must survive a save
// byte for byte.
constexpr const char* kOther = "; settings\r\n[dec]\r\nJPG=jpegdec.dll\r\n\r\n[list]\r\nicon=128,96\r\n";

std::string WithSize(const char* value)
{
    // The section is appended after kOther, so every case's file starts with the same bytes and
    // one prefix comparison suits them all.
    return std::string(kOther) + "\r\n[photocd]\r\nsize=" + value + "\r\n";
}

TEST(PcdSetup, StoredValuePreselectsAndOkWritesTheCheckedButton)
{
    // Buttons 1000, 1001 and 1002 stand for the values 1, 2 and 3. A missing or other value, such
    // as 5 or "2x", preselects 1002, and OK then replaces it with 3.
    struct {
        const char* what;
        std::string ini;
        int preselected;
        int clicked;  // 0: OK straight away
        const char* written;
    } cases[] = {
        {"no section", kOther, 1002, 0, "3"},
        {"size 1", WithSize("1"), 1000, 0, "1"},
        {"size 2", WithSize("2"), 1001, 0, "2"},
        {"size 3", WithSize("3"), 1002, 0, "3"},
        {"size 5 (the decoder's own)", WithSize("5"), 1002, 0, "3"},
        {"size 2x", WithSize("2x"), 1002, 0, "3"},
        {"no key, then 128 x 192", kOther, 1002, 1000, "1"},
        {"size 3, then 256 x 384", WithSize("3"), 1002, 1001, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Applet a(c.ini.c_str());
        ASSERT_TRUE(a.start("pcdsetup"));
        // Comparing with a one-element list also demands that the other two buttons are clear.
        EXPECT_EQ(a.checked(1000, 1002), std::vector<int>{c.preselected});
        if (c.clicked) {
            a.click(c.clicked);
            EXPECT_EQ(a.checked(1000, 1002), std::vector<int>{c.clicked});
        }
        a.click(IDOK);
        EXPECT_EQ(a.session.LiveTasks(), 0);
        EXPECT_EQ(a.value("photocd", "size"), c.written);
        // Everything else stays as it was.
        EXPECT_EQ(a.ini().substr(0, std::string(kOther).size()), kOther);
        EXPECT_EQ(a.value("list", "icon"), "128,96");
    }
}

TEST(PcdSetup, CancelLeavesTheFileUntouched)
{
    for (const char* ini : {kOther, "[photocd]\r\nsize=1\r\n"}) {
        Applet a(ini);
        // Taken before the applet starts, so that a rewrite with identical text can show up too.
        const auto stamp = fs::last_write_time(a.program.ini());
        ASSERT_TRUE(a.start("pcdsetup"));
        // Changes the choice first, so that Cancel has something to discard.
        a.click(1001);
        a.click(IDCANCEL);
        EXPECT_EQ(a.session.LiveTasks(), 0);
        EXPECT_EQ(a.ini(), ini);
        EXPECT_EQ(fs::last_write_time(a.program.ini()), stamp);
    }
    // Without a file, Cancel makes none, and OK makes one.
    Applet none(nullptr);
    ASSERT_TRUE(none.start("pcdsetup"));
    EXPECT_EQ(none.checked(1000, 1002), std::vector<int>{1002});
    // Cancel comes first: the second start must still find no file, so that the value read later
    // can only come from its OK.
    none.click(IDCANCEL);
    EXPECT_FALSE(fs::exists(none.program.ini()));
    ASSERT_TRUE(none.start("pcdsetup"));
    none.click(IDOK);
    EXPECT_EQ(none.value("photocd", "size"), "3");
}

TEST(PcdSetup, ASecondCopyEndsAtOnce)
{
    Applet a(kOther);
    ASSERT_TRUE(a.start("pcdsetup"));
    HWND first = ts::harness::FrontDialog();
    // Started through the session while the first dialog is open. One live task, the same front
    // window and a single open dialog together show that the second copy ended and left no window.
    a.session.Start("pcdsetup");
    EXPECT_EQ(a.session.LiveTasks(), 1);
    EXPECT_EQ(ts::harness::FrontDialog(), first);
    EXPECT_EQ(ts::user::OpenDialogs().size(), 1u);
    a.click(IDCANCEL);
    EXPECT_EQ(a.session.LiveTasks(), 0);
}

TEST(PcdSetup, DialogInEachLanguage)
{
    // Only the Cancel button differs between the two runs; the caption and the size labels are
    // expected in English in both.
    struct {
        int dbcs;
        const char* cancel;
    } cases[] = {{1, "ｷｬﾝｾﾙ"}, {0, "Cancel"}};
    for (const auto& c : cases) {
        Applet a(kOther, c.dbcs);
        ASSERT_TRUE(a.start("pcdsetup"));
        HWND dialog = ts::harness::FrontDialog();
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "Select Photo CD Size");
        // The expected text is UTF-8 here and is converted to Shift-JIS before the comparison;
        // plain "Cancel" is the same in both.
        EXPECT_EQ(Item(IDCANCEL).text, Sjis(c.cancel));
        EXPECT_EQ(Item(1000).text, "128 x 192");
        EXPECT_EQ(Item(1001).text, "256 x 384");
        EXPECT_EQ(Item(1002).text, "512 x 768");
        RECT r;
        GetWindowRect(dialog, &r);
        // The dialog's centre must lie at 512, 384. The tolerance of 1 absorbs the halving of an
        // odd sum: edges 412 and 613 give 1025 / 2 = 512.
        EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, 384, 1);
        a.click(IDCANCEL);
    }
}

} // namespace
