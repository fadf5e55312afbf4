// dibdec as the hosts load it: by its DOS name, bound by "ImageDecode".
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/byte_builder.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "platform/kernel/module.h"

namespace {

using namespace decode_test;

// Loads the decoder as a library, binds its exports by name and decodes a one-pixel file through
// them. The program directory is set first because the library is named without a path.
TEST(DibDecModule, LoadsAndDecodesThroughItsExports)
{
    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    HINSTANCE lib = LoadLibrary("dibdec.dll");
    // LoadLibrary reports failure as a value below 32, not just as zero.
    ASSERT_GE(lib, 32);
    auto decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib, "ImageDecode"));
    auto wep = ts::ProcAs<ts::WepProc>(GetProcAddress(lib, "WEP"));
    ASSERT_NE(decode, nullptr);
    ASSERT_NE(wep, nullptr);
    EXPECT_EQ(wep(0), 1);

    ByteBuilder b;  // a 1 x 1 24-bit file
    // The file size of 58 is 54 header bytes plus one row of 3 bytes padded to 4.
    b.text("BM").u32(58).u32(0).u32(54).u32(40).u32(1).u32(1).u16(1).u16(24).u32(0).fill(20);
    b.u8(10).u8(20).u8(30).u8(0);
    TempDir dir;
    RecordingHost host;
    Picture picture;
    ASSERT_EQ(host.decode(decode, dir.write("ONE.BMP", b.bytes()), picture), DEC_OK);
    EXPECT_EQ(picture.bgr, (Bytes{10, 20, 30}));
    FreeLibrary(lib);
}

} // namespace
