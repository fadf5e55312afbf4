// The video capture without a camera: what it says when the device named is
// none, and its conversions of the devices' formats into B, G, R.
#include <gtest/gtest.h>

#include "editor/plugins/video/v4l2_capture.h"

namespace {

using ts::video::CaptureResult;

TEST(V4l2Capture, SaysWhenTheDeviceIsNoCamera)
{
    ts::video::Frame f;
    // Not there, and there but no video device.
    EXPECT_EQ(ts::video::CaptureFrame("/nonexistent/video0", f), CaptureResult::NoDevice);
    EXPECT_EQ(ts::video::CaptureFrame("/dev/null", f), CaptureResult::NoDevice);
    EXPECT_EQ(f.width, 0);
    EXPECT_TRUE(f.bgr.empty());
}

TEST(V4l2Capture, FourTwoTwoBecomesBgr)
{
    struct Case {
        std::uint8_t y, u, v;
        int b, g, r;
    };
    // BT.601 video range: 16 black, 235 white; the primaries at 75 %.
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0}, {235, 128, 128, 255, 255, 255}, {126, 128, 128, 128, 128, 128},
        {65, 100, 212, 0, 0, 191}, // 75 % red
        {112, 72, 58, 0, 191, 0}, // 75 % green
        {35, 212, 114, 191, 0, 0}, // 75 % blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.y));
        const std::uint8_t yuyv[4] = {c.y, c.u, c.y, c.v}, uyvy[4] = {c.u, c.y, c.v, c.y};
        for (bool swapped : {false, true}) {
            std::uint8_t out[6] = {};
            ts::video::YuyvToBgr(swapped ? uyvy : yuyv, 2, swapped, out);
            for (int i = 0; i < 6; i += 3) {
                EXPECT_NEAR(out[i], c.b, 2);
                EXPECT_NEAR(out[i + 1], c.g, 2);
                EXPECT_NEAR(out[i + 2], c.r, 2);
            }
        }
    }
}

TEST(V4l2Capture, RgbAndGreyRowsBecomeBgr)
{
    const std::uint8_t rgb[6] = {1, 2, 3, 4, 5, 6}, grey[2] = {7, 200};
    std::uint8_t out[6];
    ts::video::RgbToBgr(rgb, 2, false, out);
    EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{3, 2, 1, 6, 5, 4}));
    ts::video::RgbToBgr(rgb, 2, true, out);
    EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ts::video::GreyToBgr(grey, 2, out);
    EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{7, 7, 7, 200, 200, 200}));
}

} // namespace
