/*
 * Writes a PNG through libpng into a ByteSink, turning libpng's jumps into false returns. The
 * calls go begin, then writeRow for each line, then finish. An error jumps back into the method
 * that called libpng, which sets broken_, and from then on these methods refuse to work.
 */
#include "viewer/encoders/pngenc/png_writer.h"

#include <csetjmp>

namespace ts::pngenc {

namespace {
// libpng requires that its error handler does not return.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}
} // namespace

PngWriter::PngWriter(const ts::enc::ByteSink& sink) : sink_(sink)
{
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png_ == nullptr) return;
    info_ = png_create_info_struct(png_);
    if (info_ != nullptr) png_set_write_fn(png_, this, Write, Flush);
}

PngWriter::~PngWriter()
{
    if (png_ != nullptr) png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr);
}

void PngWriter::Write(png_structp png, png_bytep bytes, std::size_t count)
{
    auto* self = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (const std::int16_t r = self->sink_(bytes, count); r != 0) {
        // Stored before png_error, which does not come back, so the caller can tell a sink failure
        // from libpng's own.
        self->sinkResult_ = r;
        png_error(png, "write failed");
    }
}

bool PngWriter::begin(int width, int height, int colourType, const std::vector<Colour>& palette)
{
    if (broken_ || !created()) return false;
    // Each method sets its own jump target, because jumping into a method that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color entries[256];
        const int n = static_cast<int>(palette.size() > 256 ? 256 : palette.size());
        for (int i = 0; i < n; ++i)
            entries[i] = {palette[static_cast<std::size_t>(i)].red, palette[static_cast<std::size_t>(i)].green,
                palette[static_cast<std::size_t>(i)].blue};
        png_set_PLTE(png_, info_, entries, n);
    }
    png_set_compression_level(png_, 6);
    png_write_info(png_, info_);
    // RGB rows arrive as B,G,R and libpng swaps them; grey and palette rows have one byte a pixel.
    if (colourType == PNG_COLOR_TYPE_RGB) png_set_bgr(png_);
    return true;
}

bool PngWriter::writeRow(const std::uint8_t* row)
{
    if (broken_) return false;
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    png_write_row(png_, row);
    return true;
}

bool PngWriter::finish()
{
    if (broken_) return false;
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    png_write_end(png_, nullptr);
    return true;
}

} // namespace ts::pngenc
