// One PNG file read through libpng: the header, then the rows as 8-bit
// B,G,R or B,G,R,A whatever the file's colour type and depth (palettes and
// grey levels expanded, 16-bit samples scaled to 8 bits). libpng reports
// errors by jumping back to the call that met them; every call here catches
// that and answers false, after which the reader takes no more calls.
#pragma once

#include <png.h>

#include <cstdint>

#include "common/imaging/bounded_reader.h"

namespace ts::pngdec {

struct Background {
    std::uint8_t blue = 255, green = 255, red = 255;
};

class PngReader {
public:
    explicit PngReader(ts::imaging::BoundedReader& file);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool created() const { return png_ != nullptr && info_ != nullptr; }
    // The signature, then the chunks up to the first image data. False on
    // anything libpng refuses; `signatureOk` tells a file that is no PNG at all.
    bool readHeader(bool& signatureOk);
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    bool interlaced() const { return interlaced_; }
    // The file's background colour (bKGD), white when it names none.
    Background background() const { return background_; }

    // Sets up the 8-bit B,G,R(,A) rows; `channels` is 3 or 4 afterwards.
    bool startRows();
    int channels() const { return channels_; }
    // The next row of a file that is not interlaced.
    bool readRow(std::uint8_t* row);
    // A whole interlaced picture, every pass, into `rows` (height pointers).
    bool readPicture(std::uint8_t** rows);

private:
    void readBackground();

    ts::imaging::BoundedReader& file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool broken_ = false;
    std::uint32_t width_ = 0, height_ = 0;
    bool interlaced_ = false;
    int channels_ = 3;
    Background background_;
};

// A row of B,G,R(,A) pixels into B,G,R: pixels with alpha are laid over the
// background (rounded to nearest).
void RowToBgr(const std::uint8_t* in, int channels, int width, Background bg, std::uint8_t* out);

} // namespace ts::pngdec
