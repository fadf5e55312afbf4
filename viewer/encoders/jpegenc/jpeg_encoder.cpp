#include "viewer/encoders/jpegenc/jpeg_encoder.h"

#include <algorithm>

#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/jpegenc/jpeg_entropy.h"
#include "viewer/encoders/jpegenc/jpeg_fdct.h"
#include "viewer/encoders/jpegenc/jpeg_headers.h"
#include "viewer/encoders/jpegenc/jpeg_output.h"

namespace ts::jpegenc {

QuantBase ScaleTable(const QuantBase& base, int scale)
{
    QuantBase out{};
    for (int k = 0; k < 64; ++k)
        out[k] = static_cast<BYTE>(std::clamp((scale * base[k] + 5) / 10, 1, 255));
    return out;
}

namespace {

constexpr int kInputStride = 48;  // 16 pixels of B, G, R

// Products of the colour conversion at twice the usual scale, each rounded
// by its first discarded bit; the -256 that centres Y rides on the red part.
struct ColourTables {
    std::int16_t yR[256], yG[256], yB[256];
    std::int16_t cbR[256], cbG[256];
    std::int16_t crG[256], crB[256];

    ColourTables()
    {
        for (int v = 0; v < 256; ++v) {
            yR[v] = static_cast<std::int16_t>(((v * 39191 + 32768) >> 16) - 256);
            yG[v] = static_cast<std::int16_t>((v * 38470 + 16384) >> 15);
            yB[v] = static_cast<std::int16_t>((v * 14942 + 32768) >> 16);
            cbR[v] = static_cast<std::int16_t>((v * 22073 + 32768) >> 16);
            cbG[v] = static_cast<std::int16_t>((v * 43463 + 32768) >> 16);
            crG[v] = static_cast<std::int16_t>((v * 54880 + 32768) >> 16);
            crB[v] = static_cast<std::int16_t>((v * 10656 + 32768) >> 16);
        }
    }
    int Y(const BYTE* p) const { return yR[p[2]] + yG[p[1]] + yB[p[0]]; }
    int Cb(const BYTE* p) const { return p[0] - cbR[p[2]] - cbG[p[1]]; }
    int Cr(const BYTE* p) const { return p[2] - crG[p[1]] - crB[p[0]]; }
};

// Reciprocal quantisation: r = (q / 2 + 32767) / q, then
// Q = round(coef * r / 32768) by the first discarded bit. AC values are
// kept within the range the example AC tables can code.
class Quantiser {
public:
    explicit Quantiser(const QuantBase& q)
    {
        for (int k = 0; k < 64; ++k)
            recip_[kZigZag[k]] = static_cast<std::int32_t>((q[k] / 2u + 32767u) / q[k]);
    }

    void Quantise(const std::int32_t (&coef)[8][8], std::int16_t (&zz)[64]) const
    {
        std::int32_t natural[64];
        const std::int32_t* c = &coef[0][0];
        for (int n = 0; n < 64; ++n)
            natural[n] = std::clamp((c[n] * recip_[n] + 16384) >> 15, -1023, 1023);
        natural[0] = (c[0] * recip_[0] + 16384) >> 15;
        for (int k = 0; k < 64; ++k)
            zz[k] = static_cast<std::int16_t>(natural[kZigZag[k]]);
    }

private:
    std::int32_t recip_[64];
};

struct Component {
    const Quantiser* quantiser;
    const HuffmanCodes* dc;
    const HuffmanCodes* ac;
    int predictor = 0;
};

class McuCoder {
public:
    McuCoder(int mode, const ColourTables& colour, Component* components)
        : colour_(colour), components_(components), grey_(mode == kModeGrey),
          lumaX_(mode >= kModeColour21 ? 2 : 1), lumaY_(mode == kModeColour22 ? 2 : 1)
    {
    }

    int width() const { return 8 * lumaX_; }
    int height() const { return 8 * lumaY_; }

    // Codes the MCU whose left edge is column `left` of the input buffer.
    void Code(BitWriter& bits, const BYTE* input, int left)
    {
        for (int by = 0; by < lumaY_; ++by)
            for (int bx = 0; bx < lumaX_; ++bx) {
                LumaBlock(input + by * 8 * kInputStride + (left + bx * 8) * 3);
                CodeBlock(bits, components_[0]);
            }
        if (grey_)
            return;
        ChromaBlocks(input + left * 3);
        CodeBlock(bits, components_[1], cb_);
        CodeBlock(bits, components_[2], cr_);
    }

private:
    void LumaBlock(const BYTE* p)
    {
        for (int y = 0; y < 8; ++y, p += kInputStride)
            for (int x = 0; x < 8; ++x)
                block_[x][y] = colour_.Y(p + 3 * x);
    }
    // Chroma is taken from the upper-left pixel of each group.
    void ChromaBlocks(const BYTE* p)
    {
        const int stepX = 3 * lumaX_, stepY = kInputStride * lumaY_;
        for (int y = 0; y < 8; ++y, p += stepY)
            for (int x = 0; x < 8; ++x) {
                cb_[x][y] = colour_.Cb(p + stepX * x);
                cr_[x][y] = colour_.Cr(p + stepX * x);
            }
    }
    void CodeBlock(BitWriter& bits, Component& c) { CodeBlock(bits, c, block_); }
    void CodeBlock(BitWriter& bits, Component& c, std::int32_t (&samples)[8][8])
    {
        std::int32_t coef[8][8];
        std::int16_t zz[64];
        ForwardDct(samples, coef);
        c.quantiser->Quantise(coef, zz);
        EncodeBlock(bits, zz, c.predictor, *c.dc, *c.ac);
    }

    const ColourTables& colour_;
    Component* components_;
    bool grey_;
    int lumaX_, lumaY_;
    std::int32_t block_[8][8];
    std::int32_t cb_[8][8];
    std::int32_t cr_[8][8];
};

// The host fills w pixels of `rows` lines; the rest of the buffer repeats
// the last column and line, so that the file does not depend on what the
// host leaves beyond the picture's edges.
void PadEdges(BYTE* input, int w, int rows, int bufferRows)
{
    if (w < 16)
        for (int y = 0; y < rows; ++y) {
            BYTE* line = input + y * kInputStride;
            for (int x = w; x < 16; ++x)
                std::copy_n(line + (w - 1) * 3, 3, line + x * 3);
        }
    for (int y = rows; y < bufferRows; ++y)
        std::copy_n(input + (rows - 1) * kInputStride, kInputStride, input + y * kInputStride);
}

} // namespace

std::int16_t Encode(const enc::ByteSink& sink, ENCODEGETPROC get, int width, int height, int mode, int scale,
                    const QuantBases& bases)
{
    if (width < 1 || height < 1 || width > 32767 || height > 32767 || mode < kModeGrey || mode > kModeColour22 ||
        scale < 1 || scale > 32767 || get == nullptr)
        return enc::kEncodeRefused;

    const QuantBase luminance = ScaleTable(bases.luminance, scale);
    const QuantBase chrominance = ScaleTable(bases.chrominance, scale);
    const Quantiser lumaQuantiser(luminance), chromaQuantiser(chrominance);
    const HuffmanCodes lumaDc = BuildHuffmanCodes(kLuminanceDc), lumaAc = BuildHuffmanCodes(kLuminanceAc);
    const HuffmanCodes chromaDc = BuildHuffmanCodes(kChrominanceDc), chromaAc = BuildHuffmanCodes(kChrominanceAc);
    const ColourTables colour;
    Component components[3] = {{&lumaQuantiser, &lumaDc, &lumaAc},
                               {&chromaQuantiser, &chromaDc, &chromaAc},
                               {&chromaQuantiser, &chromaDc, &chromaAc}};
    McuCoder mcu(mode, colour, components);

    OutputBuffer out(sink);
    if (const std::int16_t r = WriteHeaders(out, width, height, mode, luminance, chrominance); r != 0)
        return r;

    BYTE input[16 * kInputStride];
    BitWriter bits(out.cursor());
    const int mcuW = mcu.width(), mcuH = mcu.height();
    for (int y = 0; y < height; y += mcuH) {
        const int rows = std::min(mcuH, height - y);
        for (int x = 0; x < width; x += 16) {
            const int w = std::min(16, width - x);
            const std::int16_t got = get(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         static_cast<std::int16_t>(w), static_cast<std::int16_t>(mcuH),
                                         kInputStride, input);
            if (got != 0)
                return got;
            PadEdges(input, w, rows, mcuH);
            for (int left = 0; left < w; left += mcuW) {
                if (const std::int16_t r = out.FlushIfFull(); r != 0)
                    return r;
                bits.set_out(out.cursor());
                mcu.Code(bits, input, left);
                out.advance_to(bits.out());
            }
        }
    }
    bits.set_out(out.cursor());
    bits.Finish();
    out.advance_to(bits.out());
    if (const std::int16_t r = out.PutWord(0xFFD9); r != 0)
        return r;
    return out.Flush();
}

} // namespace ts::jpegenc
