/*
 * Takes one still picture from a V4L2 device and delivers it as packed blue, green, red rows.
 * CaptureFrame picks and opens a device, SetFormat settles the pixel format and size, and frames
 * then arrive through mapped buffers or plain reads. Both paths drop the first frames and pass the
 * kept one to Convert, which checks its length and calls the row converters. The descriptor
 * belongs to Device, so it is closed on every way out of CaptureFrame.
 */
#include "editor/plugins/video/v4l2_capture.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ts::video {

namespace {

constexpr int kMaxDevices = 64;
// A request; the driver may grant another number, which comes back in req.count.
constexpr int kBuffers = 4;
constexpr int kSettleFrames = 5; // frames let through before the one kept
constexpr int kFrameTimeoutMs = 3000;
constexpr std::uint32_t kLargest = 32767; // the editor's limit on either side

// The formats we read, best first.
constexpr std::uint32_t kFormats[] = {
    V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24, V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_UYVY, V4L2_PIX_FMT_GREY};

// A signal can interrupt an ioctl; such calls are repeated, and other errors reach the caller as
// -1 with errno set.
int Control(int fd, unsigned long request, void* arg)
{
    int r;
    do r = ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

class Device {
public:
    // Also closes a descriptor that Open obtained but then turned down, as Open returns false
    // without closing it.
    ~Device()
    {
        if (fd_ >= 0) close(fd_);
    }
    // Opens a device that captures video; false (with the reason) otherwise.
    bool Open(const std::string& path, CaptureResult& why)
    {
        // Non-blocking, so a read or dequeue without a frame returns at once; waiting is left to
        // WaitFrame, which has a time limit.
        fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            why = errno == EBUSY ? CaptureResult::Busy : CaptureResult::NoDevice;
            return false;
        }
        v4l2_capability cap{};
        if (Control(fd_, VIDIOC_QUERYCAP, &cap) != 0) {
            why = CaptureResult::NoDevice;
            return false;
        }
        // capabilities describes the whole physical device, device_caps this node alone. A
        // camera's metadata node could otherwise pass for a video node.
        const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        streaming_ = (caps & V4L2_CAP_STREAMING) != 0;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || (!streaming_ && !(caps & V4L2_CAP_READWRITE))) {
            why = CaptureResult::NoDevice;
            return false;
        }
        return true;
    }
    int fd() const { return fd_; }
    bool streaming() const { return streaming_; }

private:
    int fd_ = -1;
    bool streaming_ = false;
};

bool Offers(int fd, std::uint32_t format)
{
    for (std::uint32_t i = 0;; ++i) {
        v4l2_fmtdesc d{};
        d.index = i;
        d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Control(fd, VIDIOC_ENUM_FMT, &d) != 0) return false;
        if (d.pixelformat == format) return true;
    }
}

// The largest frame size the device lists for a format (0 x 0 when it
// lists none: the driver's own size is kept).
void LargestSize(int fd, std::uint32_t format, std::uint32_t& width, std::uint32_t& height)
{
    width = height = 0;
    for (std::uint32_t i = 0;; ++i) {
        v4l2_frmsizeenum s{};
        s.index = i;
        s.pixel_format = format;
        if (Control(fd, VIDIOC_ENUM_FRAMESIZES, &s) != 0) return;
        std::uint32_t w = 0, h = 0;
        if (s.type == V4L2_FRMSIZE_TYPE_DISCRETE)
            w = s.discrete.width, h = s.discrete.height;
        else
            w = s.stepwise.max_width, h = s.stepwise.max_height;
        w = std::min(w, kLargest), h = std::min(h, kLargest);
        if (std::uint64_t(w) * h > std::uint64_t(width) * height) width = w, height = h;
        // A stepwise or continuous range is described by a single entry, so there is nothing
        // further to list.
        if (s.type != V4L2_FRMSIZE_TYPE_DISCRETE) return;
    }
}

bool SetFormat(int fd, v4l2_pix_format& chosen)
{
    for (std::uint32_t format : kFormats) {
        if (!Offers(fd, format)) continue;
        v4l2_format f{};
        f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Starting from the driver's current settings keeps its own size when LargestSize finds
        // none.
        if (Control(fd, VIDIOC_G_FMT, &f) != 0) return false;
        std::uint32_t w, h;
        LargestSize(fd, format, w, h);
        if (w && h) f.fmt.pix.width = w, f.fmt.pix.height = h;
        f.fmt.pix.pixelformat = format;
        f.fmt.pix.field = V4L2_FIELD_NONE;
        // The driver may succeed yet substitute another format or size, and it writes back what it
        // chose. The result is therefore checked, and later steps use these values rather than the
        // ones asked for.
        if (Control(fd, VIDIOC_S_FMT, &f) != 0 || f.fmt.pix.pixelformat != format) continue;
        if (f.fmt.pix.width == 0 || f.fmt.pix.height == 0 || f.fmt.pix.width > kLargest || f.fmt.pix.height > kLargest)
            continue;
        chosen = f.fmt.pix;
        return true;
    }
    return false;
}

// Converts a frame of the device's format; false when it is too short.
bool Convert(const v4l2_pix_format& f, const std::uint8_t* data, std::size_t bytes, Frame& out)
{
    const int w = int(f.width), h = int(f.height);
    const bool pairs = f.pixelformat == V4L2_PIX_FMT_YUYV || f.pixelformat == V4L2_PIX_FMT_UYVY;
    // Bytes of one row without padding. YUYV and UYVY store pixels in pairs of 4 bytes, so a width
    // of 5 takes 3 pairs, 12 bytes.
    const std::size_t used =
        pairs ? std::size_t(w + 1) / 2 * 4 : std::size_t(w) * (f.pixelformat == V4L2_PIX_FMT_GREY ? 1 : 3);
    const std::size_t line = std::max<std::size_t>(f.bytesperline, used);
    // The last row may come without its padding: with lines of 1344 bytes, 1280 of them used, and
    // 480 rows, 1344 * 479 + 1280 = 645056 bytes suffice. The height is at least 1, as SetFormat
    // refuses 0.
    if (bytes < line * std::size_t(h - 1) + used) return false;
    out.width = w;
    out.height = h;
    out.bgr.assign(std::size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = data + line * y;
        std::uint8_t* row = out.bgr.data() + std::size_t(w) * 3 * y;
        switch (f.pixelformat) {
        case V4L2_PIX_FMT_BGR24: RgbToBgr(in, w, true, row); break;
        case V4L2_PIX_FMT_RGB24: RgbToBgr(in, w, false, row); break;
        case V4L2_PIX_FMT_YUYV: YuyvToBgr(in, w, false, row); break;
        case V4L2_PIX_FMT_UYVY: YuyvToBgr(in, w, true, row); break;
        // Grey is what remains of kFormats; a format added there needs its row size and its case
        // here too.
        default: GreyToBgr(in, w, row); break;
        }
    }
    return true;
}

bool WaitFrame(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int r;
    do r = poll(&p, 1, kFrameTimeoutMs);
    while (r == -1 && errno == EINTR);
    // A timeout gives 0, and a device error can be reported without POLLIN; both count as no
    // frame.
    return r > 0 && (p.revents & POLLIN);
}

struct Mapping {
    // MAP_FAILED marks a buffer that was not mapped, so the clean-up can skip it after a partial
    // set-up.
    void* start = MAP_FAILED;
    std::size_t length = 0;
};

// Streams through mapped buffers and keeps the frame after the settling ones.
bool CaptureStreaming(int fd, const v4l2_pix_format& f, Frame& out)
{
    v4l2_requestbuffers req{};
    req.count = kBuffers;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (Control(fd, VIDIOC_REQBUFS, &req) != 0 || req.count < 1) return false;
    std::vector<Mapping> maps(req.count);
    bool ok = true;
    for (std::uint32_t i = 0; i < req.count && ok; ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        ok = Control(fd, VIDIOC_QUERYBUF, &b) == 0;
        if (ok) {
            maps[i].length = b.length;
            maps[i].start = mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, b.m.offset);
            // Buffers are queued before streaming starts, since the driver can fill just the ones
            // it has been handed.
            ok = maps[i].start != MAP_FAILED && Control(fd, VIDIOC_QBUF, &b) == 0;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    bool captured = false;
    if (ok && Control(fd, VIDIOC_STREAMON, &type) == 0) {
        // Damaged frames are passed over, a few of them at most.
        for (int n = 0, seen = 0; n <= kSettleFrames && !captured && seen < 4 * kSettleFrames; ++n, ++seen) {
            if (!WaitFrame(fd)) break;
            v4l2_buffer b{};
            b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            b.memory = V4L2_MEMORY_MMAP;
            if (Control(fd, VIDIOC_DQBUF, &b) != 0 || b.index >= maps.size()) break;
            const bool good = !(b.flags & V4L2_BUF_FLAG_ERROR) && b.bytesused <= maps[b.index].length;
            // Converted before the buffer is queued again below, after which the driver may
            // overwrite it.
            if (n == kSettleFrames && good)
                captured = Convert(f, static_cast<const std::uint8_t*>(maps[b.index].start), b.bytesused, out);
            // Cancels the loop's ++n, so n stays at 5 while seen goes on: after 5 settling frames
            // at most 15 more are tried before seen reaches 20.
            if (n == kSettleFrames && !good) --n; // a damaged frame: wait for the next
            if (Control(fd, VIDIOC_QBUF, &b) != 0) break;
        }
        Control(fd, VIDIOC_STREAMOFF, &type);
    }
    // Unmapping comes before the request for 0 buffers, which frees them, because a driver may
    // refuse while they are mapped.
    for (Mapping& m : maps)
        if (m.start != MAP_FAILED) munmap(m.start, m.length);
    req.count = 0;
    Control(fd, VIDIOC_REQBUFS, &req);
    return captured;
}

bool CaptureByRead(int fd, const v4l2_pix_format& f, Frame& out)
{
    std::vector<std::uint8_t> data(std::max<std::size_t>(f.sizeimage, std::size_t(f.bytesperline) * f.height));
    for (int n = 0; n <= kSettleFrames; ++n) {
        if (!WaitFrame(fd)) return false;
        const ssize_t got = read(fd, data.data(), data.size());
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                // No frame was taken, so the count is held and the wait repeated.
                --n;
                continue;
            }
            return false;
        }
        if (n == kSettleFrames) return Convert(f, data.data(), std::size_t(got), out);
    }
    return false;
}

CaptureResult CaptureFrom(Device& d, Frame& out)
{
    v4l2_pix_format f{};
    if (!SetFormat(d.fd(), f)) return CaptureResult::NoFormat;
    // Streaming is preferred when the device has both ways; a failure there is not retried by
    // reading.
    const bool ok = d.streaming() ? CaptureStreaming(d.fd(), f, out) : CaptureByRead(d.fd(), f, out);
    return ok ? CaptureResult::Captured : CaptureResult::Failed;
}

} // namespace

CaptureResult CaptureFrame(const std::string& device, Frame& out)
{
    if (!device.empty()) {
        Device d;
        CaptureResult why = CaptureResult::NoDevice;
        // A named device is tried alone, with no search of the others if it fails.
        return d.Open(device, why) ? CaptureFrom(d, out) : why;
    }
    // The first device that captures video; one that is busy is remembered,
    // so that the user is told why when it was the only one.
    CaptureResult found = CaptureResult::NoDevice;
    for (int i = 0; i < kMaxDevices; ++i) {
        Device d;
        CaptureResult why = CaptureResult::NoDevice;
        if (!d.Open("/dev/video" + std::to_string(i), why)) {
            if (why == CaptureResult::Busy) found = why;
            continue;
        }
        // The first device that opens decides the result, even if capturing from it then fails.
        return CaptureFrom(d, out);
    }
    return found;
}

namespace {

inline std::uint8_t Clamp(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

// BT.601 video range: Y 16-235, Cb and Cr 16-240, in 16.16 fixed point.
inline void YuvToBgr(int y, int u, int v, std::uint8_t* out)
{
    // 76309 / 65536 is about 255 / 219, which stretches Y to the full range; the 32768 below is
    // one half, for rounding. With neutral colour, Y 235 gives (219 * 76309 + 32768) >> 16 = 255,
    // and Y 255 gives 278, which Clamp brings back to 255.
    const int c = (y - 16) * 76309, d = u - 128, e = v - 128;
    out[0] = Clamp((c + 132201 * d + 32768) >> 16);
    out[1] = Clamp((c - 25675 * d - 53279 * e + 32768) >> 16);
    out[2] = Clamp((c + 104597 * e + 32768) >> 16);
}

} // namespace

void YuyvToBgr(const std::uint8_t* in, int width, bool uyvy, std::uint8_t* out)
{
    const int y0 = uyvy ? 1 : 0, u = uyvy ? 0 : 1, y1 = uyvy ? 3 : 2, v = uyvy ? 2 : 3;
    for (int x = 0; x < width; x += 2, in += 4) {
        YuvToBgr(in[y0], in[u], in[v], out + 3 * x);
        // With an odd width the last pair's second pixel is padding and is not written.
        if (x + 1 < width) YuvToBgr(in[y1], in[u], in[v], out + 3 * (x + 1));
    }
}

// in and out must not overlap: memcpy forbids it, and in the swap writing out[0] would destroy
// in[0] before it is read.
void RgbToBgr(const std::uint8_t* in, int width, bool alreadyBgr, std::uint8_t* out)
{
    if (alreadyBgr) {
        std::memcpy(out, in, std::size_t(width) * 3);
        return;
    }
    for (int x = 0; x < width; ++x, in += 3, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
}

void GreyToBgr(const std::uint8_t* in, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
}

} // namespace ts::video
