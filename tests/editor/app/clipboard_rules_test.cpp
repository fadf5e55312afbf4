// The clipboard settings' choices and the depth rule of the exchange.
#include <gtest/gtest.h>

#include "editor/app/clipboard_rules.h"

using namespace tsedit;

// Tables of inputs and expected results check three functions: one turns a choice into a stored
// format and depth, one picks the choice to show from such a pair, and one decides whether a
// picture is converted for a given clipboard depth.
TEST(ClipboardRules, ChoicesStoreTheirFormatAndDepthAndComeBack)
{
    struct Case {
        ClipChoice choice;
        WORD format, depth;
    };
    const Case cases[] = {
        {ClipChoice::DdbColour, 2, 0},
        {ClipChoice::DdbMono, 2, 1},
        {ClipChoice::Dib, 8, 0},
    };
    for (const Case& c : cases) {
        // 99 is in no expected row, so an output left unwritten fails.
        WORD format = 99, depth = 99;
        ClipSettingsOf(c.choice, format, depth);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(depth, c.depth);
    }
    // The first entry shown: DIB for format 8 whatever the depth, else by depth.
    EXPECT_EQ(InitialClipChoice(8, 1), ClipChoice::Dib);
    EXPECT_EQ(InitialClipChoice(2, 1), ClipChoice::DdbMono);
    // Only depth 1 gives mono; other depths than the stored 0 still come back as colour.
    EXPECT_EQ(InitialClipChoice(2, 24), ClipChoice::DdbColour);
    EXPECT_EQ(InitialClipChoice(2, 8), ClipChoice::DdbColour);
}

TEST(ClipboardRules, DepthsBelowFiveAndEightBitsOfColourAreConverted)
{
    struct Case {
        WORD clipDepth;
        int imageBits;
        bool converts;
    };
    // An 8-bit picture converts at depth 4 but not 8.
    const Case cases[] = {
        {1, 24, true},
        {4, 8, true},
        {4, 24, true},
        {8, 24, true},
        {8, 8, false},
        {24, 24, false},
        {24, 8, false},
        {16, 24, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertsForClipboard(c.clipDepth, c.imageBits), c.converts) << c.clipDepth << " " << c.imageBits;
}
