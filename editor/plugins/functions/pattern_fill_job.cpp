/*
 * Fills a box row by row from a pattern picture or, without one, from a single colour. Prepare
 * settles the mode and colour and has TakePattern convert the picture into pattern_ at the image's
 * own pixel size; Process then makes rows from that copy without going back to the handle. An
 * empty pattern_ is the signal for the plain colour, so Prepare has to run before the first row.
 */
#include "editor/plugins/functions/pattern_fill_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/plugins/functions/ink_colours.h"

namespace ts::plugin {

namespace {

// One pixel of the pattern (8-bit through its colour table, B, G, R, or
// K, Y, M, C) as red, green, blue.
void PatternRgb(const PackedDib& p, const BYTE* px, const InkColours& inks, BYTE rgb[3])
{
    switch (p.bytesPerPixel()) {
    case 1: {
        const BYTE* entry = p.head() + 40 + 4 * px[0];
        // Table entries of four bytes start at byte 40, in blue, green, red order. Index 255 needs
        // headBytes of at least 40 + 1020 + 3 = 1063; an index past a shorter table is taken as a
        // grey level instead.
        const bool inTable = 40u + 4u * px[0] + 3u <= p.headBytes();
        rgb[0] = inTable ? entry[2] : px[0];
        rgb[1] = inTable ? entry[1] : px[0];
        rgb[2] = inTable ? entry[0] : px[0];
        return;
    }
    case 3: rgb[0] = px[2], rgb[1] = px[1], rgb[2] = px[0]; return;
    default: {
        const DWORD c = inks.ToRgb(px[3], px[2], px[1], px[0]);
        rgb[0] = BYTE(c), rgb[1] = BYTE(c >> 8), rgb[2] = BYTE(c >> 16);
    }
    }
}

} // namespace

bool PatternFillJob::TakePattern(HGLOBAL handle, int bpp)
{
    PackedDib p(handle);
    if (!p.ok()) return false;
    patternWidth_ = p.width();
    patternHeight_ = p.height();
    pattern_.assign(std::size_t(patternWidth_) * patternHeight_ * bpp, 0);
    const InkColours inks;
    BYTE* out = pattern_.data();
    for (int y = 0; y < patternHeight_; ++y) {
        const BYTE* in = p.row(y);
        // Rows already in the right packing are copied whole. An 8-bit pattern is not, because its
        // bytes are indices into its colour table rather than grey levels.
        if (p.bytesPerPixel() == bpp && bpp != 1) {
            std::memcpy(out, in, std::size_t(patternWidth_) * bpp);
            out += std::size_t(patternWidth_) * bpp;
            continue;
        }
        for (int x = 0; x < patternWidth_; ++x, in += p.bytesPerPixel(), out += bpp) {
            BYTE rgb[3];
            PatternRgb(p, in, inks, rgb);
            if (bpp == 1) {
                out[0] = GreyOf(rgb[0], rgb[1], rgb[2]);
            } else if (bpp == 3) {
                out[0] = rgb[2], out[1] = rgb[1], out[2] = rgb[0];
            } else {
                BYTE cmyk[4];
                inks.ToInks(rgb[0], rgb[1], rgb[2], cmyk);
                out[0] = cmyk[3], out[1] = cmyk[2], out[2] = cmyk[1], out[3] = cmyk[0];
            }
        }
    }
    return true;
}

bool PatternFillJob::Prepare(const PackedDib& image, const Block& block)
{
    // A value other than kPatternTiled counts as fitted.
    mode_ = block.value == kPatternTiled ? kPatternTiled : kPatternFitted;
    PixelOf(block.back, image.bytesPerPixel(), back_);
    pattern_.clear();
    patternWidth_ = patternHeight_ = 0;
    // Having no pattern is a success with pattern_ left empty; a pattern that cannot be read makes
    // Prepare fail.
    return block.pattern == 0 || TakePattern(block.pattern, image.bytesPerPixel());
}

void PatternFillJob::FittedRow(int y, BYTE* out, int n, int bpp) const
{
    // Pixel centres of the box onto pixel centres of the pattern.
    const double fy = std::clamp((y + 0.5) * patternHeight_ / height_ - 0.5, 0.0, patternHeight_ - 1.0);
    const int y0 = int(fy), y1 = std::min(y0 + 1, patternHeight_ - 1);
    const double wy = fy - y0;
    const std::size_t stride = std::size_t(patternWidth_) * bpp;
    const BYTE* r0 = pattern_.data() + stride * y0;
    const BYTE* r1 = pattern_.data() + stride * y1;
    for (int x = 0; x < n; ++x, out += bpp) {
        // A pattern 2 wide over a box 4 wide gives -0.25, 0.25, 0.75, 1.25, clamped to 0, 0.25,
        // 0.75, 1: the outer pixels take the edge colour and the inner ones blend.
        const double fx = std::clamp((x + 0.5) * patternWidth_ / width_ - 0.5, 0.0, patternWidth_ - 1.0);
        const int x0 = int(fx), x1 = std::min(x0 + 1, patternWidth_ - 1);
        const double wx = fx - x0;
        for (int c = 0; c < bpp; ++c) {
            const double top = r0[x0 * bpp + c] * (1 - wx) + r0[x1 * bpp + c] * wx;
            const double bottom = r1[x0 * bpp + c] * (1 - wx) + r1[x1 * bpp + c] * wx;
            out[c] = static_cast<BYTE>(std::lround(top * (1 - wy) + bottom * wy));
        }
    }
}

void PatternFillJob::Process(const BYTE*, BYTE* out, int n, int bpp)
{
    if (pattern_.empty()) {
        for (int x = 0; x < n; ++x) std::memcpy(out + x * bpp, back_, std::size_t(bpp));
        return;
    }
    if (mode_ == kPatternFitted) {
        FittedRow(done_, out, n, bpp);
        return;
    }
    const std::size_t stride = std::size_t(patternWidth_) * bpp;
    const BYTE* row = pattern_.data() + stride * std::size_t(done_ % patternHeight_);
    for (int x = 0; x < n;) {
        // A copy stops at the tile's right edge: a pattern 3 wide and a row of 7 take runs of 3, 3
        // and 1.
        const int run = std::min(n - x, patternWidth_ - x % patternWidth_);
        std::memcpy(out + std::size_t(x) * bpp, row + std::size_t(x % patternWidth_) * bpp, std::size_t(run) * bpp);
        x += run;
    }
}

} // namespace ts::plugin
