// The tone dialogs and the Channel menu as a user meets them: each dialog
// filled in by typing and clicking, its result on a photograph compared with
// the image core's operation called with the record the dialog should have
// made, the parameter files written and refused, and the channel operations'
// new documents.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "editor/app/adjust_files.h"
#include "editor/app/command_ids.h"
#include "editor/app/tone_rules.h"
#include "tests/editor/app/editor_fixture.h"

using namespace editortest;
using namespace tsedit;
using ts::harness::ClickItem;
using ts::harness::FillEdit;
using ts::harness::FrontDialog;
using ts::harness::Session;

namespace {

// The picture's rows, top first, without their padding.
std::vector<BYTE> Rows(TDib& d)
{
    std::vector<BYTE> out;
    std::size_t bytes = std::size_t(d.Header.biWidth) * (d.Header.biBitCount / 8);
    for (LONG y = 0; y < d.Header.biHeight; ++y) {
        BYTE* row = d.GetLinePointer(DWORD(y));
        if (row) out.insert(out.end(), row, row + bytes);
        GlobalUnlock(d.hDib);
    }
    return out;
}

void Release(TDib* d)
{
    if (!d) return;
    d->Clear();
    delete d;
}

std::string ReadText(HWND dialog, int id)
{
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

} // namespace

// The editor with one document: its pictures are read back from the files
// File > Save As writes, as a user would look at them.
class Program : public Editor {
protected:
    void Ok(HWND d)
    {
        ASSERT_TRUE(ClickItem(session, d, IDOK));
        session.Run();
        EXPECT_NE(FrontDialog(), d);
    }

    HWND Open(UINT command)
    {
        Command(command);
        HWND d = FrontDialog();
        EXPECT_TRUE(d) << command;
        return d;
    }

    // The active document saved at its own depth under a new name and read
    // back (the caller frees it); null when that failed.
    TDib* Saved(int bits)
    {
        static const std::map<int, SaveType> typeOf = {{8, kSave8Bits}, {24, kSave24Bits}, {32, kSave32Bits}};
        std::string name = "C:\\OUT" + std::to_string(saves_++) + ".BMP";
        if (!SaveAs(typeOf.at(bits), name)) return nullptr;
        auto* d = new TDib;
        if (!d->ReadFile(name.data())) {
            delete d;
            return nullptr;
        }
        return d;
    }

    // A picture file read as the core reads it (the caller frees it).
    TDib* FileImage(const std::string& dosPath)
    {
        auto* d = new TDib;
        std::string path = dosPath;
        EXPECT_TRUE(d->ReadFile(path.data())) << dosPath;
        return d;
    }

    // The document window whose caption starts with `prefix` ("3-"), made active.
    bool Activate(const std::string& prefix)
    {
        for (const auto& w : Documents())
            if (w.text.rfind(prefix, 0) == 0) {
                SendMessage(GetParent(w.hwnd), WM_MDIACTIVATE, WPARAM(w.hwnd), 0);
                session.Run();
                return true;
            }
        ADD_FAILURE() << "no document " << prefix;
        return false;
    }

    std::vector<std::string> Captions()
    {
        std::vector<std::string> out;
        for (const auto& w : Documents()) out.push_back(w.text);
        std::sort(out.begin(), out.end());
        return out;
    }

    bool UndoOffered()
    {
        OpenAndCloseMenu();
        return !Item(CMD_UNDO).grey;
    }

    int saves_ = 0;
};

class Adjust : public Program {
protected:
    // A photograph from the shared data, an eighth of its size, as C:\PHOTO.BMP.
    std::string Photo()
    {
        std::string jpeg = std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
        EXPECT_TRUE(std::filesystem::exists(jpeg)) << "no photographs in " << TS_SHARED_DATA;
        std::string bmp = session.userRoot() + "/PHOTO.BMP";
        std::string command = "djpeg -bmp -scale 1/8 '" + jpeg + "' > '" + bmp + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return "C:\\PHOTO.BMP";
    }

    // Starts the editor on the photograph.
    void StartOnPhoto()
    {
        Start(Photo());
        ASSERT_EQ(Documents().size(), 1u);
        original = FileImage("C:\\PHOTO.BMP");
    }

    // The document shows `expected` (which the test then frees) as one undoable step.
    void ExpectResult(TDib* expected)
    {
        ASSERT_TRUE(expected);
        EXPECT_TRUE(UndoOffered());
        TDib* shown = Saved(24);
        ASSERT_TRUE(shown);
        EXPECT_EQ(Rows(*shown), Rows(*expected));
        EXPECT_NE(Rows(*shown), Rows(*original)) << "the picture should have changed";
        Release(shown);
        Release(expected);
    }

    void TearDown() override { Release(original); }

    TDib* original = nullptr;
};

TEST_F(Adjust, LevelsStoreWhatWasTypedByTheRules)
{
    StartOnPhoto();
    // Black 200 above white 100 resets the levels; gamma 9 is taken as 8.0.
    HWND d = Open(CMD_LEVEL);
    char caption[32] = {};
    GetWindowText(d, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), Sjis("レベル調整"));
    ASSERT_TRUE(FillEdit(session, d, 301, "200"));
    ASSERT_TRUE(FillEdit(session, d, 302, "100"));
    ASSERT_TRUE(FillEdit(session, d, 303, "9"));
    Ok(d);
    MAPDATA map[5];
    for (MAPDATA& m : map) m = StoreLevels(0, 255, 8.0);
    ExpectResult(original->AdjustHist(map, 0));

    // Gamma 0 becomes 0.1; a channel's own levels are overwritten by "All"
    // when "All" is current at OK.
    Command(CMD_UNDO);
    d = Open(CMD_LEVEL);
    ASSERT_TRUE(ClickItem(session, d, 202));
    ASSERT_TRUE(FillEdit(session, d, 301, "50"));
    ASSERT_TRUE(FillEdit(session, d, 302, "150"));
    ASSERT_TRUE(ClickItem(session, d, 201));
    ASSERT_TRUE(FillEdit(session, d, 301, "10"));
    ASSERT_TRUE(FillEdit(session, d, 302, "200"));
    ASSERT_TRUE(FillEdit(session, d, 303, "0"));
    Ok(d);
    for (MAPDATA& m : map) m = StoreLevels(10, 200, 0.1);
    ExpectResult(original->AdjustHist(map, 0));
}

TEST_F(Adjust, OnlyTheSelectionChanges)
{
    Start(Picture("RGB.BMP"));
    original = FileImage("C:\\RGB.BMP");
    ASSERT_EQ(Documents().size(), 1u);
    // A rectangle selected with the first tool, from (10, 10) to (40, 30).
    POINT o = ImageOrigin(Documents()[0]);
    session.Drag(o.x + 10, o.y + 10, o.x + 40, o.y + 30);
    HWND d = Open(CMD_LEVEL);
    ASSERT_TRUE(FillEdit(session, d, 301, "60"));
    ASSERT_TRUE(FillEdit(session, d, 302, "120"));
    Ok(d);
    EXPECT_TRUE(UndoOffered());
    MAPDATA map[5];
    for (MAPDATA& m : map) m = StoreLevels(60, 120, 1.0);
    TDib* whole = original->AdjustHist(map, 0);
    TDib* shown = Saved(24);
    ASSERT_TRUE(whole && shown);
    for (POINT p : {POINT{12, 12}, POINT{25, 20}, POINT{38, 28}})
        EXPECT_EQ(shown->GetPixel(p), whole->GetPixel(p)) << p.x << "," << p.y;
    for (POINT p : {POINT{5, 5}, POINT{45, 12}, POINT{20, 35}, POINT{63, 47}})
        EXPECT_EQ(shown->GetPixel(p), original->GetPixel(p)) << p.x << "," << p.y;
    EXPECT_NE(shown->GetPixel(POINT{25, 20}), original->GetPixel(POINT{25, 20}));
    Release(whole);
    Release(shown);
}

TEST_F(Adjust, LevelsGammaSpinAndChannelLabels)
{
    StartOnPhoto();
    HWND d = Open(CMD_LEVEL);
    EXPECT_EQ(ReadText(d, 303), " 1.0");
    HWND spin = GetDlgItem(d, 401);
    EXPECT_EQ(GetScrollPos(spin, SB_CTL), 710);
    SendMessage(d, WM_VSCROLL, SB_LINEUP, MAKELONG(0, spin));
    session.Run();
    EXPECT_EQ(GetScrollPos(spin, SB_CTL), 700);
    EXPECT_EQ(ReadText(d, 303), " 1.1");
    ASSERT_TRUE(FillEdit(session, d, 303, "2.5"));
    EXPECT_EQ(GetScrollPos(spin, SB_CTL), 560);
    EXPECT_EQ(ReadText(d, 202), "R(&1)");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 205))); // no K for RGB
    EXPECT_TRUE(IsDlgButtonChecked(d, 201));
    ClickItem(session, d, IDCANCEL);
    session.Run();
}

TEST_F(Adjust, HistogramRangeSetsTheLevels)
{
    StartOnPhoto();
    HWND d = Open(CMD_LEVEL);
    // A drag over the middle half of the control picks the levels under it.
    RECT client;
    GetClientRect(GetDlgItem(d, 500), &client);
    POINT a = Session::ToScreen(GetDlgItem(d, 500), client.right / 4, client.bottom / 2);
    POINT b = Session::ToScreen(GetDlgItem(d, 500), client.right * 3 / 4, client.bottom / 2);
    session.Drag(a.x, a.y, b.x, b.y);
    EXPECT_EQ(ReadText(d, 301), std::to_string(client.right / 4 * 256 / client.right));
    EXPECT_EQ(ReadText(d, 302), std::to_string(client.right * 3 / 4 * 256 / client.right));
    // Shift and a click left of the range: its old end becomes the start.
    POINT c = Session::ToScreen(GetDlgItem(d, 500), client.right / 8, client.bottom / 2);
    session.KeyDown(VK_SHIFT);
    session.Click(c.x, c.y);
    session.KeyUp(VK_SHIFT);
    EXPECT_EQ(ReadText(d, 301), std::to_string(client.right / 8 * 256 / client.right));
    EXPECT_EQ(ReadText(d, 302), std::to_string(client.right * 3 / 4 * 256 / client.right));
    // A click without a drag clears the range: 0 and 255.
    session.Click(a.x, a.y);
    EXPECT_EQ(ReadText(d, 301), "0");
    EXPECT_EQ(ReadText(d, 302), "255");
    ClickItem(session, d, IDCANCEL);
    session.Run();
}

TEST_F(Adjust, LevelFilesRoundTripAndDamagedOnesAreRefused)
{
    StartOnPhoto();
    HWND d = Open(CMD_LEVEL);
    ASSERT_TRUE(FillEdit(session, d, 301, "20"));
    ASSERT_TRUE(FillEdit(session, d, 302, "220"));
    ASSERT_TRUE(FillEdit(session, d, 303, "1.5"));
    ASSERT_TRUE(ClickItem(session, d, 105));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\LEVELS.ADJ"));
    MAPDATA saved[5];
    for (MAPDATA& m : saved) m = StoreLevels(0, 255, 1.0);
    saved[0] = StoreLevels(20, 220, 1.5);
    std::ifstream in(session.userRoot() + "/LEVELS.ADJ", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, EncodeRecords(saved));

    // A file holding NaN: the read message, and the records stay.
    std::vector<std::uint8_t> bad = bytes;
    double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(&bad[2 * kMapDataBytes + 12], &nan, 8);
    std::ofstream(session.userRoot() + "/NAN.ADJ", std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(ClickItem(session, d, 104));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\NAN.ADJ"));
    ASSERT_FALSE(session.MessageBoxes().empty());
    EXPECT_EQ(session.MessageBoxes().back().text, Sjis("\"C:\\NAN.ADJ\"の読込に失敗しました。"));
    EXPECT_EQ(session.MessageBoxes().back().caption, "Tessera Edit");
    EXPECT_EQ(ReadText(d, 301), "20");
    // The saved file reads back into every channel.
    ASSERT_TRUE(FillEdit(session, d, 301, "0"));
    ASSERT_TRUE(ClickItem(session, d, 104));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\LEVELS.ADJ"));
    EXPECT_EQ(ReadText(d, 301), "20");
    EXPECT_EQ(ReadText(d, 302), "220");
    // "All" is current at OK: every channel takes its levels.
    Ok(d);
    for (MAPDATA& m : saved) m = StoreLevels(20, 220, 1.5);
    ExpectResult(original->AdjustHist(saved, 0));
}

TEST_F(Adjust, GradationSegments)
{
    StartOnPhoto();
    HWND d = Open(CMD_DENSITY);
    EXPECT_EQ(ReadText(d, 104), "0");
    EXPECT_EQ(ReadText(d, 125), "255");
    ASSERT_TRUE(FillEdit(session, d, 105, "80"));
    EXPECT_EQ(ReadText(d, 114), "80");
    ASSERT_TRUE(FillEdit(session, d, 115, "300"));
    EXPECT_EQ(ReadText(d, 124), "300");
    ASSERT_TRUE(FillEdit(session, d, 111, "2.0"));
    ASSERT_TRUE(FillEdit(session, d, 112, "80"));
    ASSERT_TRUE(FillEdit(session, d, 113, "80"));
    Ok(d);
    GradationRow rows[3] = {{1.0, 0, 0}, {2.0, 80, 80}, {1.0, 0, 0}};
    MAPDATA map[5];
    for (MAPDATA& m : map) m = StoreGradation(80, 300, rows); // B2 clamped to 255
    EXPECT_EQ(map[0].high, 255);
    ExpectResult(original->AdjustHist2(map));
}

TEST_F(Adjust, BrightnessAndContrast)
{
    StartOnPhoto();
    HISTDATA hist[5];
    std::vector<DWORD> counts(5 * 256);
    for (int k = 0; k < 5; ++k) hist[k].counts = counts.data() + 256 * k;
    ASSERT_TRUE(original->GetMean(hist));
    struct Case {
        const char* contrast;
        int value;
    };
    for (Case c : {Case{"100", 100}, Case{"-100", -100}}) {
        SCOPED_TRACE(c.contrast);
        HWND d = Open(CMD_BRIGHTNESS);
        ASSERT_TRUE(FillEdit(session, d, 104, c.contrast));
        EXPECT_EQ(GetScrollPos(GetDlgItem(d, 102), SB_CTL), c.value);
        Ok(d);
        MAPDATA map[5];
        for (MAPDATA& m : map) m = ContrastLevels(hist[0].mean, c.value);
        ExpectResult(original->AdjustHist(map, 0));
        Command(CMD_UNDO);
    }
    // Typed past the range, the edit is written back clamped.
    HWND d = Open(CMD_BRIGHTNESS);
    ASSERT_TRUE(FillEdit(session, d, 103, "150"));
    EXPECT_EQ(ReadText(d, 103), "100");
    EXPECT_EQ(GetScrollPos(GetDlgItem(d, 101), SB_CTL), 100);
    // Both at 0: nothing happens, not even an undo step.
    ASSERT_TRUE(FillEdit(session, d, 103, "0"));
    Ok(d);
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(CMD_UNDO).grey); // the last step is still the undone one
    EXPECT_FALSE(Item(CMD_REDO).grey);
}

TEST_F(Adjust, ColourBalanceAtZerosAndHueRanges)
{
    StartOnPhoto();
    HWND d = Open(CMD_COLOR_BALANCE);
    Ok(d);
    int zeros[3][3] = {};
    MAPDATA map[5];
    BalanceLevels(zeros, false, map);
    EXPECT_EQ(map[1].high, 256);
    ExpectResult(original->AdjustHist(map, 0));
    Command(CMD_UNDO);

    // Hue in a colour range stops at 60.
    d = Open(CMD_HUE_SATURATION);
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 121, 1)); // "R"
    ASSERT_TRUE(FillEdit(session, d, 111, "90"));
    EXPECT_EQ(ReadText(d, 111), "60");
    ASSERT_TRUE(FillEdit(session, d, 112, "-40"));
    // Back to ALL and again to R: the record was kept.
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 121, 0));
    EXPECT_EQ(ReadText(d, 111), "0");
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 121, 1));
    EXPECT_EQ(ReadText(d, 111), "60");
    Ok(d);
    HUESAT ranges[7] = {};
    ranges[1] = HUESAT{60, -40, 0};
    ExpectResult(original->AdjustHue(ranges));
}

TEST_F(Adjust, ToneMapButtonsAndAShortMapFile)
{
    StartOnPhoto();
    std::ofstream(session.userRoot() + "/SHORT.MAP", std::ios::binary) << std::string(1279, '\x10');
    HWND d = Open(CMD_CUSTOM_MAP);
    ASSERT_TRUE(ClickItem(session, d, 102)); // smoothing the identity changes nothing
    ASSERT_TRUE(ClickItem(session, d, 103)); // invert
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(ClickItem(session, d, 104));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\SHORT.MAP"));
    ASSERT_FALSE(session.MessageBoxes().empty());
    EXPECT_EQ(session.MessageBoxes().back().text, Sjis("\"C:\\SHORT.MAP\"の読込に失敗しました。"));
    Ok(d);
    std::vector<char> tables(1280);
    for (int i = 0; i < 1280; ++i) tables[std::size_t(i)] = char(255 - i % 256);
    ExpectResult(original->DibMap(tables.data()));
}

TEST_F(Adjust, ToneMapCurveDrawnWithTheMouse)
{
    StartOnPhoto();
    HWND d = Open(CMD_CUSTOM_MAP);
    HWND curve = GetDlgItem(d, 400);
    RECT c;
    GetClientRect(curve, &c);
    // The pointer over the curve shows its input and output.
    POINT p = Session::ToScreen(curve, c.right / 2, c.bottom / 4);
    session.MoveMouse(p.x, p.y);
    session.Run();
    EXPECT_EQ(ReadText(d, 301), std::to_string(c.right / 2 * 256 / c.right));
    EXPECT_EQ(ReadText(d, 302), std::to_string(255 - c.bottom / 4 * 256 / c.bottom));
    // Dragged far outside while captured: nothing is written outside the table.
    POINT out = Session::ToScreen(curve, c.right * 3, -c.bottom);
    session.Drag(p.x, p.y, out.x, out.y);
    EXPECT_EQ(ReadText(d, 301), "");
    ClickItem(session, d, IDCANCEL);
    session.Run();
}

TEST_F(Adjust, ToneMapSegmentDrawnWithShift)
{
    StartOnPhoto();
    HWND d = Open(CMD_CUSTOM_MAP);
    HWND curve = GetDlgItem(d, 400);
    RECT c;
    GetClientRect(curve, &c);
    // A click sets one entry, Shift and a click a straight segment from it.
    POINT q = Session::ToScreen(curve, 0, c.bottom - 1);
    session.Click(q.x, q.y);
    POINT r = Session::ToScreen(curve, c.right - 1, c.bottom / 3);
    session.KeyDown(VK_SHIFT);
    session.Click(r.x, r.y);
    session.KeyUp(VK_SHIFT);
    Ok(d);
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = std::uint8_t(i);
    int y0 = (c.bottom - 1) * 256 / c.bottom, x1 = (c.right - 1) * 256 / c.right, y1 = c.bottom / 3 * 256 / c.bottom;
    table[0] = std::uint8_t(255 - y0);
    CurveSegment(table, 0, y0, x1, y1);
    std::vector<char> tables(1280);
    for (int i = 0; i < 1280; ++i) tables[std::size_t(i)] = char(table[i % 256]);
    ExpectResult(original->DibMap(tables.data()));
}

// --- the Channel menu ---

using Channels = Program;

TEST_F(Channels, SplitOpensOneDocumentPerChannel)
{
    Start(Picture("RGB.BMP"));
    Command(CMD_SPLIT);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1-RGB.BMP", "2-RGB.R", "3-RGB.G", "4-RGB.B"}));
    // A grey document does nothing.
    ASSERT_TRUE(Activate("2-"));
    Command(CMD_SPLIT);
    EXPECT_EQ(Documents().size(), 4u);
    struct Case {
        const char* prefix;
        DWORD level; // of pixel (5, 2) = RGB(15, 10, 128)
    };
    for (Case c : {Case{"2-", 15}, Case{"3-", 10}, Case{"4-", 128}}) {
        ASSERT_TRUE(Activate(c.prefix));
        TDib* plane = Saved(8);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->Header.biBitCount, 8);
        EXPECT_EQ(plane->GetPixel(POINT{5, 2}) & 0xFF, c.level) << c.prefix;
        Release(plane);
    }
}

TEST_F(Channels, SplitOfAnUntitledDocument)
{
    Start();
    Command(CMD_NEW);
    ASSERT_TRUE(ClickItem(session, FrontDialog(), IDOK));
    session.Run();
    ASSERT_EQ(Documents().size(), 1u);
    Command(CMD_SPLIT);
    std::vector<std::string> caps = Captions();
    ASSERT_EQ(caps.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(caps.begin() + 1, caps.end()),
        (std::vector<std::string>{"2-Untitled.R", "3-Untitled.G", "4-Untitled.B"}));
}

TEST_F(Channels, MergeIsAsLargeAsTheLargestAndCalculationsAsTheSmallest)
{
    Start(Picture("BIG.BMP", 8, 640, 480) + " " + Picture("SMALL.BMP", 8, 320, 200));
    HWND d = Open(CMD_MERGE);
    ASSERT_TRUE(d);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 105)));
    EXPECT_EQ(ReadText(d, 202), Sjis("R-ﾁｬﾈﾙ"));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 103, 1)); // G from the small one
    Ok(d);
    ASSERT_EQ(Documents().size(), 3u);
    ASSERT_TRUE(Activate("3-"));
    TDib* merged = Saved(24);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Header.biWidth, 640);
    EXPECT_EQ(merged->Header.biHeight, 480);
    EXPECT_EQ(merged->GetPixel(POINT{7, 2}), RGB(9, 9, 9)); // all three planes at (7, 2)
    EXPECT_EQ(merged->GetPixel(POINT{400, 2}), RGB(146, 0, 146)); // past the small one: no green
    Release(merged);

    // Add of the two grey pictures: 320 x 200.
    d = Open(380);
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 103, 1));
    Ok(d);
    ASSERT_TRUE(Activate("4-"));
    TDib* sum = Saved(8);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->Header.biWidth, 320);
    EXPECT_EQ(sum->Header.biHeight, 200);
    Release(sum);
}

TEST_F(Channels, ClampedCalculationValues)
{
    Start(Picture("A.BMP", 8) + " " + Picture("B.BMP", 8));
    struct Case {
        const char* typed;
        int stored;
    };
    for (Case c : {Case{"300", 44}, Case{"150", 100}}) {
        HWND d = Open(387);
        ASSERT_TRUE(d);
        char caption[32] = {};
        GetWindowText(d, caption, sizeof caption);
        EXPECT_EQ(std::string(caption), Sjis("ﾌﾞﾚﾝﾄﾞ"));
        ASSERT_TRUE(FillEdit(session, d, 111, c.typed));
        Ok(d);
        // The next blend dialog starts with the remembered percentage.
        d = Open(387);
        ASSERT_TRUE(d);
        EXPECT_EQ(ReadText(d, 111), std::to_string(c.stored)) << c.typed;
        ClickItem(session, d, IDCANCEL);
        session.Run();
    }
    // The constant image: 300 fills with 44.
    std::size_t before = Documents().size();
    HWND d = Open(CMD_CONSTANT);
    ASSERT_TRUE(d);
    EXPECT_EQ(ReadText(d, 4091), Sjis("設定する値(0-255):"));
    ASSERT_TRUE(FillEdit(session, d, 4090, "300"));
    Ok(d);
    ASSERT_EQ(Documents().size(), before + 1);
    ASSERT_TRUE(Activate(std::to_string(before + 1) + "-"));
    TDib* constant = Saved(8);
    ASSERT_TRUE(constant);
    EXPECT_EQ(constant->GetPixel(POINT{0, 0}) & 0xFF, 44u);
    EXPECT_EQ(constant->GetPixel(POINT{63, 47}) & 0xFF, 44u);
    Release(constant);
}

TEST_F(Channels, AddIntoTheRedChannelWithASmallerGreyOperand)
{
    Start(Picture("RGB.BMP", 24, 64, 48) + " " + Picture("GREY.BMP", 8, 20, 10));
    HWND d = Open(380);
    ASSERT_TRUE(d);
    // Data 1: the RGB document (sorted first), channel R; data 2: the grey one.
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 101, 0));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 102, 1));
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 103, 1));
    Ok(d);
    ASSERT_EQ(Documents().size(), 3u);
    ASSERT_TRUE(Activate("3-"));
    TDib* result = Saved(24);
    ASSERT_TRUE(result);
    TDib* rgb = FileImage("C:\\RGB.BMP");
    // The whole RGB picture, its red channel the sum where both operands
    // reach (20 x 10), the rest as it was.
    EXPECT_EQ(result->Header.biWidth, 64);
    EXPECT_EQ(result->Header.biHeight, 48);
    for (POINT p : {POINT{0, 0}, POINT{5, 3}, POINT{19, 9}, POINT{20, 9}, POINT{5, 10}, POINT{63, 47}}) {
        DWORD before = rgb->GetPixel(p), after = result->GetPixel(p);
        bool inside = p.x < 20 && p.y < 10;
        DWORD red = inside ? std::min<DWORD>(255, (before & 0xFF) + DWORD(p.x + p.y)) : (before & 0xFF);
        EXPECT_EQ(after & 0xFF, red) << p.x << "," << p.y;
        EXPECT_EQ(after & 0xFFFF00, before & 0xFFFF00) << p.x << "," << p.y;
    }
    Release(rgb);
    Release(result);
}

TEST_F(Channels, AlphaChannelFromAGreyDocument)
{
    // Without a grey document there is nothing to choose from.
    Start(Picture("RGB.BMP"));
    session.AnswerMessageBox(IDOK);
    Command(CMD_ALPHA_SELECT);
    ASSERT_FALSE(session.MessageBoxes().empty());
    EXPECT_EQ(session.MessageBoxes().back().text, Sjis("データがありません。"));
    EXPECT_EQ(session.MessageBoxes().back().caption, Sjis("エラー"));
    // A grey picture whose left half is white selects that half.
    editortest::WriteBmp(session.userRoot() + "/HALF.BMP", 8, 64, 48, [](int x, int) { return x < 32 ? 255u : 0u; });
    ASSERT_TRUE(session.DropFiles({"C:\\HALF.BMP"}, 400, 300));
    ASSERT_EQ(Documents().size(), 2u);
    ASSERT_TRUE(Activate("1-"));
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(24320).grey); // nothing selected: no Cut
    HWND d = Open(CMD_ALPHA_SELECT);
    ASSERT_TRUE(d);
    EXPECT_EQ(ReadText(d, 101), "2-HALF.BMP");
    Ok(d);
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(24320).grey);
}

TEST_F(Channels, ModeChangesAndDuplicate)
{
    Start(Picture("RGB.BMP"));
    // HSL and back to RGB: only the mode changes, no window opens.
    Command(CMD_MODE_HSL);
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(CMD_MODE_HSL).grey);
    EXPECT_FALSE(Item(CMD_MODE_RGB).grey);
    Command(CMD_MODE_RGB);
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(CMD_MODE_RGB).grey);
    EXPECT_EQ(Documents().size(), 1u);
    TDib* same = Saved(24);
    TDib* file = FileImage("C:\\RGB.BMP");
    ASSERT_TRUE(same && file);
    EXPECT_EQ(Rows(*same), Rows(*file));
    Release(same);
    Release(file);
    // Grey, duplicate and CMYK each open a document.
    Command(CMD_MODE_GREY);
    EXPECT_EQ(Documents().size(), 2u);
    ASSERT_TRUE(Activate("1-"));
    Command(CMD_DUPLICATE);
    EXPECT_EQ(Documents().size(), 3u);
    ASSERT_TRUE(Activate("1-"));
    Command(CMD_MODE_CMYK);
    EXPECT_EQ(Documents().size(), 4u);
    ASSERT_TRUE(Activate("4-"));
    OpenAndCloseMenu();
    EXPECT_TRUE(Item(CMD_MODE_CMYK).grey); // a CMYK document
    ASSERT_TRUE(Activate("2-"));
    TDib* grey = Saved(8);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->Header.biBitCount, 8);
    Release(grey);
}
