// The editor's rules that need no window: the menu-enabling table, the
// command line, the help path, the information panel's texts, the palette's
// hit test, the zoom and new-file entries and the colour picker's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "editor/app/colour_choice.h"
#include "editor/app/command_ids.h"
#include "editor/app/command_line.h"
#include "editor/app/dialog_values.h"
#include "editor/app/help_path.h"
#include "editor/app/info_texts.h"
#include "editor/app/menu_enabling.h"

using namespace tsedit;

namespace {

// The last setting of each command (popups as 1000 + position).
std::map<UINT, bool> Settings(const MenuDecision& d)
{
    // A later setting of the same item overwrites an earlier one, which gives the state the menu
    // ends up with. The offset of 1000 keeps popup positions 1 to 5 apart from the command ids the
    // tests look up, such as 430 or 602. Indexing the result with an item that has no setting
    // yields false and inserts it, so telling "greyed" from "never set" takes count().
    std::map<UINT, bool> out;
    for (const MenuSetting& s : d.settings) out[s.byPosition ? 1000 + s.item : s.item] = s.enabled;
    return out;
}

MenuFacts Document(int bytes, int mode)
{
    // Facts not set here keep the defaults of MenuFacts; the tests below rely on these for the
    // selection, clipboard, undo and panel.
    MenuFacts f;
    f.hasDocument = true;
    f.bytesPerPixel = bytes;
    f.mode = mode;
    return f;
}

} // namespace

TEST(MenuEnabling, ModeItemsByDepthAndMode)
{
    // The flags after mode are the expected enabled states. colourDialogs stands for both Color
    // Balance and Hue/Saturation, which must agree.
    struct Row {
        const char* name;
        int bytes, mode;
        bool grey, rgb, cmyk, hsl, hsb, colourDialogs;
    };
    // A document's own mode is greyed, since there is nothing to convert. HSL and HSB are offered
    // only to the three-byte documents, so the grey and CMYK rows have both off.
    const Row rows[] = {
        {"grey", 1, kModeGrey, false, true, true, false, false, false},
        {"CMYK", 4, kModeCmyk, true, true, false, false, false, true},
        {"HSL", 3, kModeHsl, true, true, true, false, true, true},
        {"HSB", 3, kModeHsb, true, true, true, true, false, true},
        {"RGB", 3, kModeRgb, true, false, true, true, true, true},
    };
    for (const Row& r : rows) {
        auto s = Settings(DecideMenu(Document(r.bytes, r.mode)));
        EXPECT_EQ(s[CMD_MODE_GREY], r.grey) << r.name;
        EXPECT_EQ(s[CMD_MODE_RGB], r.rgb) << r.name;
        EXPECT_EQ(s[CMD_MODE_CMYK], r.cmyk) << r.name;
        EXPECT_EQ(s[CMD_MODE_HSL], r.hsl) << r.name;
        EXPECT_EQ(s[CMD_MODE_HSB], r.hsb) << r.name;
        EXPECT_EQ(s[CMD_COLOR_BALANCE], r.colourDialogs) << r.name;
        EXPECT_EQ(s[CMD_HUE_SATURATION], r.colourDialogs) << r.name;
        EXPECT_TRUE(s[CMD_EXPORT]) << r.name;
        for (UINT pos = 1; pos <= 5; ++pos) EXPECT_TRUE(s[1000 + pos]) << r.name << " popup " << pos;
    }
}

TEST(MenuEnabling, WithoutDocumentPopupsPrintAndExportAreGrey)
{
    MenuFacts f;
    // The clipboard image is set on purpose: even with something to paste, no document means that
    // no setting for paste is made at all.
    f.clipHasImage = true;
    auto s = Settings(DecideMenu(f));
    for (UINT pos = 1; pos <= 5; ++pos) EXPECT_FALSE(s[1000 + pos]) << pos;
    for (UINT id : {CMD_ZOOM_IN, CMD_ZOOM_OUT, CMD_ZOOM_DIALOG, CMD_CLOSE, CMD_REVERT, CMD_MODE_GREY, CMD_MODE_RGB,
             CMD_MODE_CMYK, CMD_MODE_HSL, CMD_MODE_HSB, CMD_PRINT, CMD_EXPORT})
        EXPECT_FALSE(s[id]) << id;
    // These two need no document, so they stay enabled while the print command itself is grey.
    EXPECT_TRUE(s[CMD_PRINTER_SETUP]);
    EXPECT_TRUE(s[CMD_INFORMATION]);
    EXPECT_EQ(s.count(CMD_PASTE), 0u); // paste is left as it was
    EXPECT_EQ(DecideMenu(f).alphaItemText, nullptr);
}

TEST(MenuEnabling, SelectionZoomUndoClipboardAndPanel)
{
    MenuFacts f = Document(3, kModeRgb);
    auto empty = Settings(DecideMenu(f));
    // The same ids are checked again below once there is a selection; the two lists must be kept
    // alike.
    for (UINT id : {602u, 601u, 24320u, 24321u, 430u, 431u, 432u, 433u, 434u, 440u, 450u, 451u, 452u, 453u}) {
        EXPECT_FALSE(empty[id]) << id;
    }
    EXPECT_FALSE(empty[CMD_PASTE]); // only the clipboard image counts
    EXPECT_FALSE(empty[CMD_UNDO]); // 0xC000: nothing done, nothing undone
    EXPECT_FALSE(empty[CMD_REDO]);

    f.selectionEmpty = false;
    f.clipHasImage = true;
    f.wUndo = 0x4000 | 3; // done: undo on, redo off
    // 16 and -16 are the ends of the zoom range: at 16 only zooming out is left, at -16 only
    // zooming in.
    f.scale = 16;
    // Printing greys the print command and the printer setup although a document is open.
    f.printing = true;
    f.infoPanelOpen = true;
    f.alphaShown = true;
    f.canRevert = true;
    auto s = Settings(DecideMenu(f));
    for (UINT id : {602u, 601u, 24320u, 24321u, 430u, 431u, 432u, 433u, 434u, 440u, 450u, 451u, 452u, 453u})
        EXPECT_TRUE(s[id]) << id;
    EXPECT_TRUE(s[CMD_PASTE]);
    EXPECT_TRUE(s[CMD_UNDO]);
    EXPECT_FALSE(s[CMD_REDO]);
    EXPECT_FALSE(s[CMD_ZOOM_IN]);
    EXPECT_TRUE(s[CMD_ZOOM_OUT]);
    EXPECT_FALSE(s[CMD_PRINT]);
    EXPECT_FALSE(s[CMD_PRINTER_SETUP]);
    EXPECT_FALSE(s[CMD_INFORMATION]);
    EXPECT_TRUE(s[CMD_REVERT]);
    // The Japanese and English texts are joined by the character 1. The literal is split after
    // \x01 because a hex escape takes all the hex digits that follow: written in one piece, the E
    // and d of "Edit" would become part of it.
    EXPECT_STREQ(DecideMenu(f).alphaItemText,
        "ﾒｲﾝﾁｬﾈﾙ編集(&E)\x01"
        "Edit &Main Channel");

    // Only the scale and the undo word change from here; the low 3 stays the same, so the top bits
    // alone turn undo into redo.
    f.scale = -16;
    f.wUndo = 0x8000 | 3; // undone: redo on, undo off
    s = Settings(DecideMenu(f));
    EXPECT_TRUE(s[CMD_ZOOM_IN]);
    EXPECT_FALSE(s[CMD_ZOOM_OUT]);
    EXPECT_FALSE(s[CMD_UNDO]);
    EXPECT_TRUE(s[CMD_REDO]);
}

TEST(MenuEnabling, VideoCaptureFollowsTheSetting)
{
    MenuFacts f;
    EXPECT_FALSE(Settings(DecideMenu(f))[CMD_VIDEO_CAPTURE]);
    f.videoCapture = true;
    EXPECT_TRUE(Settings(DecideMenu(f))[CMD_VIDEO_CAPTURE]);
}

TEST(CommandLine, EachNameOnceBlanksAndQuotes)
{
    using V = std::vector<std::string>;
    // The expected lists are in parentheses because the preprocessor would take the comma inside
    // the braces as separating macro arguments.
    EXPECT_EQ(SplitCommandLine("A.BMP  B.BMP"), (V{"A.BMP", "B.BMP"}));
    EXPECT_EQ(SplitCommandLine("  A.BMP\t"), (V{"A.BMP"}));
    EXPECT_EQ(SplitCommandLine("\"Z:\\MY PICS\\A B.BMP\" C.BMP"), (V{"Z:\\MY PICS\\A B.BMP", "C.BMP"}));
    // An empty pair of quotes gives no name, and a quote left open runs to the end of the line,
    // blanks included.
    EXPECT_EQ(SplitCommandLine("\"\" \"unclosed name"), (V{"unclosed name"}));
    EXPECT_EQ(SplitCommandLine(""), V{});
    EXPECT_EQ(SplitCommandLine(nullptr), V{});
}

TEST(HelpPath, InstallDirectoryOrProgramDirectory)
{
    // The separator is added only where the directory lacks one; a null or empty install directory
    // falls back to the program's.
    EXPECT_EQ(HelpPath("C:\\KVT", "Tsedit.HLP", "P:\\"), "C:\\KVT\\Tsedit.HLP");
    EXPECT_EQ(HelpPath("C:\\KVT\\", "Tsedit.HLP", "P:\\"), "C:\\KVT\\Tsedit.HLP");
    EXPECT_EQ(HelpPath(nullptr, "kvt.hlp", "P:\\"), "P:\\kvt.hlp");
    EXPECT_EQ(HelpPath("", "kvt.hlp", "P:\\"), "P:\\kvt.hlp");
    // An install directory of the INI's full 255 characters gives the whole path.
    std::string longDir = "C:\\" + std::string(252, 'D');
    // The result is 255 + 1 + 10 = 266 characters, more than MAX_PATH's 260, so a buffer of that
    // size could not hold it.
    EXPECT_EQ(HelpPath(longDir.c_str(), "Tsedit.HLP", "P:\\"), longDir + "\\Tsedit.HLP");
}

TEST(InfoPanel, TextsOfTheTools)
{
    PointerState s;
    s.tracking = true;
    s.start = POINT{0, 0};
    s.cursor = POINT{10, 10};
    // x and y are fields 0 and 1, f103 and f104 the next two; field i belongs to control 101 + i.
    // The drag tools show the start point and then the extent, while tool 13 shows the cursor and
    // clears the rest.
    struct Case {
        int tool;
        const char *x, *y, *f103, *f104, *l203, *l204;
    };
    const Case cases[] = {
        {1, "0", "0", "10", "10", "W", "H"},
        {2, "0", "0", "10", "10", "W", "H"},
        {3, "0", "0", "10", "10", "W", "H"},
        {8, "0", "0", "10", "10", "X", "Y"},
        {9, "0", "0", "10", "10", "X", "Y"},
        // sqrt(200) = 14.14; atan2(10, 10) = pi / 4, times 180 / 3.14 = 45.03
        {22, "0", "0", " 14.1", " 45.0", "D", "A"},
        {13, "10", "10", "", "", "", ""},
    };
    for (const Case& c : cases) {
        s.tool = c.tool;
        InfoTexts t = InfoPanelTexts(s);
        EXPECT_EQ(t.field[0], c.x) << c.tool;
        EXPECT_EQ(t.field[1], c.y) << c.tool;
        EXPECT_EQ(t.field[2], c.f103) << c.tool;
        EXPECT_EQ(t.field[3], c.f104) << c.tool;
        EXPECT_EQ(t.label203, c.l203) << c.tool;
        EXPECT_EQ(t.label204, c.l204) << c.tool;
        // Controls 105 to 111, the colour and ink values, are blank during tracking.
        for (int i = 4; i < 11; ++i) EXPECT_EQ(t.field[i], "") << c.tool << " field " << 101 + i;
    }
}

TEST(InfoPanel, SignedDeltasAndTheRotationAtRest)
{
    PointerState s;
    s.tracking = true;
    s.tool = 1;
    s.start = POINT{20, 30};
    s.cursor = POINT{5, 10};
    InfoTexts t = InfoPanelTexts(s);
    // Extents are cursor minus start with the sign kept: 5 - 20 = -15 and 10 - 30 = -20.
    EXPECT_EQ(t.field[2], "-15");
    EXPECT_EQ(t.field[3], "-20");
    // A rotation that has not moved leaves the distance and angle alone.
    s.tool = 22;
    s.cursor = s.start;
    t = InfoPanelTexts(s);
    EXPECT_EQ(t.field[0], "20");
    // A field without a value differs from an empty text: it means the control keeps what it
    // shows, where "" clears it.
    EXPECT_FALSE(t.field[2].has_value());
    EXPECT_FALSE(t.field[3].has_value());
    // Straight left: 180 / 3.14 x pi = 180.09.
    s.cursor = POINT{10, 30};
    // The cursor is 10 left of the start, so atan2(0, -10) is pi. The factor uses 3.14, and an
    // exact pi would give 180.0 and fail here.
    EXPECT_EQ(InfoPanelTexts(s).field[3], "180.1");
}

TEST(InfoPanel, PointerAtRestInsideAndOutsideTheImage)
{
    PointerState s;
    // The right and bottom edges are exclusive, so (99, 49) is the last pixel inside.
    s.lastImage = RECT{0, 0, 100, 50};
    s.cursor = POINT{99, 49};
    s.rgbCursor = 0x00336699; // red 0x99, green 0x66, blue 0x33
    s.cmykCursor = 0x04030201; // cyan 1, magenta 2, yellow 3, black 4
    InfoTexts t = InfoPanelTexts(s);
    // Fields 2 and 3 are blank as nothing is being dragged; then come red, green and blue in
    // decimal (0x99 = 153, 0x66 = 102, 0x33 = 51) and the four inks.
    const char* expected[11] = {"99", "49", "", "", "153", "102", "51", "1", "2", "3", "4"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(t.field[i], expected[i]) << 101 + i;
    EXPECT_EQ(t.label203, "");
    s.cursor = POINT{100, 10}; // the right edge is outside
    t = InfoPanelTexts(s);
    // The colour values are still set in the state, yet the position outside the image blanks them
    // all.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(t.field[i], "") << 101 + i;
}

TEST(ToolPalette, CellsOfClicksClampedToTheGrid)
{
    struct Case {
        int x, y, cell;
    };
    // A 48 x 216 control: cells 24 x 24.
    const Case cases[] = {{0, 0, 0}, {23, 23, 0}, {24, 0, 1}, {47, 215, 17}, {60, 10, 1}, {10, 300, 16}, {100, 400, 17},
        {0, 24, 2}, {30, 100, 9}};
    // The cell is row x 2 + column, with the column held to 0..1 and the row to 0..8. For (30,
    // 100): column 1, row 4, cell 9. For (10, 300): row 12 is held to 8, cell 16.
    for (const Case& c : cases) EXPECT_EQ(ToolCellAt(c.x, c.y, 48, 216), c.cell) << c.x << "," << c.y;
    // A client too small for the grid still answers within it.
    EXPECT_EQ(ToolCellAt(5, 5, 1, 1), 11);
    // Dividing such a client into 2 columns and 9 rows gives cells of size 0, which must not be
    // divided by. The 11 above fits cells of one pixel: row 5 x 2 + column 1.
    EXPECT_EQ(ToolCellAt(0, 0, 0, 0), 0);
}

TEST(ZoomDialog, RangeAndDirection)
{
    // 7 is a value no entry below produces, so it shows that a refused entry (0, 17 or text that
    // did not parse) leaves the scale alone.
    int scale = 7;
    EXPECT_FALSE(ScaleFromEntry(true, 0, false, scale));
    EXPECT_FALSE(ScaleFromEntry(true, 17, false, scale));
    EXPECT_FALSE(ScaleFromEntry(false, 5, false, scale));
    EXPECT_EQ(scale, 7);
    // The third argument picks shrinking, which is stored as a negative scale.
    EXPECT_TRUE(ScaleFromEntry(true, 16, true, scale));
    EXPECT_EQ(scale, -16);
    EXPECT_TRUE(ScaleFromEntry(true, 1, false, scale));
    EXPECT_EQ(scale, 1);
}

TEST(NewFileDialog, NumbersTakenOnlyWhenPositive)
{
    struct Case {
        bool parsed;
        UINT value;
        WORD expected;
    };
    // The number must be positive as a signed 16-bit value: 32767 is taken, while 32768 and 65535
    // would read as -32768 and -1 and leave the field at 320.
    const Case cases[] = {{true, 640, 640}, {true, 0, 320}, {false, 0, 320}, {true, 32767, 32767}, {true, 32768, 320},
        {true, 65535, 320}};
    for (const Case& c : cases) {
        WORD field = 320;
        TakeNewFileNumber(c.parsed, c.value, field);
        EXPECT_EQ(field, c.expected) << c.value;
    }
}

namespace {

DWORD FakeToRgb(BYTE c, BYTE m, BYTE y, BYTE k)
{
    // Each ink plus black must not exceed 255: a negative difference turned into a DWORD would
    // spill into the other channels.
    return DWORD(255 - c - k) | DWORD(255 - m - k) << 8 | DWORD(255 - y - k) << 16;
}
DWORD FakeToCmyk(BYTE FAR* out, BYTE r, BYTE g, BYTE b)
{
    // Black is what the brightest channel lacks, so the differences below cannot go negative. For
    // red (255, 0, 0) black is 0, cyan 0, magenta and yellow 255.
    BYTE k = BYTE(255 - std::max({r, g, b}));
    out[0] = BYTE(255 - r - k), out[1] = BYTE(255 - g - k), out[2] = BYTE(255 - b - k), out[3] = k;
    return DWORD(out[0]) | DWORD(out[1]) << 8 | DWORD(out[2]) << 16 | DWORD(out[3]) << 24;
}

} // namespace

TEST(ColourChoice, RecordByDocumentKind)
{
    // The two colours differ so that the record shows which one was taken: the inks for a CMYK
    // document, the RGB colour otherwise.
    const DWORD rgb = 0x00102030, cmyk = 0x01020304;
    struct Case {
        const char* name;
        DocumentKind kind;
        int mode;
        DWORD colour;
        BYTE model;
        WORD allowed;
    };
    const Case cases[] = {
        {"none", DocumentKind::None, kModeRgb, rgb, kPickerRgb, 1},
        {"grey", DocumentKind::Grey, kModeGrey, rgb, kPickerRgb, 0},
        {"RGB", DocumentKind::Colour, kModeRgb, rgb, kPickerRgb, 1},
        {"HSL", DocumentKind::Colour, kModeHsl, rgb, kPickerHueView, 1},
        {"HSB", DocumentKind::Colour, kModeHsb, rgb, kPickerHueView, 1},
        {"CMYK", DocumentKind::Cmyk, kModeCmyk, cmyk, kPickerCmyk, 1},
    };
    for (const Case& c : cases) {
        PickerRecord r = PickerFor(c.kind, c.mode, rgb, cmyk);
        EXPECT_EQ(r.colour, c.colour) << c.name;
        EXPECT_EQ(r.model, c.model) << c.name;
        EXPECT_EQ(r.colourAllowed, c.allowed) << c.name;
        // Packing and unpacking must return the same record for each kind of document.
        BYTE bytes[kPickerRecordSize];
        PackPicker(r, bytes);
        PickerRecord back = UnpackPicker(bytes);
        EXPECT_EQ(back.colour, r.colour);
        EXPECT_EQ(back.model, r.model);
        EXPECT_EQ(back.colourAllowed, r.colourAllowed);
    }
    BYTE bytes[kPickerRecordSize];
    PackPicker(PickerFor(DocumentKind::Cmyk, kModeCmyk, rgb, 0x11223344), bytes);
    // Colour in four bytes, low byte first, then the model in one and the allowed flag in two,
    // with no padding between them.
    const BYTE expected[kPickerRecordSize] = {0x44, 0x33, 0x22, 0x11, 2, 1, 0};
    EXPECT_TRUE(std::equal(bytes, bytes + kPickerRecordSize, expected));
}

TEST(ColourChoice, TakenBackInBothPackings)
{
    // A CMYK document keeps the inks and shows their colour.
    ChosenColour c = TakePicked(DocumentKind::Cmyk, 0x40000000, FakeToRgb, FakeToCmyk);
    EXPECT_EQ(c.cmyk, 0x40000000u);
    // Black 0x40 with no other ink gives 255 - 64 = 191 = 0xBF in each channel.
    EXPECT_EQ(c.rgb, 0x00BFBFBFu);
    // The document's colour follows its own packing: inks here, RGB in the case below.
    EXPECT_EQ(c.document, 0x40000000u);
    // The others keep the colour and take its inks.
    c = TakePicked(DocumentKind::Colour, 0x000000FF, FakeToRgb, FakeToCmyk);
    EXPECT_EQ(c.rgb, 0x000000FFu);
    // Pure red has no cyan or black and full magenta and yellow, which sit in the second and third
    // bytes.
    EXPECT_EQ(c.cmyk, 0x0000FF00u | 0x00FF0000u);
    EXPECT_EQ(c.document, 0x000000FFu);
    // Without a document the colour is treated as RGB, and white needs no ink.
    EXPECT_EQ(TakePicked(DocumentKind::None, 0x00FFFFFF, FakeToRgb, FakeToCmyk).cmyk, 0u);
}
