/*
 * Drives one encoding from the host's pixels to the finished PNG. A single work block holds the
 * pulled strip and, behind it, one converted row. A palette picture goes through PullRows once to
 * fill the PaletteBuilder and again to map and write, so the host must deliver the same pixels
 * both times; the other kinds are written in a single pull.
 */
#include "viewer/encoders/pngenc/png_encoder.h"

#include <algorithm>
#include <vector>

#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/work_block.h"
#include "viewer/encoders/pngenc/palette_builder.h"
#include "viewer/encoders/pngenc/png_writer.h"

namespace ts::pngenc {

namespace {

// Strips of whole lines pulled from the host into one block.
constexpr std::size_t kStripBytes = 65500;

// A width of 100 gives 65500 / 300 = 218 lines a strip.
int LinesPerStrip(int width) { return std::max(1, static_cast<int>(kStripBytes / (3u * width))); }

// Pulls the picture strip by strip, calling row(y, bgr) for each line.
template <typename Row>
std::int16_t PullRows(ENCODEGETPROC get, int width, int height, BYTE* strip, Row&& row)
{
    const int n = LinesPerStrip(width), lineBytes = 3 * width;
    for (int y = 0; y < height; y += n) {
        const int lines = std::min(n, height - y);
        // Any non-zero answer from the host ends the pull and is passed on unchanged.
        if (const std::int16_t r = get(0, static_cast<std::int16_t>(y), static_cast<std::int16_t>(width),
                static_cast<std::int16_t>(lines), static_cast<std::int16_t>(lineBytes), strip))
            return r;
        for (int i = 0; i < lines; ++i)
            if (!row(strip + static_cast<std::ptrdiff_t>(i) * lineBytes)) return DEC_NO_MEMORY;
    }
    return DEC_OK;
}

// The write's result once rows are refused: the sink's own reason, or
// the memory libpng could not have.
std::int16_t WriterResult(const PngWriter& png) { return png.sinkResult() != 0 ? png.sinkResult() : DEC_NO_MEMORY; }

} // namespace

std::int16_t EncodePng(const ts::enc::ByteSink& sink, ENCODEGETPROC get, int width, int height, PngKind kind)
{
    // The line size reaches the host as a 16-bit value, so the widest picture is 10922 pixels,
    // 32766 bytes a line.
    if (get == nullptr || width < 1 || height < 1 || 3 * width > 32767) return ts::enc::kEncodeRefused;
    ts::enc::WorkBlock strip(static_cast<std::size_t>(LinesPerStrip(width)) * 3 * width + 3 * width);
    if (strip.bytes() == nullptr) return DEC_NO_MEMORY;
    // The converted row lies past the strip, so writing it leaves the strip's remaining lines
    // intact.
    BYTE* out = strip.bytes() + static_cast<std::ptrdiff_t>(LinesPerStrip(width)) * 3 * width;
    std::vector<Colour> palette;
    bool exact = true;
    if (kind == PngKind::Palette) {
        PaletteBuilder builder;
        if (const std::int16_t r = PullRows(get, width, height, strip.bytes(), [&](const BYTE* bgr) {
                builder.Add(bgr, width);
                return true;
            }))
            return r;
        palette = builder.Build();
        exact = builder.Exact();
    }
    PngWriter png(sink);
    if (!png.created()) return DEC_NO_MEMORY;
    const int type = kind == PngKind::Grey ? PNG_COLOR_TYPE_GRAY
        : kind == PngKind::Palette         ? PNG_COLOR_TYPE_PALETTE
                                           : PNG_COLOR_TYPE_RGB;
    if (!png.begin(width, height, type, palette)) return WriterResult(png);
    // For grey and RGB the mapper is never asked for a row. `exact` is still true then, so it
    // stores one key and skips the table of nearest entries.
    PaletteMapper mapper(kind == PngKind::Palette ? palette : std::vector<Colour>{{0, 0, 0}}, exact, width);
    bool written = true;
    const std::int16_t pulled = PullRows(get, width, height, strip.bytes(), [&](const BYTE* bgr) {
        const BYTE* row = bgr;
        if (kind == PngKind::Grey) {
            for (int x = 0; x < width; ++x) out[x] = GreyOf(bgr + 3 * x);
            row = out;
        } else if (kind == PngKind::Palette) {
            mapper.MapRow(bgr, out);
            row = out;
        }
        written = png.writeRow(row);
        return written;
    });
    // Must come before the test of `pulled`, which after a refused row holds DEC_NO_MEMORY even
    // when the sink failed.
    if (!written) return WriterResult(png);
    if (pulled != DEC_OK) return pulled;
    return png.finish() ? DEC_OK : WriterResult(png);
}

} // namespace ts::pngenc
