// pcdlib as pcddec loads it: by its DOS name, every entry bound by name.
#include <gtest/gtest.h>

#include "platform/kernel/module.h"
#include "tests/outside/pcdlib/pac_fixture.h"

namespace {

using namespace decode_test;
using namespace pac_test;

// Loads the library at run time and works it through the pointers GetProcAddress returns, as a
// program without an import library would. The program directory has to be set first so that
// LoadLibrary can find the module. One pac then goes through open, resolution, size, format, load
// and close, and the DIB is read last.
TEST(PcdlibModule, ExportsTheSevenEntriesByName)
{
    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    HINSTANCE lib = LoadLibrary("pcdlib.dll");
    ASSERT_GE(lib, 32);
    // Seven real names and one in the wrong case: the lookup by name must ignore case.
    for (const char* name : {"PCDopen", "PCDsetResolution", "PCDgetSize", "PCDsetFormat", "PCDloadImage", "PCDclose",
                             "PCDfreePalette", "pcdOPEN"})
        EXPECT_NE(GetProcAddress(lib, name), nullptr) << name;
    auto open = ts::ProcAs<PCDOPENPROC>(GetProcAddress(lib, "PCDopen"));
    auto setResolution = ts::ProcAs<PCDSETRESOLUTIONPROC>(GetProcAddress(lib, "PCDsetResolution"));
    auto getSize = ts::ProcAs<PCDGETSIZEPROC>(GetProcAddress(lib, "PCDgetSize"));
    auto setFormat = ts::ProcAs<PCDSETFORMATPROC>(GetProcAddress(lib, "PCDsetFormat"));
    auto load = ts::ProcAs<PCDLOADIMAGEPROC>(GetProcAddress(lib, "PCDloadImage"));
    auto close = ts::ProcAs<PCDCLOSEPROC>(GetProcAddress(lib, "PCDclose"));
    ASSERT_TRUE(open && setResolution && getSize && setFormat && load && close);

    TempDir dir;
    // Neutral chroma makes all three channels equal the luma x + y, kept modulo 256: pixel (5, 3)
    // gives 8 and pixel (200, 100) gives 300 - 256 = 44.
    const std::string path = dir.write("IMG0001.PCD", MakePac([](int level, int plane, int x, int y) -> BYTE {
        return plane == 0 ? static_cast<BYTE>(x + y) : NeutralFill(level, plane, x, y);
    }));
    WORD handle = 0;
    ASSERT_EQ(open(path.c_str(), &handle), PCD_OK);
    ASSERT_EQ(setResolution(handle, PCD_BASE4), PCD_OK);
    RECT rect{};
    ASSERT_EQ(getSize(handle, &rect), PCD_OK);
    EXPECT_EQ(rect.right, 384);
    EXPECT_EQ(rect.bottom, 256);
    ASSERT_EQ(setFormat(handle, PCD_FORMAT_RGB24), PCD_OK);
    HGLOBAL dib = 0;
    ASSERT_EQ(load(handle, 0, 0, &dib), PCD_OK);
    EXPECT_EQ(close(handle), PCD_OK);
    // The block belongs to the caller, so it must outlive the handle it was loaded through.
    const Picture picture = PictureOfDib(dib);
    GlobalFree(dib);
    ASSERT_EQ(picture.width, 384);
    EXPECT_EQ(picture.pixel(5, 3)[0], 8);
    EXPECT_EQ(picture.pixel(200, 100)[2], static_cast<BYTE>(300));
    FreeLibrary(lib);
}

} // namespace
