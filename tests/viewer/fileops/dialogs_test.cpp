// The file-operation dialogs driven through the harness as a user works
// them, by a host program that calls the library's entries: picking types,
// files, directories and drives, typing a name, OK and Cancel; the rename
// box; the copy dialog on its timer with the replace question and Cancel;
// both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/harness/dialog_harness.h"
#include "tests/support/program_log.h"

namespace {

namespace stdfs = std::filesystem;
using ts::harness::Session;
using ts::user::ControlInfo;

// The expected texts are written in UTF-8 here, while the dialogs hold Shift-JIS bytes. A failed
// conversion is recorded and the test goes on with whatever s holds.
std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s)) << utf8;
    return s;
}

// Runs the host program FOHOST in a harness session. A test sets the inputs through three exported
// functions, opens a dialog with a key, works it, and reads the outcome from the RESULT line in
// the log. F2 chooses a directory, F3 a name, F4 renames, F5 copies, F6 moves, and F7 copies with
// no timer to be had.
class FileDialogs : public ::testing::Test {
protected:
    // The language has to be settled before the session is built: 1 brings up the Japanese
    // dialogs, 0 the English ones.
    explicit FileDialogs(int dbcs = 1) : session(MakeOptions(dbcs)) {}
    static ts::harness::Options MakeOptions(int dbcs)
    {
        ts::harness::Options o;
        o.dbcs = dbcs;
        return o;
    }

    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        const std::string c = session.userRoot();
        for (const char* d : {"PIC/SUB", "PIC/ZED", "OUT"}) stdfs::create_directories(c + "/" + d);
        // A file's content is its own relative path, so after a copy the text tells which file
        // arrived.
        for (const char* f : {"PIC/a.jpg", "PIC/b.bmp", "PIC/C.JPG", "PIC/SUB/inner.jpg"}) Put(f, f);
        // C: of an earlier session in this process may still be mapped.
        ASSERT_TRUE(ts::kernel::MapDrive('C', c));
        // Start follows the Windows convention that a value below 32 is an error code.
        ASSERT_GE(session.Start("fohost C:\\PIC"), 32);
        HINSTANCE module = GetModuleHandle("FOHOST");
        ASSERT_TRUE(log.Bind("FOHOST"));
        set_ = ts::ProcAs<void (*)(const char*, const char*)>(GetProcAddress(module, "FOHOSTSET"));
        types_ = ts::ProcAs<void (*)(const char*)>(GetProcAddress(module, "FOHOSTTYPES"));
        pairs_ = ts::ProcAs<void (*)(const char*)>(GetProcAddress(module, "FOHOSTPAIRS"));
        // The tests call these pointers unchecked, so a missing export has to stop them here.
        ASSERT_TRUE(set_ && types_ && pairs_);
    }

    void Put(const std::string& rel, const std::string& content) const
    {
        std::ofstream(session.userRoot() + "/" + rel, std::ios::binary) << content;
    }
    // A file that is missing reads as an empty string, the same as an empty file.
    std::string Get(const std::string& rel) const
    {
        std::ifstream in(session.userRoot() + "/" + rel, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    HWND Open(int key)
    {
        session.Key(key);
        HWND d = ts::harness::FrontDialog();
        EXPECT_NE(d, 0);
        return d;
    }
    // A snapshot of one control; tests read it again after each action. 1002 is the edit field, or
    // the path in the directory chooser; 1003 lists files, 1004 directories, 1005 types and 1007
    // drives, and 1008 shows the directory or the old name.
    ControlInfo Item(HWND dialog, int id) const
    {
        ControlInfo c;
        EXPECT_TRUE(ts::harness::ReadDialogItem(dialog, id, c)) << id;
        return c;
    }
    std::string Caption(HWND dialog) const
    {
        for (const auto& w : session.Windows())
            if (w.hwnd == dialog) return w.text;
        // A text no caption here has, so a missing window fails the comparison visibly.
        return "?";
    }
    void DoubleClickItem(HWND dialog, int id, int index)
    {
        const RECT r = ts::user::ListItemScreenRect(Item(dialog, id).hwnd, index);
        // A list item scrolled out of view has no area to click. The ASSERT leaves only this
        // helper; the test itself goes on.
        ASSERT_LT(r.left, r.right) << "item " << index << " of " << id << " not shown";
        const POINT p = Session::Centre(r);
        session.DoubleClick(p.x, p.y);
    }
    // Compares exactly, case included, and gives -1 when the text is not listed.
    int IndexOf(HWND dialog, int id, const std::string& text) const
    {
        const ControlInfo c = Item(dialog, id);
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i] == text) return static_cast<int>(i);
        return -1;
    }

    Session session;
    tstest::ProgramLog log;
    // Takes the dialog title and the starting content of the name buffer.
    void (*set_)(const char*, const char*) = nullptr;
    // Takes the type list: a 1 or 0 for checked, then the extension, separated by commas, as in
    // "1jpg,0bmp".
    void (*types_)(const char*) = nullptr;
    // Takes the pairs to copy, one to a line, with | between source and destination.
    void (*pairs_)(const char*) = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(FileDialogs, NameEntryListsCheckedTypesAndReturnsTheNameAsTyped)
{
    set_("Save", "");
    types_("1jpg,0bmp,0*");
    HWND d = Open(VK_F3);
    EXPECT_EQ(Caption(d), "Save");
    // The type matches regardless of case: jpg lists C.JPG as well.
    EXPECT_EQ(Item(d, 1003).items, (Names{"a.jpg", "C.JPG"}));
    // First the levels of the current path from the root down, then the subdirectories of the last
    // one.
    EXPECT_EQ(Item(d, 1004).items, (Names{"C:\\", "PIC", "SUB", "ZED"}));
    EXPECT_EQ(Item(d, 1004).selection, 1);  // the last level
    EXPECT_EQ(Item(d, 1005).items, (Names{"jpg", "bmp", "*"}));
    EXPECT_EQ(Item(d, 1005).selected, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Item(d, 1008).text, "C:\\PIC");
    EXPECT_EQ(Item(d, 1007).items[Item(d, 1007).selection], "c:");
    EXPECT_FALSE(Item(d, IDOK).enabled);  // nothing typed yet

    // Checking bmp adds its files; picking a file copies its name.
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 1005, 1));
    // Files are grouped by type in the order of the type list, so b.bmp comes after C.JPG; a
    // single sort would put it between the two.
    EXPECT_EQ(Item(d, 1003).items, (Names{"a.jpg", "C.JPG", "b.bmp"}));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 1003, 2));
    EXPECT_EQ(Item(d, 1002).text, "b.bmp");
    EXPECT_TRUE(Item(d, IDOK).enabled);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 1002, "new.jpg"));
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    // The line holds the return value, the name buffer in brackets, the directory and the state of
    // the types. bmp was checked in the dialog, so 1,0,0 has become 1,1,0. The name need not
    // exist.
    EXPECT_EQ(log.Last("RESULT"), "RESULT 0 [new.jpg] C:\\PIC 1,1,0");
}

TEST_F(FileDialogs, OnlyTheStarCheckedOrNoListAtAllListsEveryFile)
{
    // Star as the only checked type, nothing checked, and an empty list. These give one list
    // sorted without regard to case, not groups by type.
    for (const char* text : {"0jpg,1*", "0jpg,0bmp", ""}) {
        SCOPED_TRACE(text);
        types_(text);
        HWND d = Open(VK_F3);
        EXPECT_EQ(Item(d, 1003).items, (Names{"a.jpg", "b.bmp", "C.JPG"}));
        session.Key(VK_ESCAPE);
        EXPECT_EQ(ts::harness::FrontDialog(), 0);
    }
}

TEST_F(FileDialogs, DirectoryChooserNavigatesLevelsSubdirectoriesAndDrives)
{
    const std::string other = session.userRoot() + "/OUT";
    ASSERT_TRUE(ts::kernel::MapDrive('D', other));  // before the library loads its table
    types_("1jpg");
    // The directory chooser starts from the current directory; the buffer's content has no
    // influence on it.
    set_("Folder", "ignored");
    HWND d = Open(VK_F2);
    EXPECT_EQ(Item(d, 1002).text, "C:\\PIC");
    EXPECT_TRUE(Item(d, IDOK).enabled);
    DoubleClickItem(d, 1004, IndexOf(d, 1004, "SUB"));
    EXPECT_EQ(Item(d, 1002).text, "C:\\PIC\\SUB");
    // ZED lay beside SUB and is gone: below the path only the subdirectories of the new level
    // appear, and SUB has none.
    EXPECT_EQ(Item(d, 1004).items, (Names{"C:\\", "PIC", "SUB"}));
    EXPECT_EQ(Item(d, 1003).items, (Names{"inner.jpg"}));
    DoubleClickItem(d, 1004, 1);  // up one level
    EXPECT_EQ(Item(d, 1002).text, "C:\\PIC");
    EXPECT_EQ(Item(d, 1004).items, (Names{"C:\\", "PIC", "SUB", "ZED"}));
    DoubleClickItem(d, 1004, 0);  // up to the root
    EXPECT_EQ(Item(d, 1002).text, "C:\\");
    // Just the first entry and PIC are checked, as the root holds further directories.
    EXPECT_EQ(Item(d, 1004).items[0], "C:\\");
    EXPECT_NE(IndexOf(d, 1004, "PIC"), -1);
    DoubleClickItem(d, 1007, IndexOf(d, 1007, "d:"));
    EXPECT_EQ(Item(d, 1002).text, "D:\\");
    EXPECT_EQ(Item(d, 1007).items[Item(d, 1007).selection], "d:");
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
    // In this mode the buffer receives the directory itself.
    EXPECT_EQ(log.Last("RESULT"), "RESULT 0 [D:\\] D:\\ 1");
    // The fixture does not unmap D:, and the mapping would outlast this test.
    ts::kernel::UnmapDrive('D');
}

// Pixels of colour `c` in the columns [x0, x1) of item `index` of list `id`.
int CountColour(const Session& session, HWND list, int index, int x0, int x1, COLORREF c)
{
    // The columns count from the item's left edge and stop at its right one, so a range wider than
    // the list is allowed.
    const RECT r = ts::user::ListItemScreenRect(list, index);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + x0; x < r.left + x1 && x < r.right; ++x) n += session.Pixel(x, y) == c;
    return n;
}

TEST_F(FileDialogs, ListsDrawIconsIndentsChecksAndGreyFilesInDirectoryMode)
{
    constexpr COLORREF kBlack = RGB(0, 0, 0), kGrey = RGB(0x80, 0x80, 0x80), kYellow = RGB(255, 255, 0);
    types_("1jpg,0bmp");
    for (int key : {VK_F2, VK_F3}) {
        SCOPED_TRACE(key == VK_F2 ? "directory mode" : "name mode");
        HWND d = Open(key);
        const HWND files = Item(d, 1003).hwnd, dirs = Item(d, 1004).hwnd, types = Item(d, 1005).hwnd;
        const bool directoryMode = key == VK_F2;
        // Files cannot be picked in the directory chooser and are drawn grey there, black in the
        // name dialog. Comparing with directoryMode checks both modes with the same two lines.
        EXPECT_EQ(CountColour(session, files, 0, 0, 200, kGrey) > 0, directoryMode);
        EXPECT_EQ(CountColour(session, files, 0, 0, 200, kBlack) > 0, !directoryMode);
        // The root's folder at the left edge, the next level's one step in.
        EXPECT_GT(CountColour(session, dirs, 0, 0, 8, kYellow), 0);
        // Empty in the first 8 columns but yellow in 8 to 24: the second level's icon is indented
        // by at least 8 pixels.
        EXPECT_EQ(CountColour(session, dirs, 1, 0, 8, kYellow), 0);
        EXPECT_GT(CountColour(session, dirs, 1, 8, 24, kYellow), 0);
        EXPECT_EQ(CountColour(session, dirs, 2, 0, 16, kYellow), 0);  // a subdirectory, deeper still
        // The check mark only beside the checked type.
        EXPECT_GT(CountColour(session, types, 0, 0, 16, kBlack), 0);
        EXPECT_EQ(CountColour(session, types, 1, 0, 16, kBlack), 0);
        session.Key(VK_ESCAPE);
    }
}

TEST_F(FileDialogs, EnterOnTheDirectoryListEntersItAndCancelLeavesTheBuffer)
{
    set_("Folder", "keep me");
    HWND d = Open(VK_F2);
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 1004, IndexOf(d, 1004, "ZED")));
    // With the focus on the directory list, Return enters the selected directory; it does not
    // press OK, or the dialog would be closed.
    session.Key(VK_RETURN);
    ASSERT_EQ(ts::harness::FrontDialog(), d);  // still open, one level down
    EXPECT_EQ(Item(d, 1002).text, "C:\\PIC\\ZED");
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDCANCEL));
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    // Cancel gives 1 and leaves the buffer alone, but the move to ZED remains in effect. With no
    // type list set, nothing follows the last space.
    EXPECT_EQ(log.Last("RESULT"), "RESULT 1 [keep me] C:\\PIC\\ZED ");
}

TEST_F(FileDialogs, DoubleClickOnAFileActsAsOk)
{
    HWND d = Open(VK_F3);
    DoubleClickItem(d, 1003, IndexOf(d, 1003, "C.JPG"));
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_EQ(log.Last("RESULT"), "RESULT 0 [C.JPG] C:\\PIC ");
}

TEST_F(FileDialogs, TheShownDirectoryIsCutToTwentyFiveBytesOfWholeCharacters)
{
    // 24 bytes, then a double-byte character across the 25th.
    const std::string deep = "C:\\ABCDEFGHIJKLMNOPQRST\\" + Sjis("写真");
    // One level at a time, since a DOS mkdir does not create missing parents.
    ASSERT_EQ(DosMkDir("C:\\ABCDEFGHIJKLMNOPQRST"), 0);
    ASSERT_EQ(DosMkDir(deep.c_str()), 0);
    HWND d = Open(VK_F2);
    // The chooser opens in C:\PIC, so the way to the new directory leads over the root.
    DoubleClickItem(d, 1004, 0);
    DoubleClickItem(d, 1004, IndexOf(d, 1004, "ABCDEFGHIJKLMNOPQRST"));
    DoubleClickItem(d, 1004, IndexOf(d, 1004, Sjis("写真")));
    EXPECT_EQ(Item(d, 1002).text, deep);  // the directory chooser shows it whole
    // Cancelling keeps the directory reached, and that is how the next dialog comes to open in the
    // deep one.
    session.Key(VK_ESCAPE);
    d = Open(VK_F3);
    // A cut at 25 bytes would keep half of the two-byte character, so just the 24 before it are
    // shown.
    EXPECT_EQ(Item(d, 1008).text, deep.substr(0, 24));
    session.Key(VK_ESCAPE);
    EXPECT_EQ(log.Last("RESULT"), "RESULT 1 [] " + deep + " ");
}

TEST_F(FileDialogs, ADriveThatCannotBeReadFallsBackToTheFirstFixedDrive)
{
    const std::string gone = session.userRoot() + "/GONE";
    stdfs::create_directories(gone);
    // A: comes first in the drive list but is removable, so the fallback has to pass over it to
    // C:.
    ASSERT_TRUE(ts::kernel::MapDrive('A', session.userRoot() + "/OUT", DRIVE_REMOVABLE));
    ASSERT_TRUE(ts::kernel::MapDrive('D', gone));
    ASSERT_GE(session.Start("fohost D:\\"), 32);
    HINSTANCE module = GetModuleHandle("FOHOST");
    ASSERT_NE(module, 0);
    // Removed after the program has started there: D: stays mapped and current but can no longer
    // be read when the dialog opens.
    stdfs::remove(gone);
    HWND d = Open(VK_F3);
    EXPECT_EQ(Item(d, 1008).text, "C:\\");
    EXPECT_EQ(Item(d, 1007).items[Item(d, 1007).selection], "c:");
    // The removable drive is still offered in the list; it is merely not chosen by the fallback.
    EXPECT_EQ(Item(d, 1007).items.front(), "a:");
    session.Key(VK_ESCAPE);
    ts::kernel::UnmapDrive('A');
    ts::kernel::UnmapDrive('D');
}

TEST_F(FileDialogs, CopyWithoutMemoryForItsBufferEndsWith8)
{
    pairs_("C:\\PIC\\a.jpg|C:\\OUT\\a.jpg\n");
    // So low a limit makes the allocation of the copy buffer fail when F5 starts the copy.
    ts::kernel::SetGlobalMemoryLimit(1);
    session.Key(VK_F5);
    // Put back before the checks, so that a failing one cannot leave the limit to later tests.
    ts::kernel::SetGlobalMemoryLimit(0);
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_EQ(log.Last("RESULT"), "RESULT 8 [] C:\\PIC ");
    EXPECT_TRUE(stdfs::is_empty(session.userRoot() + "/OUT"));
}

TEST_F(FileDialogs, RenameGivesBackAtMostFifteenBytesOfWholeCharacters)
{
    struct Case {
        std::string typed;
        std::string result;
    };
    const std::string kana = Sjis("あいうえおかきくけこ");
    // The limit counts bytes. The Latin name is cut after O, the 15th letter. The ten kana are 20
    // bytes, and 15 would split the eighth, so seven characters or 14 bytes remain.
    const Case cases[] = {
        {"SHORT.JPG", "SHORT.JPG"},
        {"ABCDEFGHIJKLMNOPQRS.JPG", "ABCDEFGHIJKLMNO"},
        {kana, kana.substr(0, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set again for each case, because the previous rename has put its result into the buffer.
        set_("", "OLDNAME.JPG");
        HWND d = Open(VK_F4);
        EXPECT_EQ(Item(d, 1008).text, "OLDNAME.JPG");
        EXPECT_EQ(Item(d, 1002).text, "OLDNAME.JPG");
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 1002, c.typed));
        // The OK button of this dialog has the id IDYES, not IDOK.
        ASSERT_TRUE(ts::harness::ClickItem(session, d, IDYES));
        EXPECT_EQ(ts::harness::FrontDialog(), 0);
        EXPECT_EQ(log.Last("RESULT"), "RESULT 0 [" + c.result + "] C:\\PIC ");
    }
}

TEST_F(FileDialogs, RenameOkWaitsForANameAndClosingCancels)
{
    set_("", "OLD.JPG");
    HWND d = Open(VK_F4);
    ASSERT_TRUE(ts::harness::FillEdit(session, d, 1002, ""));
    EXPECT_FALSE(Item(d, IDYES).enabled);
    session.Key(VK_ESCAPE);
    // The emptied field has no effect after a cancel: the buffer keeps the old name.
    EXPECT_EQ(log.Last("RESULT"), "RESULT 1 [OLD.JPG] C:\\PIC ");
}

TEST_F(FileDialogs, CopyAsksBeforeReplacingAndRunsOnItsTimer)
{
    // Only a.jpg has an existing destination, so the question comes for the first pair and not for
    // b.bmp.
    Put("OUT/a.jpg", "old a");
    pairs_("C:\\PIC\\a.jpg|C:\\OUT\\a.jpg\nC:\\PIC\\b.bmp|C:\\OUT\\b.bmp\n");
    HWND d = Open(VK_F5);
    EXPECT_EQ(Caption(d), Sjis("コピー中"));
    EXPECT_EQ(Item(d, 110).text, Sjis("コピー元"));
    EXPECT_FALSE(Item(d, IDYES).enabled);
    // Advance runs the session's clock, and with it the timer that drives the copy; until then
    // nothing has been tried and Yes is disabled.
    session.Advance(100);
    EXPECT_EQ(Item(d, 112).text, "C:\\PIC\\a.jpg");
    EXPECT_EQ(Item(d, 113).text, "C:\\OUT\\a.jpg");
    EXPECT_EQ(Item(d, 114).text, Sjis("コピー先のファイルが既に存在します。上書きコピーしますか"));
    EXPECT_TRUE(Item(d, IDYES).enabled);
    EXPECT_TRUE(Item(d, IDYES).focused);
    // Waiting for the answer, the timer does nothing.
    session.Advance(1000);
    EXPECT_EQ(Get("OUT/a.jpg"), "old a");
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDYES));
    EXPECT_FALSE(Item(d, IDYES).enabled);
    // The dialog closes by itself when the pairs are done. The bound of ten rounds makes a stalled
    // copy fail at the next check.
    for (int i = 0; i < 10 && ts::harness::FrontDialog(); ++i) session.Advance(100);
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_EQ(log.Last("RESULT"), "RESULT 0 [] C:\\PIC ");
    EXPECT_TRUE(log.Has("DONE C:\\PIC\\a.jpg"));
    EXPECT_TRUE(log.Has("DONE C:\\PIC\\b.bmp"));
    // The content is the source's own path, which shows that "old a" was really replaced.
    EXPECT_EQ(Get("OUT/a.jpg"), "PIC/a.jpg");
    EXPECT_EQ(Get("OUT/b.bmp"), "PIC/b.bmp");
}

TEST_F(FileDialogs, CancelDuringACopyLeavesNoPartialFile)
{
    // Big enough to be still in progress after the three timer steps below, so Cancel meets an
    // unfinished copy.
    Put("PIC/big.bmp", std::string(100000, 'x'));
    pairs_("C:\\PIC\\big.bmp|C:\\OUT\\big.bmp\n");
    HWND d = Open(VK_F5);
    session.Advance(100);
    session.Advance(100);
    session.Advance(100);
    EXPECT_EQ(Item(d, 114).text, Sjis("コピー中"));
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDCANCEL));
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    // 100 is the same code the copy engine gives for a cancel.
    EXPECT_EQ(log.Last("RESULT"), "RESULT 100 [] C:\\PIC ");
    EXPECT_TRUE(stdfs::is_empty(session.userRoot() + "/OUT"));
    EXPECT_EQ(Get("PIC/big.bmp").size(), 100000u);
}

TEST_F(FileDialogs, CopyWithoutATimerEndsWith115)
{
    pairs_("C:\\PIC\\a.jpg|C:\\OUT\\a.jpg\n");
    // F7 takes the path on which the timer cannot be had; the call has to return with no dialog
    // left open.
    session.Key(VK_F7);
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    EXPECT_EQ(log.Last("RESULT"), "RESULT 115 [] C:\\PIC ");
    EXPECT_TRUE(stdfs::is_empty(session.userRoot() + "/OUT"));
}

class EnglishFileDialogs : public FileDialogs {
protected:
    // Passing 0 on to the base starts the session without double-byte support, which selects the
    // English dialogs.
    EnglishFileDialogs() : FileDialogs(0) {}
};

TEST_F(EnglishFileDialogs, TheEnglishDialogsAndTextsAreChosen)
{
    HWND d = Open(VK_F3);
    EXPECT_EQ(Item(d, IDCANCEL).text, "Cancel");
    session.Key(VK_ESCAPE);
    set_("", "X.JPG");
    d = Open(VK_F4);
    EXPECT_EQ(Caption(d), "Rename");
    EXPECT_EQ(Item(d, IDYES).text, "OK");
    session.Key(VK_ESCAPE);
    Put("OUT/a.jpg", "old");
    pairs_("C:\\PIC\\a.jpg|C:\\OUT\\a.jpg\n");
    d = Open(VK_F6);
    EXPECT_EQ(Caption(d), "Moving");
    EXPECT_EQ(Item(d, 110).text, "Moving");
    EXPECT_EQ(Item(d, 111).text, "To");
    session.Advance(100);
    EXPECT_EQ(Item(d, 114).text, "Destination file exists. Do you wish to replace ?");
    // A no skips the pair and is not an error: the result below is still 0, and both files keep
    // their content.
    ASSERT_TRUE(ts::harness::ClickItem(session, d, IDNO));
    // One more step of the timer lets the engine find no further pair and close the dialog.
    session.Advance(100);
    EXPECT_EQ(ts::harness::FrontDialog(), 0);
    // X.JPG is left from the rename dialog; moving files does not touch the name buffer.
    EXPECT_EQ(log.Last("RESULT"), "RESULT 0 [X.JPG] C:\\PIC ") << log.Text();
    EXPECT_EQ(Get("OUT/a.jpg"), "old");
    EXPECT_EQ(Get("PIC/a.jpg"), "PIC/a.jpg");
}

TEST_F(FileDialogs, TheJapaneseDialogsCarryTheirOwnTexts)
{
    HWND d = Open(VK_F2);
    // The caption is in half-width katakana, which are different characters from the full-width
    // ones and have to match exactly.
    EXPECT_EQ(Item(d, IDCANCEL).text, Sjis("ｷｬﾝｾﾙ"));
    session.Key(VK_ESCAPE);
    set_("", "X.JPG");
    d = Open(VK_F4);
    EXPECT_EQ(Caption(d), Sjis("リネーム"));
    EXPECT_EQ(Item(d, IDYES).text, Sjis("了解"));
    session.Key(VK_ESCAPE);
}

} // namespace
