/*
 * Wraps libpng to read a PNG as 8-bit rows, blue first, with or without alpha. Calls go in order:
 * constructor, readHeader, startRows, then readRow line by line or readPicture for an interlaced
 * file; RowToBgr blends a row over the background. A libpng error during these reads jumps back to
 * the setjmp of the running method, which sets broken_ and returns false, and later row reads then
 * fail at once.
 */
#include "viewer/decoders/pngdec/png_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace ts::pngdec {

namespace {

void ReadData(png_structp png, png_bytep out, std::size_t n)
{
    auto* file = static_cast<ts::imaging::BoundedReader*>(png_get_io_ptr(png));
    if (!file->read(out, n)) png_error(png, "file ends early");
}

// Must not return to libpng. The jump skips destructors, so no frame it crosses may hold an object
// that needs one.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The ancillary chunks the reader has no use for are skipped unread:
// libpng would otherwise take a buffer of whatever length a damaged chunk
// claims (its limit on chunk buffers only warns) before the read finds the
// data missing.
void SkipUnusedChunks(png_structp png)
{
    // Each name takes five bytes, four letters and a zero, the last zero being the literal's own:
    // 80 / 5 = 16 names. bKGD and tRNS are left out because the background and the alpha depend on
    // them.
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0tIME\0pHYs\0sBIT\0sCAL\0pCAL\0oFFs\0"
                                      "cHRM\0gAMA\0sRGB\0hIST\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, static_cast<int>(sizeof kUnused / 5));
}

// A sample of the file's depth as 8 bits.
std::uint8_t To8(unsigned value, int depth)
{
    if (depth == 16) return static_cast<std::uint8_t>((value * 255u + 32895u) >> 16);
    if (depth == 8) return static_cast<std::uint8_t>(value);
    const unsigned max = (1u << depth) - 1u;
    // Scales with rounding: at 2 bits, 1 becomes (255 + 1) / 3 = 85.
    return static_cast<std::uint8_t>(((value & max) * 255u + max / 2) / max);
}

} // namespace

PngReader::PngReader(ts::imaging::BoundedReader& file) : file_(file)
{
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png_ == nullptr) return;
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) return;
    // libpng keeps this address, so the BoundedReader must outlive the object.
    png_set_read_fn(png_, &file_, ReadData);
    // Sides beyond what the decoder contract carries are refused by the
    // caller.
    png_set_user_limits(png_, 1u << 20, 1u << 20);
    SkipUnusedChunks(png_);
}

PngReader::~PngReader()
{
    if (png_ != nullptr) png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
}

bool PngReader::readHeader(bool& signatureOk)
{
    png_byte signature[8];
    signatureOk = file_.read(signature, sizeof signature) && png_sig_cmp(signature, 0, sizeof signature) == 0;
    if (!signatureOk || !created()) return false;
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    // The signature is already consumed; without this libpng would look for it again in the next
    // bytes.
    png_set_sig_bytes(png_, sizeof signature);
    png_read_info(png_, info_);
    width_ = png_get_image_width(png_, info_);
    height_ = png_get_image_height(png_, info_);
    interlaced_ = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
    // Done now because png_read_update_info in startRows replaces the file's colour type and
    // depth, by which the background is read.
    readBackground();
    return true;
}

void PngReader::readBackground()
{
    png_color_16p bg = nullptr;
    if (!png_get_bKGD(png_, info_, &bg) || bg == nullptr) return;
    const int type = png_get_color_type(png_, info_), depth = png_get_bit_depth(png_, info_);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png_, info_, &palette, &count) && bg->index < count)
            background_ = {palette[bg->index].blue, palette[bg->index].green, palette[bg->index].red};
    } else if ((type & PNG_COLOR_MASK_COLOR) == 0) {
        const std::uint8_t grey = To8(bg->gray, depth);
        background_ = {grey, grey, grey};
    } else {
        background_ = {To8(bg->blue, depth), To8(bg->green, depth), To8(bg->red, depth)};
    }
}

bool PngReader::startRows()
{
    if (broken_) return false;
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    // Together these turn palette, grey and 16-bit files into 8-bit blue, green, red, with tRNS
    // transparency as a fourth channel.
    png_set_expand(png_);
    png_set_scale_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    if (interlaced_) png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    channels_ = png_get_channels(png_, info_) == 4 ? 4 : 3;
    // Callers size their buffers by width and channels, so another row length is refused: 100
    // pixels with alpha must give 400 bytes.
    return png_get_rowbytes(png_, info_) == static_cast<std::size_t>(width_) * channels_;
}

bool PngReader::readRow(std::uint8_t* row)
{
    if (broken_) return false;
    // Set anew per call, since an earlier setjmp belongs to a method that has returned.
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    png_read_row(png_, row, nullptr);
    return true;
}

bool PngReader::readPicture(std::uint8_t** rows)
{
    if (broken_) return false;
    if (setjmp(png_jmpbuf(png_))) {
        broken_ = true;
        return false;
    }
    png_read_image(png_, rows);
    return true;
}

void RowToBgr(const std::uint8_t* in, int channels, int width, Background bg, std::uint8_t* out)
{
    if (channels == 3) {
        std::memcpy(out, in, static_cast<std::size_t>(width) * 3);
        return;
    }
    const unsigned back[3] = {bg.blue, bg.green, bg.red};
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned a = in[3];
        // Alpha 255 gives the pixel, 0 the background; the 127 rounds to nearest: 200 at alpha 128
        // over 0 gives 25727 / 255 = 100.
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>((in[c] * a + back[c] * (255u - a) + 127u) / 255u);
    }
}

} // namespace ts::pngdec
