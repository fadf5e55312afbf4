// Text: Shift-JIS through the system bitmap font (advances, cells, colours)
// and the outline font, and the layouts of DrawText.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "platform/kernel/system.h"
#include "tests/platform/gdi/canvas.h"

using gdi_test::Canvas;

namespace {

// A canvas filled with 0xFF bytes reads back as this value at 24 bits per pixel, so the tests
// below count a pixel as ink when it differs from it.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Half-width katakana "ｱｲｳ", kanji "漢字", ASCII "AB".
const char kMixed[] = "\xB1\xB2\xB3\x8A\xBF\x8E\x9A" "AB";

// Skipping in SetUp keeps the test body from running at all. The outline font tests use the same
// fixture, so they are skipped too when the bitmap fonts are absent.
class Text : public testing::Test {
protected:
    void SetUp() override
    {
        if (!ts::gdi::SystemFontAvailable()) GTEST_SKIP() << "the Shinonome bitmap fonts are not installed";
    }
};

// A canvas with black text on white, transparent background.
struct Page : Canvas {
    // With the background mode transparent only glyph pixels are written, so the page holds
    // nothing but white and ink and two snapshots can be compared directly.
    Page(int w, int h) : Canvas(w, h, 24, 0xFF) { SetBkMode(dc, TRANSPARENT); }
};

// Draws one line in a single call and again character by character, then compares the two pages.
// Equal snapshots show that a run advances by exactly the cell widths; the ink checks after that
// guard against both pages being equal because they are blank.
TEST_F(Text, MixedLineHasTheCellAdvances)
{
    Page page(90, 20);
    // The length is in bytes, as TextOut wants it: 3 katakana of one byte, 2 kanji of two and 2
    // letters make 9 bytes for 7 characters.
    const int n = static_cast<int>(std::strlen(kMixed));
    // The extent packs the width in the low word and the height in the high word: 24 + 32 + 16 =
    // 72 wide, 16 high.
    EXPECT_EQ(GetTextExtent(page.dc, kMixed, n), static_cast<DWORD>(MAKELONG(3 * 8 + 2 * 16 + 2 * 8, 16)));
    ASSERT_TRUE(TextOut(page.dc, 2, 3, kMixed, n));

    // The same line drawn one character at a time at the cell positions.
    Page parts(90, 20);
    const struct {
        // The byte offset steps by the character's bytes, x by its width: from 2 the cells start
        // at 10, 18, 26, 42, 58 and 66, and the last one ends before 74.
        int offset, bytes, x, width;
    } cells[] = {{0, 1, 2, 8}, {1, 1, 10, 8}, {2, 1, 18, 8}, {3, 2, 26, 16}, {5, 2, 42, 16}, {7, 1, 58, 8}, {8, 1, 66, 8}};
    // A kanji is passed with both bytes in one call; split, its lead and trail byte would no
    // longer name one character.
    for (const auto& c : cells) TextOut(parts.dc, c.x, 3, kMixed + c.offset, c.bytes);
    EXPECT_EQ(page.snapshot(), parts.snapshot());

    // Every character inks its own cell, the kanji both halves of theirs.
    for (const auto& c : cells) {
        // Looks for a single non-white pixel in columns x0 up to but not including x1, over the 16
        // rows that a line drawn at y = 3 covers.
        auto inked = [&](int x0, int x1) {
            for (int y = 3; y < 19; ++y)
                for (int x = x0; x < x1; ++x)
                    if (page.value(x, y) != kWhite) return true;
            return false;
        };
        EXPECT_TRUE(inked(c.x, c.x + c.width)) << "cell at " << c.x;
        if (c.width == 16) {
            EXPECT_TRUE(inked(c.x, c.x + 8)) << "left half of the kanji at " << c.x;
            EXPECT_TRUE(inked(c.x + 8, c.x + 16)) << "right half of the kanji at " << c.x;
        }
    }
    // The cells span x 2 to 73 and y 3 to 18, so ink beyond that means a glyph spilled out of its
    // cell.
    const Canvas::Box box = page.inkBox(kWhite);
    EXPECT_GE(box.left, 2);
    EXPECT_LT(box.right, 74);
    EXPECT_GE(box.top, 3);
    EXPECT_LT(box.bottom, 19);
    // Different characters look different.
    Page a(8, 16), b(8, 16);
    TextOut(a.dc, 0, 0, "\xB1", 1);
    TextOut(b.dc, 0, 0, "\xB2", 1);
    EXPECT_NE(a.snapshot(), b.snapshot());
}

// Draws an "A" first with its background filled, then transparently. The number of text-coloured
// pixels from the first pass serves as the expected number for the second.
TEST_F(Text, ColoursAndBackgroundModes)
{
    // A plain Canvas rather than a Page, because a new device context starts in OPAQUE mode and
    // the first half needs the cell background painted.
    Canvas cv(20, 18, 24, 0xFF);
    SetTextColor(cv.dc, RGB(200, 0, 0));
    SetBkColor(cv.dc, RGB(0, 0, 90));
    TextOut(cv.dc, 1, 1, "A", 1);
    int fg = 0, bg = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x) {
            const COLORREF c = cv.at(x, y);
            // The 8 x 16 cell drawn at (1, 1) covers x 1 to 8 and y 1 to 16, which leaves a margin
            // on each side to show any overrun.
            const bool cell = x >= 1 && x < 9 && y >= 1 && y < 17;
            if (!cell) {
                ASSERT_EQ(c, RGB(255, 255, 255)) << x << "," << y;
                continue;
            }
            // Only the two exact colours are accepted, so a blended edge pixel would fail here.
            ASSERT_TRUE(c == RGB(200, 0, 0) || c == RGB(0, 0, 90)) << x << "," << y;
            fg += c == RGB(200, 0, 0);
            bg += c == RGB(0, 0, 90);
        }
    // Each of the cell's 128 pixels is counted once, as text or as background. The loose lower
    // bounds ask for a plausible letter without fixing the glyph's shape.
    EXPECT_GT(fg, 10);
    EXPECT_GT(bg, 60);
    SetBkMode(cv.dc, TRANSPARENT);
    const RECT wipe{0, 0, 20, 18};
    // The wipe has to come before the second TextOut: transparent text leaves the old pixels
    // alone, and the background painted by the first pass would still be counted.
    FillRect(cv.dc, &wipe, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOut(cv.dc, 1, 1, "A", 1);
    EXPECT_EQ(cv.count(RGB(0, 0, 90)), 0);
    EXPECT_EQ(cv.count(RGB(200, 0, 0)), fg);  // the same glyph pixels
}

TEST_F(Text, AlignmentAndCurrentPosition)
{
    // The reference "AB" is 16 x 16 with its top left at (20, 10). Each aligned call below must
    // land on the same pixels.
    Page ref(60, 40);
    TextOut(ref.dc, 20, 10, "AB", 2);
    struct Case {
        UINT align;
        // The reference point is moved by what the alignment takes back: centre 28 - 8 = 20, right
        // 36 - 16 = 20, bottom 26 - 16 = 10. Baseline 24 gives a top of 10 only when the ascent is
        // 14.
        int x, y;
    } cases[] = {{TA_CENTER | TA_TOP, 28, 10}, {TA_RIGHT | TA_TOP, 36, 10}, {TA_LEFT | TA_BASELINE, 20, 24},
                 {TA_LEFT | TA_BOTTOM, 20, 26}};
    for (const Case& c : cases) {
        Page p(60, 40);
        SetTextAlign(p.dc, c.align);
        TextOut(p.dc, c.x, c.y, "AB", 2);
        EXPECT_EQ(p.snapshot(), ref.snapshot()) << c.align;
    }
    Page cp(60, 40);
    // With TA_UPDATECP the coordinates given to TextOut are ignored and the current position is
    // used and advanced, so "B" follows "A" although both calls pass (0, 0).
    SetTextAlign(cp.dc, TA_UPDATECP);
    MoveTo(cp.dc, 20, 10);
    TextOut(cp.dc, 0, 0, "A", 1);
    TextOut(cp.dc, 0, 0, "B", 1);
    EXPECT_EQ(cp.snapshot(), ref.snapshot());
    // Two advances of 8 from x = 20 give 36; y stays at 10.
    EXPECT_EQ(GetCurrentPosition(cp.dc), static_cast<DWORD>(MAKELONG(36, 10)));
}

TEST_F(Text, DrawTextPlacesLinesLikeTextOut)
{
    struct Case {
        const char* what;
        UINT format;
        // With a 16 x 16 text the centre is (100 - 16) / 2 = 42, the right edge 100 - 16 = 84, the
        // vertical centre (40 - 16) / 2 = 12 and the bottom 40 - 16 = 24. The vertical flags come
        // with DT_SINGLELINE because DrawText applies them to single lines only.
        int x, y;  // where TextOut would put the cell of "AB" in (0, 0, 100, 40)
    } cases[] = {
        {"left", DT_LEFT, 0, 0},
        {"centre", DT_CENTER, 42, 0},
        {"right", DT_RIGHT, 84, 0},
        {"vertical centre", DT_SINGLELINE | DT_VCENTER | DT_CENTER, 42, 12},
        {"bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 84, 24},
    };
    for (const Case& c : cases) {
        Page drawn(100, 40), ref(100, 40);
        RECT r{0, 0, 100, 40};
        // A count of -1 makes DrawText take the string up to its terminator. The result is the
        // height of the text, one line of 16, whatever its placement.
        EXPECT_EQ(DrawText(drawn.dc, "AB", -1, &r, c.format), 16) << c.what;
        TextOut(ref.dc, c.x, c.y, "AB", 2);
        EXPECT_EQ(drawn.snapshot(), ref.snapshot()) << c.what;
    }
}

// Checks word breaking by measuring first and drawing afterwards, then breaks between kanji, which
// have no blanks between them, and at line ends in the text.
TEST_F(Text, DrawTextBreaksWordsAndDoubleByteRuns)
{
    Page p(64, 50);
    RECT r{0, 0, 60, 50};
    // DT_CALCRECT writes its result into the rectangle, so the measuring call gets a copy and r
    // keeps the full width for the drawing call.
    RECT calc = r;
    // "ABC DEF" takes 7 * 8 = 56 of the 60 pixels, while the whole text needs 88, so "GHI" goes to
    // a second line and the height is 2 * 16.
    EXPECT_EQ(DrawText(p.dc, "ABC DEF GHI", -1, &calc, DT_WORDBREAK | DT_CALCRECT), 32);
    EXPECT_EQ(calc.bottom, 32);
    // The right edge is that of the widest line without the blank at the break; with the blank it
    // would be 64.
    EXPECT_EQ(calc.right, 56);
    EXPECT_EQ(p.count(kWhite), 64 * 50);  // measuring draws nothing
    DrawText(p.dc, "ABC DEF GHI", -1, &r, DT_WORDBREAK);
    Page ref(64, 50);
    TextOut(ref.dc, 0, 0, "ABC DEF", 7);
    // The blank at the break is not carried over: "GHI" starts at x = 0.
    TextOut(ref.dc, 0, 16, "GHI", 3);
    EXPECT_EQ(p.snapshot(), ref.snapshot());

    // Five kanji in 48 pixels: three, then two; explicit line breaks too.
    const char kanji[] = "\x8A\xBF\x8E\x9A\x8A\xBF\x8E\x9A\x8A\xBF";
    RECT k{0, 0, 48, 50};
    // Each kanji is 16 wide, so 48 / 16 = 3 fit on a line and five need two lines.
    EXPECT_EQ(DrawText(p.dc, kanji, -1, &k, DT_WORDBREAK | DT_CALCRECT), 32);
    RECT lines{0, 0, 60, 50};
    // CR LF counts as one break and a lone LF as another, which makes three lines of 16.
    EXPECT_EQ(DrawText(p.dc, "A\r\nB\nC", -1, &lines, DT_CALCRECT), 48);
    // DT_SINGLELINE ignores the same breaks, so the height falls back to one line.
    EXPECT_EQ(DrawText(p.dc, "A\r\nB\nC", -1, &lines, DT_CALCRECT | DT_SINGLELINE), 16);
}

// A backspace character in the text splits it: what stands before it is drawn at the left, what
// follows it ends at the right edge of the rectangle.
TEST_F(Text, ShortcutLabelAfterBackspaceIsRightAligned)
{
    Page p(120, 16), ref(120, 16);
    RECT r{0, 0, 120, 16};
    // The literal is split after \x08 because "C" is a hex digit and would otherwise become part
    // of the escape.
    DrawText(p.dc, "Open\x08" "Ctrl+O", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    TextOut(ref.dc, 0, 0, "Open", 4);
    // Six characters of 8 pixels are 48 wide, so the shortcut starts at 120 - 48 = 72.
    TextOut(ref.dc, 120 - 6 * 8, 0, "Ctrl+O", 6);
    EXPECT_EQ(p.snapshot(), ref.snapshot());
}

TEST_F(Text, PrefixUnderlinesTheNextCharacter)
{
    Page p(40, 16), ref(40, 16);
    RECT r{0, 0, 40, 16};
    // The ampersand takes no room: the text is laid out as "File", and the mark applies to the "F"
    // in columns 0 to 7.
    DrawText(p.dc, "&File", -1, &r, DT_SINGLELINE);
    TextOut(ref.dc, 0, 0, "File", 4);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(p.value(x, 15), 0u) << x;  // the underline, one row below the baseline
        // Adds the same line to the reference by clearing the three bytes of each pixel in row 15.
        // The full comparison after the loop then shows that the underline is the only difference.
        ref.surface->row(15)[x * 3] = ref.surface->row(15)[x * 3 + 1] = ref.surface->row(15)[x * 3 + 2] = 0;
    }
    EXPECT_EQ(p.snapshot(), ref.snapshot());
    Page amp(40, 16), ampRef(40, 16);
    // A doubled ampersand stands for one literal ampersand and underlines nothing, so the result
    // equals a plain "A&B".
    DrawText(amp.dc, "A&&B", -1, &r, DT_SINGLELINE);
    TextOut(ampRef.dc, 0, 0, "A&B", 3);
    EXPECT_EQ(amp.snapshot(), ampRef.snapshot());
}

TEST_F(Text, SystemFontMetrics)
{
    // Metrics come from the selected font and not from the drawing area, so a tiny canvas will do.
    Canvas cv(2, 2);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 16);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    // The dialog base units are packed like an extent: average width in the low word, height in
    // the high word.
    EXPECT_EQ(ts::gdi::DialogBaseUnits(), static_cast<DWORD>(MAKELONG(8, 16)));
    char face[32];
    EXPECT_GT(GetTextFace(cv.dc, sizeof face, face), 0);
}

// Selects no font and changes only the mapping mode, so the differences in the answers come from
// converting 8 x 16 device pixels to logical units.
TEST_F(Text, ExtentsAndMetricsAnswerInLogicalUnits)
{
    // The system font is 8 x 16 device pixels; "AB" is 16 x 16.
    struct Case {
        const char* what;
        int mode, winX, winY, vpX, vpY;
        // A logical size is the device size times the window extent over the viewport extent: with
        // 1 over 4, 16 becomes 4; with 2 over -1 it becomes 32, since sizes drop the sign of a
        // flipped axis. The extents in the MM_TEXT and MM_LOMETRIC rows are not used.
        int cx, cy, ave, height; // GetTextExtent of "AB"; tmAveCharWidth, tmHeight
    } cases[] = {
        {"text", MM_TEXT, 1, 1, 1, 1, 16, 16, 8, 16}, {"zoom 4", MM_ANISOTROPIC, 1, 1, 4, 4, 4, 4, 2, 4},
        {"half, y up", MM_ANISOTROPIC, 2, 2, 1, -1, 32, 32, 16, 32},
        {"x by 2 only", MM_ANISOTROPIC, 1, 1, 2, 1, 8, 16, 4, 16},
        {"0.1 mm at 96 dpi", MM_LOMETRIC, 0, 0, 0, 0, 42, 42, 21, 42}, // 16 * 254 / 96 = 42.3
    };
    for (const Case& c : cases) {
        Canvas cv(2, 2);
        // The mode is set before the extents, because GDI ignores window and viewport extents
        // while a mode with fixed scaling is selected.
        SetMapMode(cv.dc, c.mode);
        if (c.mode == MM_ANISOTROPIC) {
            SetWindowExt(cv.dc, c.winX, c.winY);
            SetViewportExt(cv.dc, c.vpX, c.vpY);
        }
        EXPECT_EQ(GetTextExtent(cv.dc, "AB", 2), static_cast<DWORD>(MAKELONG(c.cx, c.cy))) << c.what;
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
        EXPECT_EQ(tm.tmAveCharWidth, c.ave) << c.what;
        EXPECT_EQ(tm.tmHeight, c.height) << c.what;
        // The parts must still add up after scaling. At zoom 4 an ascent of 14 and a descent of 2
        // become 3.5 and 0.5; rounding both up would give 5 and cutting both off 3, instead of 4.
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.what;
    }
}

// The double-byte switch changes how two ASCII codes look. The test draws single characters under
// both settings and compares their masks, then checks the slant of the backslash by counting ink
// per quadrant.
TEST_F(Text, SingleByteModeDrawsTheBackslashAndTildeOfAscii)
{
    auto draw = [](const char* c, bool dbcs) {
        // The setting outlives this call, so it is switched back on before the lambda returns;
        // otherwise later draws would run in single-byte mode.
        ts::kernel::SetDbcsEnabled(dbcs);
        Page p(8, 16);
        TextOut(p.dc, 0, 0, c, 1);
        ts::kernel::SetDbcsEnabled(true);
        return p.mask(kWhite);
    };
    // The Japanese font's 0x5C is the yen sign, with its two bars across
    // the stem; the backslash runs from the top left to the bottom right.
    const std::string yen = draw("\\", true), backslash = draw("\\", false);
    EXPECT_NE(yen, backslash);
    int leftTop = 0, rightTop = 0, leftBottom = 0, rightBottom = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            // The mask is text with nine characters per row of eight pixels, hence y * 9 + x, and
            // '#' marks ink.
            if (backslash[static_cast<std::size_t>(y * 9 + x)] != '#') continue;
            (y < 7 ? (x < 4 ? leftTop : rightTop) : (x < 4 ? leftBottom : rightBottom)) += 1;
        }
    // A stroke falling from the top left to the bottom right has more ink at the left in the upper
    // rows and at the right in the lower ones; a slash drawn the other way would fail both checks.
    EXPECT_GT(leftTop, rightTop) << backslash;
    EXPECT_GT(rightBottom, leftBottom) << backslash;
    EXPECT_NE(draw("~", true), draw("~", false)); // overline, tilde
    EXPECT_EQ(draw("A", true), draw("A", false)); // the rest is the same font
    EXPECT_EQ(draw("\xB1", true), draw("\xB1", false));
}

TEST_F(Text, OutlineFontScalesWithTheRequestedHeight)
{
    struct stat st{};
    // The exact advances below hold for this one font, so without its file the test is skipped
    // rather than run against a substitute.
    if (stat("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", &st) != 0) GTEST_SKIP() << "IPA Gothic is missing";
    Page p(200, 60);
    // A negative height asks for the em size and a positive one for the cell height, so -16 and
    // -40 give ems of 16 and 40 pixels.
    const HFONT small = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "IPA Gothic");
    const HFONT big = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "IPA Gothic");
    // The previous font is kept so that it can be selected again before the new ones are deleted;
    // a font must not be deleted while it is selected.
    const HGDIOBJ old = SelectObject(p.dc, big);
    SIZE bigKanji{}, bigAscii{};
    GetTextExtentPoint(p.dc, "\x8A\xBF", 2, &bigKanji);
    GetTextExtentPoint(p.dc, "A", 1, &bigAscii);
    // IPA Gothic is monospaced: kanji a full em, ASCII half of it.
    EXPECT_EQ(bigKanji.cx, 40);
    EXPECT_EQ(bigAscii.cx, 20);
    EXPECT_GE(bigKanji.cy, 40);
    // Four bytes, three characters: a kanji of 40 pixels, then "A" and a half-width katakana of 20
    // each. From x = 4 the line ends before 84.
    TextOut(p.dc, 4, 4, "\x8A\xBF" "A\xB1", 4);
    const Canvas::Box box = p.inkBox(kWhite);
    EXPECT_FALSE(box.empty());
    EXPECT_GE(box.left, 4);
    EXPECT_LT(box.right, 4 + 40 + 20 + 20);
    // More than 25 rows of ink cannot come from a 16-pixel font, so this also catches a request
    // that fell back to the bitmap one.
    EXPECT_GT(box.bottom - box.top, 25);
    SelectObject(p.dc, small);
    SIZE smallKanji{};
    GetTextExtentPoint(p.dc, "\x8A\xBF", 2, &smallKanji);
    EXPECT_EQ(smallKanji.cx, 16);
    TEXTMETRIC tm{};
    GetTextMetrics(p.dc, &tm);
    EXPECT_GE(tm.tmHeight, 16);
    SelectObject(p.dc, old);
    DeleteObject(small);
    DeleteObject(big);
}

// Bold, asked for by weight: the bitmap font overstrikes each character one
// pixel to the right (its cell one pixel wider), the outline font thickens
// its outlines (and its advance by as much); both ink more.
TEST_F(Text, BoldFontsInkMoreAndStandWider)
{
    // Counts ink as the pixels that are not white; the constants tie it to the 160 x 40 page made
    // in the loop below.
    auto inked = [](Page& p) { return 160 * 40 - p.count(kWhite); };
    struct Case {
        int height;
        const char* face;
        int extraPerCharacter; // at least
    };
    const Case cases[] = {{16, "System", 1}, {-24, "IPA Gothic", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // Index 0 holds the normal result and index 1 the bold one, the same values that the loop
        // variable takes.
        SIZE size[2]{};
        int ink[2]{};
        for (int bold = 0; bold < 2; ++bold) {
            Page p(160, 40);
            const HFONT f = CreateFont(
                c.height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, c.face);
            const HGDIOBJ old = SelectObject(p.dc, f);
            // Four bytes but three characters, which is why the width check after the loop
            // multiplies the extra by 3.
            GetTextExtentPoint(p.dc, "Ab\x8A\xBF", 4, &size[bold]);
            TextOut(p.dc, 2, 2, "Ab\x8A\xBF", 4);
            ink[bold] = inked(p);
            TEXTMETRIC tm{};
            GetTextMetrics(p.dc, &tm);
            EXPECT_EQ(tm.tmWeight, bold ? FW_BOLD : FW_NORMAL);
            SelectObject(p.dc, old);
            DeleteObject(f);
        }
        EXPECT_GE(size[1].cx, size[0].cx + 3 * c.extraPerCharacter);
        // Bold widens the text but must not change the line height.
        EXPECT_EQ(size[1].cy, size[0].cy);
        // Asks for over a quarter more ink, so a few stray pixels would not pass as bold.
        EXPECT_GT(ink[1], ink[0] * 5 / 4);
    }
}

// The serif face for a Mincho font's name, the Gothic one for the others.
TEST_F(Text, MinchoNamesSelectTheSerifFace)
{
    // Draws the same two kanji with the named face at the same size and returns the pixels, so two
    // equal snapshots mean that both names led to the same face.
    auto draw = [](const char* face) {
        Page p(80, 40);
        const HFONT f = CreateFont(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
        const HGDIOBJ old = SelectObject(p.dc, f);
        TextOut(p.dc, 2, 2, "\x8A\xBF\x8E\x9A", 4); // 漢字
        SelectObject(p.dc, old);
        DeleteObject(f);
        return p.snapshot();
    };
    const auto gothic = draw("IPA Gothic"), mincho = draw("IPA Mincho");
    EXPECT_NE(gothic, mincho);
    EXPECT_EQ(draw("\x82\x6C\x82\x72 \x96\xBE\x92\xA9"), mincho); // ＭＳ 明朝
    // A name that is not a Mincho one, even a Latin font's, ends up with the Gothic face.
    EXPECT_EQ(draw("Arial"), gothic);
}

} // namespace
