// LoadBitmap from a module's bitmap resources, by name and by number.
#include <gtest/gtest.h>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"

namespace {

// Loads bitmaps out of a real resource library and checks them by their pixels, once directly and
// once through a pattern brush. The fixture loads the module before each test and frees it
// afterwards, so each bitmap lookup goes through a live handle.
class LoadBitmaps : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before LoadLibrary, which is given a bare file name and has to find it in this
        // directory.
        ts::kernel::SetProgramDirectory(TS_GDI_TEST_MODULES);
        module_ = LoadLibrary("GDIBMPS.DLL");
        ASSERT_GE(module_, 32) << "the test module did not load";
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed; values below 32 are error codes, not handles
        // to free.
        if (module_ >= 32) FreeLibrary(module_);
    }
    HINSTANCE module_ = 0;
};

TEST_F(LoadBitmaps, GridPictureByNameHasItsColours)
{
    const HBITMAP bmp = LoadBitmap(module_, "marks");  // names compare without case
    ASSERT_NE(bmp, 0);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 24);  // compatible with the default screen
    const ts::gdi::Surface* s = ts::gdi::SurfaceOfBitmap(bmp);
    // One string per row, top row first; a dot falls to the default case and stays white.
    const char* rows[] = {"#..r.", ".g..#", "rr#gg"};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            COLORREF want = RGB(255, 255, 255);
            switch (rows[y][x]) {
            case '#': want = RGB(0, 0, 0); break;
            case 'r': want = RGB(255, 0, 0); break;
            case 'g': want = RGB(0, 255, 0); break;
            default: break;
            }
            EXPECT_EQ(ts::gdi::ReadPixel(*s, x, y), want) << x << "," << y;
        }
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST_F(LoadBitmaps, NumberedPatternMakesABrush)
{
    const HBITMAP bmp = LoadBitmap(module_, MAKEINTRESOURCE(100));
    ASSERT_NE(bmp, 0);
    const HBRUSH brush = CreatePatternBrush(bmp);
    EXPECT_TRUE(DeleteObject(bmp));  // the brush keeps its own copy
    // Two pattern widths across, so the brush must repeat: (0, 0) is black, (1, 0) white, and (8,
    // 0) black again.
    auto page = ts::gdi::MakeSurface(16, 2, 24, nullptr);
    const HDC dc = ts::gdi::CreateSurfaceDC(page.get(), 0, 0, 0);
    const RECT r{0, 0, 16, 2};
    FillRect(dc, &r, brush);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(ts::gdi::ReadPixel(*page, x, y), ((x + y) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
    ts::gdi::ReleaseSurfaceDC(dc);
    DeleteObject(brush);
    // Each failed lookup gives 0: an absent number, an absent name, and a name the module does
    // have but asked of instance 0.
    EXPECT_EQ(LoadBitmap(module_, MAKEINTRESOURCE(101)), 0);
    EXPECT_EQ(LoadBitmap(module_, "NOSUCH"), 0);
    EXPECT_EQ(LoadBitmap(0, "MARKS"), 0);
}

} // namespace
