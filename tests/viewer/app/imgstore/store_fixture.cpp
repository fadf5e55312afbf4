/*
 * Loads the store library afresh for each test, binds its entries by name and frees it afterwards,
 * so every test starts with a count of zero. The picture helpers go through those same entries and
 * check each result. Resize output is caught by a static callback that reaches the latest
 * constructed recorder through a file-level pointer, so one must be alive whenever a resize
 * delivers.
 */
#include "tests/viewer/app/imgstore/store_fixture.h"

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"

namespace store_test {

namespace {
Recorder* active = nullptr;
} // namespace

void StoreTest::SetUp()
{
    ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    lib_ = LoadLibrary("img.dll");
    ASSERT_GE(lib_, 32);
    auto bind = [&](const char* name) {
        FARPROC p = GetProcAddress(lib_, name);
        EXPECT_NE(p, nullptr) << name;
        return p;
    };
    s_.init = ts::ProcAs<IMAGEINITPROC>(bind("ImageInit"));
    s_.quit = ts::ProcAs<IMAGEQUITPROC>(bind("ImageQuit"));
    s_.lock = ts::ProcAs<IMAGELOCKPROC>(bind("ImageLock"));
    s_.unlock = ts::ProcAs<IMAGEUNLOCKPROC>(bind("ImageUnlock"));
    s_.put = ts::ProcAs<IMAGEPUTPROC>(bind("ImagePut"));
    s_.get = ts::ProcAs<IMAGEGETPROC>(bind("ImageGet"));
    s_.edit = ts::ProcAs<IMAGEEDITPROC>(bind("ImageEdit"));
    s_.resize = ts::ProcAs<IMAGERESIZEPROC>(bind("ImageResize"));
    s_.count = ts::ProcAs<std::int16_t (*)()>(bind("ImageCount"));
    ASSERT_EQ(s_.count(), 0);
}

void StoreTest::TearDown()
{
    // Lifts any limit a test left set, so it cannot starve the next one.
    ts::kernel::SetGlobalMemoryLimit(0);
    // Values below 32 are load errors, not modules to free.
    if (lib_ >= 32) {
        // Every test frees what it made.
        EXPECT_EQ(s_.count(), 0);
        FreeLibrary(lib_);
    }
}

std::int16_t StoreTest::MakePicture(int w, int h)
{
    const std::int16_t handle = s_.init(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    EXPECT_GE(handle, 0);
    Bytes b = Pattern(w, h);
    EXPECT_EQ(s_.put(handle, 0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                     static_cast<std::int16_t>(w * 3), b.data()),
              0);
    return handle;
}

Bytes StoreTest::Read(std::int16_t handle, int x, int y, int w, int h)
{
    // The 0xEE fill makes bytes the read leaves unwritten likely to show in comparisons.
    Bytes b(static_cast<std::size_t>(w) * h * 3, 0xEE);
    EXPECT_EQ(s_.get(handle, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
                     static_cast<std::int16_t>(h), static_cast<std::int16_t>(w * 3), b.data()),
              0);
    return b;
}

Recorder::Recorder(int w, int h)
    : width(w), height(h), bgr(static_cast<std::size_t>(w) * h * 3, 0), times(static_cast<std::size_t>(w) * h, 0)
{
    active = this;
}

Recorder::~Recorder() { active = nullptr; }

std::int16_t Recorder::Put(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                           BYTE FAR* bits)
{
    Recorder& r = *active;
    const std::size_t index = r.deliveries.size();
    r.deliveries.push_back({x, y, w, h, lineBytes});
    // The sums are computed as int, so they cannot wrap at 16 bits. A bad block stays listed but
    // none of its pixels are copied.
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > r.width || y + h > r.height || lineBytes < 3 * w) {
        r.outside = true;
    } else {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                // With width 5, a strip at (1, 2) and i = 2, j = 1, this is 3 * 5 + 1 + 2 = 18, so
                // bytes 54 to 56.
                const std::size_t at = static_cast<std::size_t>(y + j) * r.width + x + i;
                std::copy_n(bits + j * lineBytes + i * 3, 3, &r.bgr[at * 3]);
                ++r.times[at];
            }
    }
    // Asked after the copy, so a strip answered with non-zero is still recorded.
    return r.answer ? r.answer(index) : 0;
}

bool Recorder::everyPixelOnce() const
{
    // Zero means a gap, two or more an overlap.
    for (int n : times)
        if (n != 1) return false;
    return !outside;
}

} // namespace store_test
