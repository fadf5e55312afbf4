// The image store loaded by its DOS name and bound by entry name, as the
// viewer and the embedder bind it, with helpers to fill and read pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/viewer/app/imgstore/store_pattern.h"
#include "viewer/app/imgstore/image_store.h"

namespace store_test {

struct Store {
    IMAGEINITPROC init = nullptr;
    IMAGEQUITPROC quit = nullptr;
    IMAGELOCKPROC lock = nullptr;
    IMAGEUNLOCKPROC unlock = nullptr;
    IMAGEPUTPROC put = nullptr;
    IMAGEGETPROC get = nullptr;
    IMAGEEDITPROC edit = nullptr;
    IMAGERESIZEPROC resize = nullptr;
    std::int16_t (*count)() = nullptr;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new picture filled with Pattern through one ImagePut.
    std::int16_t MakePicture(int w, int h);
    // The whole w x h block at (x, y) read through ImageGet.
    Bytes Read(std::int16_t handle, int x, int y, int w, int h);

    HINSTANCE lib_ = 0;
    Store s_;
};

// A DECODEPUT that records what a resize delivers into a picture of the
// target size. Plain function pointer: the active recorder is a global.
struct Delivery {
    std::int16_t x, y, width, height, lineBytes;
};
class Recorder {
public:
    Recorder(int w, int h);
    ~Recorder();
    static std::int16_t Put(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                            BYTE FAR* bits);
    const BYTE* pixel(int x, int y) const { return &bgr[(static_cast<std::size_t>(y) * width + x) * 3]; }
    bool everyPixelOnce() const;

    int width, height;
    Bytes bgr;
    std::vector<int> times;
    std::vector<Delivery> deliveries;
    bool outside = false;
    // Runs in the callback; its result is the callback's answer.
    std::function<std::int16_t(std::size_t)> answer;
};

} // namespace store_test
