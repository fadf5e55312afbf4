// The album icon size applet as a user meets it: the button the stored
// icon size preselects (an exact match only), the two values OK writes in
// their order, Cancel writing nothing, one copy at a time, and its dialog in
// both languages.
#include "tests/viewer/tools/applet_fixtures.h"

namespace {

using namespace tools_test;

// It has no [list] section, so this text alone stands for an ini in which no icon size was ever
// stored. The size=2 under [photocd] shares its key name with the [list] entry that OK writes, and
// must survive it.
constexpr const char* kHead = "; settings\r\n[dec]\r\nJPG=jpegdec.dll\r\n\r\n[photocd]\r\nsize=2\r\n";

// Adds the [list] section after kHead with `value` as the stored icon size. The old size=4,4
// differs from the 3,2 that OK writes, so a write that never happened would show.
std::string WithIcon(const char* value)
{
    return std::string(kHead) + "\r\n[list]\r\nicon=" + value + "\r\nsize=4,4\r\n";
}

TEST(AlbumSetup, StoredIconSizePreselectsAndOkWritesBothValues)
{
    struct {
        const char* what;
        std::string ini;
        // Buttons 1000 to 1004 run from the largest size to the smallest. A stored text that
        // matches none of them falls back to 1003, which is 100,75.
        int preselected;
        // 0 stands for no click, so OK then stores whatever was preselected.
        int clicked;
        const char* icon;
    } cases[] = {
        {"no section", kHead, 1003, 0, "100,75"},
        {"200,150", WithIcon("200,150"), 1000, 0, "200,150"},
        {"160,120", WithIcon("160,120"), 1001, 0, "160,120"},
        {"128,96", WithIcon("128,96"), 1002, 0, "128,96"},
        {"100,75", WithIcon("100,75"), 1003, 0, "100,75"},
        {"80,60", WithIcon("80,60"), 1004, 0, "80,60"},
        {"a blank after the comma matches nothing", WithIcon("128, 96"), 1003, 0, "100,75"},
        {"the button's own text matches nothing", WithIcon("128 x  96"), 1003, 0, "100,75"},
        {"128,96, then 80 x 60", WithIcon("128,96"), 1002, 1004, "80,60"},
        {"no section, then 200 x 150", kHead, 1003, 1000, "200,150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Applet a(c.ini.c_str());
        ASSERT_TRUE(a.start("albumsetup"));
        // Comparing with a one-element list also proves that no second button of the group is
        // checked.
        EXPECT_EQ(a.checked(1000, 1004), std::vector<int>{c.preselected});
        if (c.clicked) a.click(c.clicked);
        a.click(IDOK);
        EXPECT_EQ(a.session.LiveTasks(), 0);
        EXPECT_EQ(a.value("list", "icon"), c.icon);
        EXPECT_EQ(a.value("list", "size"), "3,2");
        const std::string now = a.ini();
        EXPECT_EQ(now.substr(0, std::string(kHead).size()), kHead);
        // Only the cases without a [list] section show the order of writing here; in the others
        // icon already stood ahead of size in the input.
        EXPECT_LT(now.find("icon="), now.find("size=3,2"));  // the icon size comes first
    }
}

TEST(AlbumSetup, CancelLeavesTheFileUntouched)
{
    const std::string ini = WithIcon("160,120");
    Applet a(ini.c_str());
    // Taken before the applet starts, so a write while the dialog opens would be noticed too.
    const auto stamp = fs::last_write_time(a.program.ini());
    ASSERT_TRUE(a.start("albumsetup"));
    // Picks a size other than the stored one, so that Cancel has a change to throw away.
    a.click(1004);
    a.click(IDCANCEL);
    EXPECT_EQ(a.session.LiveTasks(), 0);
    EXPECT_EQ(a.ini(), ini);
    EXPECT_EQ(fs::last_write_time(a.program.ini()), stamp);
}

TEST(AlbumSetup, ASecondCopyEndsAtOnce)
{
    Applet a(kHead);
    ASSERT_TRUE(a.start("albumsetup"));
    a.session.Start("albumsetup");
    EXPECT_EQ(a.session.LiveTasks(), 1);
    EXPECT_EQ(ts::user::OpenDialogs().size(), 1u);
    a.click(IDCANCEL);
    EXPECT_EQ(a.session.LiveTasks(), 0);
}

TEST(AlbumSetup, DialogInEachLanguage)
{
    struct {
        int dbcs;
        const char* cancel;
    } cases[] = {{1, "ｷｬﾝｾﾙ"}, {0, "Cancel"}};
    // Numbers are padded with blanks to three places, hence the double blank in "128 x  96". Entry
    // i belongs to button 1000 + i.
    const char* texts[] = {"200 x 150", "160 x 120", "128 x  96", "100 x  75", " 80 x  60"};
    for (const auto& c : cases) {
        Applet a(kHead, c.dbcs);
        ASSERT_TRUE(a.start("albumsetup"));
        char caption[64] = {};
        GetWindowText(ts::harness::FrontDialog(), caption, sizeof caption);
        EXPECT_STREQ(caption, "TesseraView Album Icon Size");
        EXPECT_EQ(Item(IDCANCEL).text, Sjis(c.cancel));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Item(1000 + i).text, texts[i]);
        a.click(IDCANCEL);
    }
}

} // namespace
