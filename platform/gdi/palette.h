// The system palette of indexed screens and the mapping of colours to pixel
// values of a surface.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/objects.h"

namespace ts::gdi {

// The system palette shared by an indexed screen and the bitmaps compatible
// with it; null on a 24-bit screen.
std::shared_ptr<Palette> SystemPalette();
// Resets the system palette for a screen of this depth (null for 24 bits).
void ResetSystemPalette(int bitsPerPixel);
bool SharesSystemPalette(const Surface& s);

// The 20 static colours in system order (indices 0-9, then 246-255).
const std::vector<Rgb>& StaticColours();
// The standard 16 colours of 4-bit screens and bitmaps.
const std::vector<Rgb>& StandardColours16();

// Turns colours into pixel values of one surface as one DC sees them; made
// once per drawing call.
class ColourMapper {
public:
    ColourMapper(DcObj& dc, const Surface& s);
    // A COLORREF (RGB, PALETTEINDEX or PALETTERGB) as a pixel value.
    std::uint32_t value(COLORREF c);
    // A plain RGB colour as a pixel value.
    std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    int bitsPerPixel() const { return bpp_; }

private:
    std::uint32_t nearest(std::uint32_t rgb);
    int bpp_;
    const PaletteObj* pal_ = nullptr;
    bool systemMapped_ = false;
    std::vector<Rgb> colours_;            // candidates
    std::vector<std::uint8_t> indices_;   // their pixel values
    // Colours looked up so far: a small table at first (most drawing calls
    // ask for a colour or two), a large one once it misses often.
    std::vector<std::uint32_t> cacheKey_;
    std::vector<std::uint8_t> cacheVal_;
    int cacheShift_ = 0;
    int misses_ = 0;
};

// Index of the nearest colour (squared distance, lowest index on ties).
int NearestIndex(const std::vector<Rgb>& colours, Rgb c);

} // namespace ts::gdi
