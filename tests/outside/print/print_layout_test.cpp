// The print server's placement of a picture on a page: fitted inside the
// 10 mm margins with its aspect kept, or at the size its resolution gives,
// centred either way.
#include <gtest/gtest.h>

#include "outside/print/print_settings.h"

using printsrv::PlacePicture;

TEST(PrintLayout, FittedAndActualSizesAreCentredOnThePage)
{
    struct Case {
        int w, h;
        long ppm;
        int pageW, pageH, dpi;
        bool fit;
        int x, y, width, height;
    };
    const Case cases[] = {
        // A4 at 300 dpi: 2480 x 3508, margins of 118 dots.
        {64, 48, 0, 2480, 3508, 300, true, 118, 912, 2244, 1683},
        {48, 64, 0, 2480, 3508, 300, true, 118, 258, 2244, 2992},
        // A tall picture is fitted by its height.
        {10, 100, 0, 2480, 3508, 300, true, 1076, 118, 327, 3272},
        // 72 pixels an inch when the picture names none; 300 dpi as it says.
        {72, 36, 0, 2480, 3508, 300, false, 1090, 1679, 300, 150},
        {300, 300, 11811, 2480, 3508, 300, false, 1090, 1604, 300, 300},
        // Larger than the page at its own size: centred, cut by the page.
        {7200, 7200, 0, 2480, 3508, 300, false, -13760, -13246, 30000, 30000},
    };
    for (const Case& c : cases) {
        printsrv::Placement p = PlacePicture(c.w, c.h, c.ppm, c.pageW, c.pageH, c.dpi, c.fit);
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(p.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.height) << c.w << "x" << c.h;
    }
}
