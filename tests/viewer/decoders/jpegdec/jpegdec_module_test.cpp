// jpegdec as the hosts load it: by its DOS name, bound by "ImageDecode", with
// the entry frame's mode check, open failure, stop and re-entry.
#include <gtest/gtest.h>

#include "jpeg_test_support.h"
#include "platform/kernel/module.h"
#include "tests/viewer/decoders/common/decode_host.h"

namespace {

using decode_test::Picture;
using decode_test::RecordingHost;

class JpegModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library is asked for by its bare name, so the program directory has to be set before
        // LoadLibrary.
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        lib_ = LoadLibrary("jpegdec.dll");
        // Handles below 32 are error codes, as in 16-bit Windows.
        ASSERT_GE(lib_, 32);
        decode_ = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib_, "ImageDecode"));
        ASSERT_NE(decode_, nullptr);
        // At 700 pixels the picture is wider than a 640-pixel band, so a decode makes several
        // callbacks and a stop after the first one leaves work undone.
        ASSERT_TRUE(jpegtest::Cjpeg(jpegtest::TestPicture(700, 40, 6), 700, 40, false, "-sample 2x2", file_));
        path_ = dir_.write("PHOTO.JPG", file_);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, so an error code must be kept
        // away from FreeLibrary.
        if (lib_ >= 32) FreeLibrary(lib_);
    }

    // The core's own decode of the same bytes, as B,G,R.
    decode_test::Bytes CoreBgr() const
    {
        jpegtest::Decoded d = jpegtest::DecodeBytes(file_, DECODE_PIXELS);
        decode_test::Bytes bgr(d.rgb.size());
        for (std::size_t i = 0; i < bgr.size(); i += 3) {
            bgr[i] = d.rgb[i + 2];
            bgr[i + 1] = d.rgb[i + 1];
            bgr[i + 2] = d.rgb[i];
        }
        return bgr;
    }

    HINSTANCE lib_ = 0;
    IMAGEDECODEPROC decode_ = nullptr;
    decode_test::TempDir dir_;
    jpegtest::Bytes file_;
    std::string path_;
};

TEST_F(JpegModule, DecodesThroughItsExports)
{
    auto wep = ts::ProcAs<ts::WepProc>(GetProcAddress(lib_, "WEP"));
    ASSERT_NE(wep, nullptr);
    // Calling WEP directly does not unload the library; the decode after it must still work.
    EXPECT_EQ(wep(0), 1);
    RecordingHost host;
    Picture picture;
    ASSERT_EQ(host.decode(decode_, path_, picture), DEC_OK);
    EXPECT_EQ(picture.width, 700);
    EXPECT_EQ(picture.height, 40);
    EXPECT_TRUE(picture.everyPixelOnce());
    EXPECT_EQ(picture.bgr, CoreBgr());
}

// The failing calls in a row also check that an early return leaves the library ready: a busy
// state left behind would turn the last call into DEC_BUSY.
TEST_F(JpegModule, TheEntryFrameChecksModeAndFileFirst)
{
    DECODESIZE size{};
    EXPECT_EQ(decode_(0, path_.c_str(), 4, &size), DEC_BAD_MODE);
    EXPECT_EQ(decode_(0, "Z:\\NO\\SUCH\\FILE.JPG", 4, &size), DEC_BAD_MODE);  // before any open
    EXPECT_EQ(decode_(0, "Z:\\NO\\SUCH\\FILE.JPG", DECODE_INFO, &size), DEC_OPEN_FAILED);
    ASSERT_EQ(decode_(0, path_.c_str(), DECODE_INFO, &size), DEC_OK);  // ready again
    EXPECT_EQ(size.width, 700);
    EXPECT_EQ(size.height, 40);
}

TEST_F(JpegModule, AStopFromTheHostEndsAfterOneBlock)
{
    RecordingHost host;
    host.answer = [](std::size_t) { return std::int16_t{100}; };
    Picture picture;
    EXPECT_EQ(host.decode(decode_, path_, picture), 100);
    EXPECT_EQ(picture.blocks.size(), 1u);
    RecordingHost again;  // the library is free for the next call
    EXPECT_EQ(again.decode(decode_, path_, picture), DEC_OK);
}

TEST_F(JpegModule, ACallFromInsideTheCallbackIsTurnedAway)
{
    RecordingHost host;
    std::vector<std::int16_t> inner;
    host.inside = [&](std::size_t) {
        DECODESIZE size{};
        // The file and mode are valid, so the decode in progress is the one reason to refuse this
        // call. The outer picture is compared afterwards to show that the inner call disturbed
        // nothing.
        inner.push_back(decode_(0, path_.c_str(), DECODE_INFO, &size));
    };
    Picture picture;
    ASSERT_EQ(host.decode(decode_, path_, picture), DEC_OK);
    // Without this the loop below would pass even if the callback had not run.
    ASSERT_FALSE(inner.empty());
    for (std::int16_t r : inner) EXPECT_EQ(r, DEC_BUSY);
    EXPECT_TRUE(picture.everyPixelOnce());
    EXPECT_EQ(picture.bgr, CoreBgr());
}

} // namespace
