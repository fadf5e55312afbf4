// The plain reference form of the decoder's arithmetic, written straight from
// its description and sharing nothing with the decoder's own routines: the
// vertical pass adds each coefficient's basis column by column, the horizontal
// pass sums all seven column frequencies, every product is read from a table
// built in floating point, and the colour step looks up each pixel's chroma.
#include <cmath>

#include "jpeg_test_support.h"

namespace jpegtest {

namespace {

struct Table {
    int entry[512];
    // Entries for -256...255; indexes outside are clamped to that range.
    int operator()(int a) const { return entry[(a < -256 ? -256 : (a > 255 ? 255 : a)) + 256]; }
};

Table Make(int k, int shift)
{
    Table t;
    for (int a = -256; a <= 255; ++a) t.entry[a + 256] = static_cast<int>(std::floor(a * (k / std::ldexp(1.0, shift)) + 0.5));
    return t;
}

struct Tables {
    Table angle[8];
    Table crR, cbG, crG, cbB;
    Tables()
    {
        angle[1] = Make(22725, 14);
        angle[2] = Make(21407, 14);
        angle[3] = Make(19266, 14);
        angle[5] = Make(25746, 15);
        angle[6] = Make(17734, 15);
        angle[7] = Make(18081, 16);
        crR = Make(22970, 14);
        cbG = Make(22551, 16);
        crG = Make(23393, 15);
        cbB = Make(29029, 14);
    }
};

const Tables& T()
{
    static const Tables t;
    return t;
}

// value x sqrt(2) cos((2p + 1) f pi / 16) for f >= 1: the sign and the table
// of the angle reduced into 1...7; the angle 4 is the factor 1.
int Basis(int f, int p, int value)
{
    int m = ((2 * p + 1) * f) % 32;
    if (m > 16) m = 32 - m;
    int sign = 1;
    if (m > 8) {
        m = 16 - m;
        sign = -1;
    }
    if (m == 4) return sign * value;
    return sign * T().angle[m](value);
}

void Idct(const std::int16_t* coef, std::int16_t* out, int, int)
{
    int work[8][8] = {};  // work[c][y]
    for (int y = 0; y < 8; ++y) work[0][y] = coef[0];
    for (int pos = 1; pos < 64; ++pos) {
        int g = coef[pos];
        if (g == 0) continue;
        int r = pos / 8, c = pos % 8;
        for (int y = 0; y < 8; ++y) work[c][y] += r == 0 ? g : Basis(r, y, g);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int sum = work[0][y];
            for (int c = 1; c < 8; ++c) sum += Basis(c, x, work[c][y]);
            out[y * 8 + x] = static_cast<std::int16_t>(sum);
        }
}

std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void Pixel(std::uint8_t* p, int y, int cb, int cr)
{
    p[0] = Clamp(y + T().cbB(cb));
    p[1] = Clamp(y - T().cbG(cb) - T().crG(cr));
    p[2] = Clamp(y + T().crR(cr));
}

void Grey(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = dst + y * jpegdec::kBandLineBytes + x * 3;
            p[0] = p[1] = p[2] = Clamp(blocks[y * 8 + x]);
        }
}

template <int H, int V>
void Colour(const std::int16_t* blocks, std::uint8_t* dst)
{
    const std::int16_t* cb = blocks + H * V * 64;
    const std::int16_t* cr = cb + 64;
    for (int by = 0; by < V; ++by)
        for (int bx = 0; bx < H; ++bx) {
            const std::int16_t* luma = blocks + (by * H + bx) * 64;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    int px = bx * 8 + x, py = by * 8 + y;
                    int c = (py / V) * 8 + px / H;  // the chroma sample covering the pixel
                    Pixel(dst + py * jpegdec::kBandLineBytes + px * 3, luma[y * 8 + x], cb[c], cr[c]);
                }
        }
}

void Rgb(const std::int16_t* blocks, std::uint8_t* dst)
{
    for (int i = 0; i < 64; ++i) {
        std::uint8_t* p = dst + (i / 8) * jpegdec::kBandLineBytes + (i % 8) * 3;
        p[0] = Clamp(blocks[128 + i]);
        p[1] = Clamp(blocks[64 + i]);
        p[2] = Clamp(blocks[i]);
    }
}

} // namespace

const jpegdec::Kernels& ReferenceKernels()
{
    static const jpegdec::Kernels k{Idct, nullptr, {Grey, Colour<1, 1>, Colour<2, 1>, Colour<2, 2>, Colour<4, 1>, Rgb}};
    return k;
}

} // namespace jpegtest
