// One PNG stream written through libpng into a byte sink. libpng reports
// errors by jumping back to the call that met them; every call here catches
// that and answers false, after which the writer takes no more calls.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

#include "viewer/encoders/common/byte_sink.h"
#include "viewer/encoders/pngenc/palette_builder.h"

namespace ts::pngenc {

class PngWriter {
public:
    explicit PngWriter(const ts::enc::ByteSink& sink);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool created() const { return png_ != nullptr && info_ != nullptr; }
    // colourType: PNG_COLOR_TYPE_GRAY, _PALETTE (with the palette) or _RGB
    // (rows given as B,G,R).
    bool begin(int width, int height, int colourType, const std::vector<Colour>& palette);
    bool writeRow(const std::uint8_t* row);
    bool finish();
    // The sink's result when it stopped the stream, else 0.
    std::int16_t sinkResult() const { return sinkResult_; }

private:
    static void Write(png_structp png, png_bytep bytes, std::size_t count);
    static void Flush(png_structp) {}

    const ts::enc::ByteSink& sink_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool broken_ = false;
    std::int16_t sinkResult_ = 0;
};

} // namespace ts::pngenc
