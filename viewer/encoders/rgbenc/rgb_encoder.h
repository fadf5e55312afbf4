// The raw RGB encoding core: 8-bit red, green and blue samples without a
// header, 3 x width x height bytes, in one of three layouts.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/encoders/common/byte_sink.h"
#include "viewer/encoders/encode_contract.h"

namespace ts::rgbenc {

enum class RgbLayout {
    Dot,    // per pixel: red, green, blue
    Line,   // per row: the row's reds, then its greens, then its blues
    Plane,  // the whole red plane, then green, then blue (three passes)
};

class RgbEncoder {
public:
    RgbEncoder(RgbLayout layout, int width, int height);

    // Bytes of working memory: the fetched lines and the reordered output.
    std::size_t WorkBytes() const;
    // Works in `work`, WorkBytes() long, owned by the caller (the format
    // procedure's movable block, allocated before the file is created).
    void Attach(BYTE* work);
    // Works in memory of its own: false for a size below 1 or when the
    // memory cannot be had.
    bool Allocate();
    // 0, a non-zero get result, or the sink's result.
    std::int16_t Write(const enc::ByteSink& sink, ENCODEGETPROC get);

    bool SizeOk() const { return width_ >= 1 && height_ >= 1; }
    // Lines fetched per get call.
    int LinesPerChunk() const { return lines_; }

private:
    std::int16_t Pass(const enc::ByteSink& sink, ENCODEGETPROC get, int channel);

    RgbLayout layout_;
    int width_, height_;
    int lines_ = 0;
    std::vector<BYTE> own_;
    BYTE* fetched_ = nullptr;
    BYTE* output_ = nullptr;
};

} // namespace ts::rgbenc
