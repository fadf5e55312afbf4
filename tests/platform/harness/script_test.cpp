// Session scripts: every action of the format parsed into what the harness
// will do, bad lines refused with "FILE:LINE: reason" before anything runs,
// and a script run against a program in the harness's session.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/harness/harness.h"
#include "platform/harness/script.h"
#include "platform/rc/vkeys.h"

using ts::harness::Script;
using ts::harness::ScriptAction;
using Kind = ScriptAction::Kind;

// Parses one script with each kind of action and checks the fields action by action. Nothing is
// run, so the files it names need not exist.
TEST(Script, EveryActionParses)
{
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("ok.txt",
        "# opening a picture\r\n"
        "\n"
        "key Alt+F\n"
        "key Ctrl+Shift+z\n"
        "key Enter\n"
        "key F10\n"
        "key VK_INSERT\n"
        "type 日本語 and  blanks \n"
        "click 10 20\n"
        "dblclick 30 40 right\n"
        "drag 1 2 300 400 middle\n"
        "drag 5 5 9 9 Shift+left\n"
        "drop 5 6 a.bmp \"my pictures/b c.bmp\"\n"
        "answer IDYES\n"
        "  wait\n"
        "screenshot out.png\n",
        error))
        << error;
    const auto& a = s.Actions();
    ASSERT_EQ(a.size(), 14u);
    EXPECT_EQ(a[0].kind, Kind::Key);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[0].vk, 'F');
    EXPECT_EQ(a[0].modifiers, (std::vector<int>{VK_MENU}));
    // A letter's virtual key code is its capital, so the lower-case z in the script becomes 'Z'.
    EXPECT_EQ(a[1].vk, 'Z');
    // Modifiers are kept in the order in which the script writes them.
    EXPECT_EQ(a[1].modifiers, (std::vector<int>{VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(a[2].vk, VK_RETURN);
    EXPECT_EQ(a[3].vk, VK_F10);
    EXPECT_EQ(a[4].vk, VK_INSERT);
    EXPECT_EQ(a[5].kind, Kind::Type);
    std::string sjis;
    ASSERT_TRUE(ts::text::Utf8ToSjis("日本語 and  blanks ", sjis));
    EXPECT_EQ(a[5].text, sjis); // the rest of the line as written, in code page 932
    EXPECT_EQ(a[6].kind, Kind::Click);
    EXPECT_EQ(a[6].x0, 10);
    EXPECT_EQ(a[6].y0, 20);
    // No button was named in this click, so it is the left one.
    EXPECT_EQ(a[6].button, ts::user::Button::Left);
    EXPECT_EQ(a[7].kind, Kind::DoubleClick);
    EXPECT_EQ(a[7].button, ts::user::Button::Right);
    EXPECT_EQ(a[8].kind, Kind::Drag);
    EXPECT_EQ(a[8].x1, 300);
    EXPECT_EQ(a[8].y1, 400);
    EXPECT_EQ(a[8].button, ts::user::Button::Middle);
    EXPECT_TRUE(a[8].modifiers.empty());
    EXPECT_EQ(a[9].kind, Kind::Drag);
    EXPECT_EQ(a[9].button, ts::user::Button::Left);
    // Modifiers for the mouse are written in front of the button in the same word, as in
    // Shift+left.
    EXPECT_EQ(a[9].modifiers, (std::vector<int>{VK_SHIFT}));
    EXPECT_EQ(a[10].kind, Kind::Drop);
    // The quotes keep a name with a blank together and are not part of it.
    EXPECT_EQ(a[10].files, (std::vector<std::string>{"a.bmp", "my pictures/b c.bmp"}));
    EXPECT_EQ(a[11].answer, IDYES);
    EXPECT_EQ(a[12].kind, Kind::Wait);
    EXPECT_EQ(a[12].line, 15);
    EXPECT_EQ(a[13].text, "out.png");
}

// Each text holds one bad line and the exact message for it. The first case has a good line before
// the bad one, which shows both the line number and that the good part is not kept.
TEST(Script, BadLinesSayWhereAndWhy)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait\npress A\n", "bad.txt:2: unknown action 'press'"},
        {"key\n", "bad.txt:1: 'key' takes 1 argument"},
        {"key Alt+\n", "bad.txt:1: unknown key 'Alt+'"},
        {"key Hyper+A\n", "bad.txt:1: unknown modifier 'Hyper'"},
        {"key F17\n", "bad.txt:1: unknown key 'F17'"},
        {"type\n", "bad.txt:1: 'type' needs a text"},
        {"type 😀\n", "bad.txt:1: the text has characters code page 932 does not have"},
        {"click 10\n", "bad.txt:1: 'click' needs 2 coordinates"},
        {"click 10 x\n", "bad.txt:1: 'x' is not a coordinate"},
        {"click 10 99999\n", "bad.txt:1: '99999' is not a coordinate"},
        {"click 1 2 thumb\n", "bad.txt:1: unknown button 'thumb'"},
        {"click 1 2 left right\n", "bad.txt:1: too many words"},
        {"click 1 2 Meta+left\n", "bad.txt:1: unknown modifier 'Meta'"},
        {"drag 1 2 3\n", "bad.txt:1: 'drag' needs 4 coordinates"},
        {"drag 1 2 3 4 5\n", "bad.txt:1: '5' has no y coordinate beside it"},
        {"drag 1 2 3 4 5 left\n", "bad.txt:1: '5' has no y coordinate beside it"},
        {"drag 1 2 3 4 5 6 left right\n", "bad.txt:1: too many words"},
        {"drop 1 2\n", "bad.txt:1: 'drop' needs at least one file"},
        {"drop 1 2 \"open\n", "bad.txt:1: unterminated quoted name"},
        {"answer MAYBE\n", "bad.txt:1: unknown answer 'MAYBE'"},
        {"wait now\n", "bad.txt:1: 'wait' takes 0 arguments"},
        {"screenshot\n", "bad.txt:1: 'screenshot' takes 1 argument"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        // The name given to Parse is used only to label messages; the text itself comes from the
        // second argument.
        EXPECT_FALSE(s.Parse("bad.txt", c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(s.Done()) << c.text; // nothing is left to run
    }
}

// The first two pairs of a drag go into x0, y0 and x1, y1, and further pairs into then.
// Coordinates may be negative, and the last word may still give the button and modifiers.
TEST(Script, ADragGoesThroughEachPointOfItsPath)
{
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("path.txt", "drag 1 2 30 40 50 60 -7 8 Ctrl+right\ndrag 1 2 3 4\n", error)) << error;
    const auto& a = s.Actions();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].kind, Kind::Drag);
    EXPECT_EQ(a[0].x0, 1);
    EXPECT_EQ(a[0].y0, 2);
    EXPECT_EQ(a[0].x1, 30);
    EXPECT_EQ(a[0].y1, 40);
    EXPECT_EQ(a[0].then, (std::vector<std::pair<int, int>>{{50, 60}, {-7, 8}}));
    EXPECT_EQ(a[0].button, ts::user::Button::Right);
    EXPECT_EQ(a[0].modifiers, (std::vector<int>{VK_CONTROL}));
    // With only two points there is nothing further to pass through, and the button falls back to
    // left.
    EXPECT_TRUE(a[1].then.empty());
    EXPECT_EQ(a[1].button, ts::user::Button::Left);
}

// Menu labels use other spellings for some keys: GRPH is Alt, and BS, DEL and INS are the editing
// keys. Names in capitals work as well.
TEST(Script, ShortcutsAsTheMenusLabelThem)
{
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("labels.txt", "key GRPH+BS\nkey SHIFT+DEL\nkey CTRL+INS\n", error)) << error;
    const auto& a = s.Actions();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].vk, VK_BACK);
    EXPECT_EQ(a[0].modifiers, (std::vector<int>{VK_MENU}));
    EXPECT_EQ(a[1].vk, VK_DELETE);
    EXPECT_EQ(a[1].modifiers, (std::vector<int>{VK_SHIFT}));
    EXPECT_EQ(a[2].vk, VK_INSERT);
    EXPECT_EQ(a[2].modifiers, (std::vector<int>{VK_CONTROL}));
}

TEST(Script, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine)
{
    Script s;
    std::string error;
    // Were the three bytes of the mark left in place, the first word would not be "key" and the
    // line would be refused.
    ASSERT_TRUE(s.Parse("bom.txt", "\xEF\xBB\xBFkey Enter\r\nwait\r\n", error)) << error;
    ASSERT_EQ(s.Actions().size(), 2u);
    EXPECT_EQ(s.Actions()[0].vk, VK_RETURN);
    // Further down the same bytes belong to the word, so the action is unknown. The message is
    // compared only up to the point where it would quote those bytes.
    EXPECT_FALSE(s.Parse("bom.txt", "wait\n\xEF\xBB\xBFkey Enter\n", error)); // only at the start
    EXPECT_EQ(error.rfind("bom.txt:2: unknown action", 0), 0u) << error;
}

TEST(Script, AMissingFileIsAnError)
{
    Script s;
    std::string error;
    EXPECT_FALSE(s.Load("/nonexistent/script.txt", error));
    // No line number here, unlike the parse errors, because no line was ever read.
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
}

TEST(Script, RunsAgainstTheSessionAndStopsAtAnActionThatCannotRun)
{
    ts::harness::Session session;
    ASSERT_TRUE(session.ok());
    ASSERT_GE(session.Start("userdemo"), 32);
    // Files go below the session's own root, so the paths are known only at run time and the
    // script is put together from pieces.
    std::string shot = session.userRoot() + "/shot.png";
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("run.txt",
        "answer IDNO\n"
        "screenshot " +
            shot +
            "\n"
            "drop 10 10 " +
            session.userRoot() +
            "/none.bmp\n"
            "screenshot " +
            shot + ".2\n",
        error));
    EXPECT_TRUE(s.RunNext(error));
    // The second action takes the screenshot, so the file has to exist as soon as this call
    // returns.
    EXPECT_TRUE(s.RunNext(error));
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The drop fails here, and the message carries the line of the action in the script, as the
    // parse errors do.
    EXPECT_FALSE(s.RunNext(error));
    EXPECT_EQ(error, "run.txt:3: no such file '" + session.userRoot() + "/none.bmp'");
    EXPECT_TRUE(s.Done()); // the rest of the script does not run
    EXPECT_FALSE(std::filesystem::exists(shot + ".2"));
}
