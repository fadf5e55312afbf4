// One frame from a video capture device through the kernel's V4L2
// interface: the device named, or else the first /dev/videoN that captures
// video; its largest frame size in a format we can read (B,G,R or R,G,B
// rows, YUYV or UYVY 4:2:2, grey); a few frames let through first, so that
// the camera's exposure has settled. Host code only: no windows here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::video {

enum class CaptureResult {
    Captured,
    NoDevice, // nothing that captures video
    Busy, // the device is in use by another program
    NoFormat, // it offers no format we read
    Failed // it stopped answering or gave no frame in time
};

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgr; // B, G, R, top row first
};

// `device` empty: the first capture device of /dev.
CaptureResult CaptureFrame(const std::string& device, Frame& out);

// Conversions of one row into B, G, R (BT.601, video range for 4:2:2).
void YuyvToBgr(const std::uint8_t* in, int width, bool uyvy, std::uint8_t* out);
void RgbToBgr(const std::uint8_t* in, int width, bool alreadyBgr, std::uint8_t* out);
void GreyToBgr(const std::uint8_t* in, int width, std::uint8_t* out);

} // namespace ts::video
