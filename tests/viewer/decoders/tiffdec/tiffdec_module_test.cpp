// tiffdec as the hosts load it: by its DOS name, bound by "ImageDecode".
#include <gtest/gtest.h>

#include "tiff_fixture.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "platform/kernel/module.h"

namespace {

using namespace decode_test;

// The pixel is stored as R,G,B 30, 20, 10 and must arrive as B,G,R 10, 20, 30, so the exported
// function is shown to decode and not merely to exist.
TEST(TiffDecModule, LoadsAndDecodesThroughItsExports)
{
    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    HINSTANCE lib = LoadLibrary("TIFFDEC.DLL");
    // Win16 LoadLibrary reports failure as a value below 32, so only 32 and above is a usable
    // handle.
    ASSERT_GE(lib, 32);
    auto decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib, "ImageDecode"));
    auto wep = ts::ProcAs<ts::WepProc>(GetProcAddress(lib, "WEP"));
    ASSERT_NE(decode, nullptr);
    ASSERT_NE(wep, nullptr);
    EXPECT_EQ(wep(0), 1);

    Bytes file = SimpleTiff(24, 1, 1, {30, 20, 10}).bytes();
    TempDir dir;
    RecordingHost host;
    Picture picture;
    ASSERT_EQ(host.decode(decode, dir.write("ONE.TIF", file), picture), DEC_OK);
    EXPECT_EQ(picture.bgr, (Bytes{10, 20, 30}));
    FreeLibrary(lib);
}

} // namespace
