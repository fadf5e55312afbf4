// The viewer's arithmetic on its own: the command line, the title forms,
// the fit sizes, the crop box under the mouse and after mirrors and turns,
// and the path handling of saving.
#include <gtest/gtest.h>

#include "viewer/app/tesview/command_line.h"
#include "viewer/app/tesview/save_target.h"
#include "viewer/app/tesview/view_geometry.h"

namespace {

using namespace tesview;

// The rows show how lenient the parsing is: an option's number may follow directly or after
// spaces, commas or an equals sign, so "/x, =7" gives x = 7. The unquoted names come back in upper
// case, and the unknown options /QUIET and /ZZZ are passed over without swallowing what follows
// them.
TEST(ViewerCommandLine, OptionsAndNames)
{
    struct Case {
        const char* line;
        const char* file;
        bool album;
        int x, y;  // -1: not given
        int numbers;
        // Only the first "numbers" entries are compared. With "/7,10" the 7 and the 10 are
        // checked, and the zeros behind them are filler, as is the -1 of the rows that have no
        // region.
        long region[5];
    } cases[] = {
        {"C:\\PIC\\VIEW.JPG", "C:\\PIC\\VIEW.JPG", false, -1, -1, 0, {-1, 0, 0, 0, 0}},
        {"c:\\pic\\view.jpg /c", "C:\\PIC\\VIEW.JPG", true, -1, -1, 0, {-1, 0, 0, 0, 0}},
        {"/X 100 /Y=20 A.BMP", "A.BMP", false, 100, 20, 0, {-1, 0, 0, 0, 0}},
        {"/x, =7\t/y3 A.BMP", "A.BMP", false, 7, 3, 0, {-1, 0, 0, 0, 0}},
        {"/7,10,20,100,50", "", false, -1, -1, 5, {7, 10, 20, 100, 50}},
        {"/7 10,20 100 50 /C", "", true, -1, -1, 5, {7, 10, 20, 100, 50}},
        {"/7,10", "", false, -1, -1, 2, {7, 10, 0, 0, 0}},
        {"/QUIET \"C:\\MY PIC\\A B.TIF\"", "C:\\MY PIC\\A B.TIF", false, -1, -1, 0, {-1, 0, 0, 0, 0}},
        {"/ZZZ/C", "", true, -1, -1, 0, {-1, 0, 0, 0, 0}},
        {"", "", false, -1, -1, 0, {-1, 0, 0, 0, 0}},
        // A double-byte name: the trail byte 0x5C is no separator and no
        // letter is changed inside it.
        {"\x95\x5c.bmp", "\x95\x5c.BMP", false, -1, -1, 0, {-1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CommandLine r = ParseCommandLine(c.line);
        EXPECT_EQ(r.fileName, c.file) << c.line;
        EXPECT_EQ(r.album, c.album) << c.line;
        // The position is read only when its flag is set. The -1 stands for "not given", so no row
        // may use it as a real coordinate.
        EXPECT_EQ(r.hasX ? r.x : -1, c.x) << c.line;
        EXPECT_EQ(r.hasY ? r.y : -1, c.y) << c.line;
        EXPECT_EQ(r.regionNumbers, c.numbers) << c.line;
        for (int i = 0; i < c.numbers; ++i) EXPECT_EQ(r.region[i], c.region[i]) << c.line << " number " << i;
    }
}

// A region needs all five numbers. The first three may be zero, the last two must be at least 1,
// and a width of 40000 is refused as well.
TEST(ViewerCommandLine, OnlyWholeRegionsAreUsed)
{
    EXPECT_TRUE(RegionIsUsable(ParseCommandLine("/7,10,20,100,50")));
    EXPECT_TRUE(RegionIsUsable(ParseCommandLine("/0,0,0,1,1")));
    for (const char* bad : {"/7,10,20,100", "/7,10,20,0,50", "/7,10,20,100,0", "/7,10,20,40000,5", "A.BMP"})
        EXPECT_FALSE(RegionIsUsable(ParseCommandLine(bad))) << bad;
}

// A dot in a directory does not count: C:\PIC.D\VIEW has no extension. A drive colon ends the
// directory part just as a backslash does. In the double-byte row the second 0x5C belongs to a
// character, so a plain search for the last backslash would cut the name down to ".BMP".
TEST(ViewerCommandLine, ExtensionIsAfterTheLastDotOfTheName)
{
    struct {
        const char* path;
        const char* extension;
        const char* name;
    } cases[] = {
        {"C:\\PIC\\VIEW.JPG", "JPG", "VIEW.JPG"},   {"C:\\PIC.D\\VIEW", "", "VIEW"},
        {"A.B.JPEG", "JPEG", "A.B.JPEG"},           {"C:VIEW.TIF", "TIF", "VIEW.TIF"},
        {"C:\\\x95\x5c.BMP", "BMP", "\x95\x5c.BMP"}, {"NODOT", "", "NODOT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(BareFileName(c.path), c.name) << c.path;
    }
}

TEST(ViewerTitle, SixFormsByClientWidthAndBox)
{
    // Right and bottom lie one past the last pixel, so this box is 110 - 10 = 100 wide and 70 - 20
    // = 50 high, the numbers in the brackets of the titles.
    Box box{10, 20, 110, 70};
    // The rows sit on both sides of each width limit. Without a box the name needs more than 180
    // pixels. With one, the name goes at 300, the box's position at 210 and the picture size at
    // 160, which leaves just "[100x50]".
    struct {
        int client;
        bool withBox;
        const char* title;
    } cases[] = {
        {180, false, "(640x480)"},
        {181, false, "VIEW.JPG(640x480)"},
        {301, true, "VIEW.JPG(640x480)10,20[100x50]"},
        {300, true, "(640x480)10,20[100x50]"},
        {211, true, "(640x480)10,20[100x50]"},
        {210, true, "(640x480)[100x50]"},
        {200, true, "(640x480)[100x50]"},
        {161, true, "(640x480)[100x50]"},
        {160, true, "[100x50]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerTitle("VIEW.JPG", 640, 480, c.client, c.withBox ? box : Box{}), c.title) << c.client;
}

// The side of the client that differs more from the previous size sets the scale, and the other
// side follows from the picture's proportions. For 610 x 490 the differences are 30 and 10, so the
// width wins and the height is 610 * 480 / 640 = 457.5, cut to 457. For 630 x 300 they are 10 and
// 180, so the width becomes 300 * 640 / 480 = 400. A width of 1 would give a height of 0, which is
// raised to 1.
TEST(ViewerFit, TheSideThatChangedDecides)
{
    const Size image{640, 480};
    struct {
        int previousWidth, displayHeight;
        Size client;
        bool aspect;
        Size expected;
    } cases[] = {
        // 30 narrower and 10 lower: the width decides.
        {640, 480, {610, 490}, true, {610, 457}},
        // Only the height changed.
        {640, 480, {640, 240}, true, {320, 240}},
        // Only the width changed.
        {640, 480, {320, 480}, true, {320, 240}},
        // Both changed, the height more.
        {640, 480, {630, 300}, true, {400, 300}},
        // Without the aspect the client is taken.
        {640, 480, {500, 100}, false, {500, 100}},
        // Never below one pixel.
        {640, 480, {1, 480}, true, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitSize(c.previousWidth, c.displayHeight, c.client, image, c.aspect), c.expected)
            << c.client.width << "x" << c.client.height;
}

// The modes are bits: 1 left, 2 top, 4 right and 8 bottom, so a corner is a sum, such as 12 at the
// bottom right. 16 is the inside and 0 a miss. An edge is caught up to six pixels either side of
// its outermost pixel inside the box: 94 to 106 for the left edge at 100, but 193 to 205 for the
// right one, whose last pixel is 199.
TEST(ViewerBox, GrabModesAroundTheBox)
{
    Box b{100, 100, 200, 200};
    struct {
        int x, y, mode;
    } cases[] = {
        {93, 150, 0},  {94, 150, 1},   {106, 150, 1},  {107, 150, 16}, {150, 94, 2},  {150, 106, 2},
        {193, 150, 4}, {205, 150, 4},  {206, 150, 0},  {150, 193, 8},  {150, 205, 8}, {100, 100, 3},
        {200, 200, 12}, {100, 200, 9}, {200, 100, 6},  {150, 150, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(BoxHitMode(b, c.x, c.y), c.mode) << c.x << "," << c.y;
    EXPECT_EQ(BoxHitMode(Box{}, 0, 0), 0);
}

// A resized edge goes to the pointer itself, while a move adds the distance travelled. Pressing at
// 198 and releasing at 250 puts the right edge at 250, not 252, but 150 to 160 shifts the whole
// box by 10. An edge that crosses its opposite changes places with it, so left stays below right.
// A move past the corner stops at 640 - 100 = 540 and 480 - 50 = 430.
TEST(ViewerBox, DragsMakeMoveAndResizeTheBox)
{
    const Box b{100, 100, 200, 150};
    struct {
        Box start;
        int fromX, fromY, toX, toY;
        Box expected;
    } cases[] = {
        // A new box, drawn either way round, clamped to the picture.
        {Box{}, 10, 10, 110, 60, {10, 10, 110, 60}},
        {Box{}, 110, 60, 10, 10, {10, 10, 110, 60}},
        {Box{}, 300, 200, 700, 900, {300, 200, 640, 480}},
        // Zero width: no box.
        {Box{}, 50, 50, 50, 90, Box{}},
        // The right edge keeps top and bottom, whatever the pointer's height.
        {b, 198, 125, 250, 10, {100, 100, 250, 150}},
        // The left edge dragged past the right one.
        {b, 102, 125, 300, 125, {200, 100, 300, 150}},
        // The bottom edge keeps left and right.
        {b, 150, 148, 5, 170, {100, 100, 200, 170}},
        // The top-left corner.
        {b, 101, 101, 50, 60, {50, 60, 200, 150}},
        // A move keeps the size and stays inside.
        {b, 150, 125, 160, 135, {110, 110, 210, 160}},
        {b, 150, 125, 900, 900, {540, 430, 640, 480}},
        {b, 150, 125, -50, -50, {0, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        // The press point alone chooses between drawing, resizing and moving; DragBox then works
        // from that stored start and the current pointer.
        BoxDrag d = StartBoxDrag(c.start, c.fromX, c.fromY);
        EXPECT_EQ(DragBox(d, c.toX, c.toY, 640, 480), c.expected) << c.fromX << "," << c.fromY << " -> " << c.toX
                                                                  << "," << c.toY;
    }
}

// Type 0 mirrors left to right (640 - 110 = 530) and type 1 top to bottom (480 - 70 = 410). Types
// 2 and 3 are quarter turns, to the left and to the right, and swap the box's width and height.
// The 640 and 480 passed in are the picture's size before the turn: type 2 takes its new top from
// 640 - 110 = 530.
TEST(ViewerBox, FollowsMirrorsAndTurns)
{
    const Box b{10, 20, 110, 70};
    struct {
        int type;
        Box expected;
    } cases[] = {
        {0, {530, 20, 630, 70}},
        {1, {10, 410, 110, 460}},
        {2, {20, 530, 70, 630}},
        {3, {410, 10, 460, 110}},
    };
    for (const auto& c : cases) EXPECT_EQ(EditedBox(b, c.type, 640, 480), c.expected) << c.type;
    EXPECT_FALSE(EditedBox(Box{}, 2, 640, 480).exists());
}

// The root keeps its backslash, since "C:" alone means the current directory of that drive; deeper
// directories lose theirs. A path ending in a backslash has no name and is refused.
TEST(ViewerSave, TypedPathsSplitIntoDirectoryAndName)
{
    struct {
        const char* typed;
        bool ok;
        const char* directory;
        const char* name;
    } cases[] = {
        {"OUT.BMP", true, "", "OUT.BMP"},
        {"C:\\OUT.BMP", true, "C:\\", "OUT.BMP"},
        {"C:\\PIC\\OUT.BMP", true, "C:\\PIC", "OUT.BMP"},
        {"C:OUT.BMP", true, "C:", "OUT.BMP"},
        {"C:\\PIC\\", false, "C:\\PIC", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string directory, name;
        EXPECT_EQ(SplitSavePath(c.typed, directory, name), c.ok) << c.typed;
        // For refused paths only the result counts; the directory and name in those rows are not
        // compared.
        if (!c.ok) continue;
        EXPECT_EQ(directory, c.directory) << c.typed;
        EXPECT_EQ(name, c.name) << c.typed;
    }
}

} // namespace
