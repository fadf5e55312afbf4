// One channel out of an image as grey and back, the constant grey image and
// the inversion in place.
#include <cstring>

#include "editor/core/TDib.h"
#include "editor/core/colour_spaces.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"

using namespace ts::dib;

namespace {

// The highest channel number of the image in its mode, 0 when it has none.
int ChannelCount(const TDib& d)
{
    if (d.Header.biBitCount == 32) return 4;
    if (d.Header.biBitCount == 24) return 3;
    return 0;
}

// Walks a colour image and a grey image of its size together in storage
// order; f(colour pixel, grey pixel).
template <class F>
void WithGrey(TDib& colour, Pixels& c, Pixels& g, const char* text, F f)
{
    RowProgress progress(colour, text, DWORD(c.height), false);
    for (LONG s = 0; s < c.height; ++s) {
        BYTE* p = c.storageRow(s);
        BYTE* q = g.storageRow(s);
        for (LONG x = 0; x < c.width; ++x, p += c.bytes, ++q) f(p, q);
        progress.step();
    }
}

using Split = void (*)(BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*);
using Join = void (*)(BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*);

} // namespace

TDib* TDib::DibGet(unsigned short channel)
{
    if (channel < 1 || channel > ChannelCount(*this)) return nullptr;
    Pixels in(this);
    if (!in) return nullptr;
    OwnedDib made = NewDib(8, in.width, in.height);
    if (!made) return nullptr;
    Pixels out(made.get());
    if (!out) return nullptr;
    if (in.bytes == 4) {
        int at = 4 - channel;
        WithGrey(*this, in, out, kTextChannelGet, [at](BYTE* p, BYTE* q) { *q = p[at]; });
    } else if (Mode == MODE_RGB) {
        int at = 3 - channel;
        WithGrey(*this, in, out, kTextChannelGet, [at](BYTE* p, BYTE* q) { *q = p[at]; });
    } else if (Mode == MODE_HSL || Mode == MODE_HSB) {
        Split split = Mode == MODE_HSL ? Split(&RGBTOHSL) : Split(&RGBTOHSB);
        int at = channel - 1;
        WithGrey(*this, in, out, kTextChannelGet, [split, at](BYTE* p, BYTE* q) {
            BYTE hsx[3];
            split(p[2], p[1], p[0], &hsx[0], &hsx[1], &hsx[2]);
            *q = hsx[at];
        });
    }
    // Any other mode of a 24-bit image leaves the new image black.
    return made.release();
}

void TDib::DibPut(TDib* grey, unsigned short channel)
{
    if (channel < 1 || channel > ChannelCount(*this)) return;
    if (!grey || grey->Header.biBitCount != 8 || grey->Header.biWidth != Header.biWidth ||
        grey->Header.biHeight != Header.biHeight)
        return;
    Pixels img(this), g(grey);
    if (!img || !g) return;
    if (img.bytes == 4) {
        int at = 4 - channel;
        WithGrey(*this, img, g, kTextChannelPut, [at](BYTE* p, BYTE* q) { p[at] = *q; });
    } else if (Mode == MODE_RGB) {
        int at = 3 - channel;
        WithGrey(*this, img, g, kTextChannelPut, [at](BYTE* p, BYTE* q) { p[at] = *q; });
    } else if (Mode == MODE_HSL || Mode == MODE_HSB) {
        Split split = Mode == MODE_HSL ? Split(&RGBTOHSL) : Split(&RGBTOHSB);
        Join join = Mode == MODE_HSL ? Join(&HSLTORGB) : Join(&HSBTORGB);
        int at = channel - 1;
        WithGrey(*this, img, g, kTextChannelPut, [split, join, at](BYTE* p, BYTE* q) {
            BYTE hsx[3];
            split(p[2], p[1], p[0], &hsx[0], &hsx[1], &hsx[2]);
            hsx[at] = *q;
            join(hsx[0], hsx[1], hsx[2], &p[2], &p[1], &p[0]);
        });
    }
}

TDib* TDib::DibConst(unsigned char value)
{
    OwnedDib made = NewDib(8, Header.biWidth, Header.biHeight);
    if (!made) return nullptr;
    {
        Pixels out(made.get());
        if (!out) return nullptr;
        for (LONG s = 0; s < out.height; ++s) std::memset(out.storageRow(s), value, size_t(out.width));
    }
    return made.release();
}

void TDib::DibInvert()
{
    Pixels img(this);
    if (!img) return;
    // The dialog offers a cancel, but an inversion always runs to the end.
    RowProgress progress(*this, kTextInvert, DWORD(img.height), true);
    size_t n = size_t(img.width) * size_t(img.bytes);
    for (LONG y = 0; y < img.height; ++y) {
        BYTE* p = img.row(y);
        for (size_t i = 0; i < n; ++i) p[i] = BYTE(255 - p[i]);
        progress.step();
    }
}
