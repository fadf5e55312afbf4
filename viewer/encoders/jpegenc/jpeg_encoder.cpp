#include "viewer/encoders/jpegenc/jpeg_encoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/jpegenc/jpeg_entropy.h"
#include "viewer/encoders/jpegenc/jpeg_fdct.h"
#include "viewer/encoders/jpegenc/jpeg_headers.h"
#include "viewer/encoders/jpegenc/jpeg_output.h"
#include "viewer/encoders/jpegenc/processor_levels.h"
#include "viewer/encoders/jpegenc/transform_avx2.h"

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

// round(v * k / 65536) by the first discarded bit, from the high and low
// 16-bit halves of the product (v 0-255), so that the loops vectorise.
inline std::int16_t RoundMul16(std::uint16_t v, std::uint16_t k)
{
    const auto hi = static_cast<std::uint16_t>((static_cast<std::uint32_t>(v) * k) >> 16);
    const auto lo = static_cast<std::uint16_t>(v * k);
    return static_cast<std::int16_t>(hi + (lo >> 15));
}

// Sixteen B, G, R pixels split into three lines of samples.
struct Channels {
    alignas(32) std::uint16_t b[16], g[16], r[16];
};
TS_INLINE_IN_LEVELS void Deinterleave(const BYTE* p, Channels& c)
{
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Words = std::uint16_t __attribute__((vector_size(32)));
    Bytes v0, v1, v2;
    std::memcpy(&v0, p, 16);
    std::memcpy(&v1, p + 16, 16);
    std::memcpy(&v2, p + 32, 16);
    const Bytes b = __builtin_shufflevector(__builtin_shufflevector(v0, v1, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, -1, -1, -1, -1, -1),
                                            v2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 20, 23, 26, 29);
    const Bytes g = __builtin_shufflevector(__builtin_shufflevector(v0, v1, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, -1, -1, -1, -1, -1),
                                            v2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18, 21, 24, 27, 30);
    const Bytes r = __builtin_shufflevector(__builtin_shufflevector(v0, v1, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, -1, -1, -1, -1, -1, -1),
                                            v2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 19, 22, 25, 28, 31);
    const Words wb = __builtin_convertvector(b, Words), wg = __builtin_convertvector(g, Words),
                wr = __builtin_convertvector(r, Words);
    std::memcpy(c.b, &wb, sizeof c.b);
    std::memcpy(c.g, &wg, sizeof c.g);
    std::memcpy(c.r, &wr, sizeof c.r);
}

// out[x] = in[2x] for x < 8.
TS_INLINE_IN_LEVELS void KeepEven(const std::int16_t (&in)[16], std::int16_t* out)
{
    using Lanes = std::int16_t __attribute__((vector_size(16)));
    Lanes a, b;
    std::memcpy(&a, in, sizeof a);
    std::memcpy(&b, in + 8, sizeof b);
    const Lanes even = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
    std::memcpy(out, &even, sizeof even);
}

// The colour conversion at twice the usual scale and centred on 0, each
// product rounded by its first discarded bit:
//   Y  = R * 39191/65536 - 256 + G * 38470/32768 + B * 14942/65536
//   Cb = -(R * 22073/65536) - (G * 43463/65536) + B
//   Cr = R - (G * 54880/65536) - (B * 10656/65536)
// For an even k, round(v * k / 65536) is the rounding product
// floor((v * (k / 2) + 16384) / 32768); round(v * 38470 / 32768) is that of
// 2v and 19235. Those use one instruction where the processor has it.
TS_INLINE_IN_LEVELS void LumaLine(const Channels& c, std::int16_t* out)
{
    using fdct_detail::MulRound15;
    using fdct_detail::Splat;
    for (int x = 0; x < 16; ++x) {
        const auto g2 = static_cast<std::int16_t>(2 * c.g[x]);
        const auto b = static_cast<std::int16_t>(c.b[x]);
        out[x] = static_cast<std::int16_t>(RoundMul16(c.r[x], 39191) - 256 + MulRound15(g2, Splat<19235>::lanes[x]) +
                                           MulRound15(b, Splat<7471>::lanes[x]));
    }
}
TS_INLINE_IN_LEVELS void ChromaLine(const Channels& c, std::int16_t* cb, std::int16_t* cr)
{
    using fdct_detail::MulRound15;
    using fdct_detail::Splat;
    for (int x = 0; x < 16; ++x) {
        const auto g = static_cast<std::int16_t>(c.g[x]), b = static_cast<std::int16_t>(c.b[x]);
        cb[x] = static_cast<std::int16_t>(c.b[x] - RoundMul16(c.r[x], 22073) - RoundMul16(c.g[x], 43463));
        cr[x] = static_cast<std::int16_t>(c.r[x] - MulRound15(g, Splat<27440>::lanes[x]) -
                                          MulRound15(b, Splat<5328>::lanes[x]));
    }
}

// A quantised block ready for the entropy coder.
struct CodedBlock {
    alignas(32) std::int16_t natural[64];
    std::uint64_t nonzero;
};

// Reciprocal quantisation: r = (q / 2 + 32767) / q, then
// Q = round(coef * r / 32768) by the first discarded bit. AC values are
// kept within the range the example AC tables can code.
class Quantiser {
public:
    explicit Quantiser(const QuantBase& q)
    {
        for (int k = 0; k < 64; ++k)
            recip_[kZigZag[k]] = static_cast<std::int16_t>((q[k] / 2u + 32767u) / q[k]);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 16; ++u) pair_[v][u] = recip_[8 * v + u % 8];
    }

    // Two blocks side by side as ForwardDctLines leaves them, each
    // quantised into its own block in natural order (the entropy coder
    // walks the zig-zag order), with the bits of its non-zero AC values
    // in zig-zag order (NonZeroAc).
    TS_INLINE_IN_LEVELS void QuantisePair(const fdct_detail::Lines2& coef, CodedBlock& first, CodedBlock& second) const
    {
        alignas(32) fdct_detail::Lines2 q;
        const std::int16_t* __restrict c = &coef[0][0];
        const std::int16_t* __restrict r = &pair_[0][0];
        std::int16_t* __restrict out = &q[0][0];
        for (int n = 0; n < 128; ++n) {
            const auto hi = static_cast<std::int16_t>((static_cast<std::int32_t>(c[n]) * r[n]) >> 16);
            const auto lo = static_cast<std::uint16_t>(static_cast<std::uint16_t>(c[n]) * static_cast<std::uint16_t>(r[n]));
            const std::int16_t v = static_cast<std::int16_t>(2 * hi + (((lo >> 14) + 1) >> 1));
            out[n] = std::clamp<std::int16_t>(v, -1023, 1023);
        }
        q[0][0] = Dc(coef[0][0]);
        q[0][8] = Dc(coef[0][8]);
        first.nonzero = second.nonzero = 0;
        for (int v = 0; v < 8; ++v) {
            std::memcpy(first.natural + 8 * v, q[v], 8 * sizeof(std::int16_t));
            std::memcpy(second.natural + 8 * v, q[v] + 8, 8 * sizeof(std::int16_t));
            const unsigned rows = NonZeroLine(q[v]);
            first.nonzero |= entropy_detail::kZigZagBits.bits[v][rows & 0xFF];
            second.nonzero |= entropy_detail::kZigZagBits.bits[v][rows >> 8];
        }
        first.nonzero &= ~std::uint64_t{1};
        second.nonzero &= ~std::uint64_t{1};
    }

    const std::int16_t (&pair() const)[8][16] { return pair_; }
    std::int16_t dc() const { return recip_[0]; }

private:
    // The DC value is rounded as a whole, not by its first discarded bit.
    TS_INLINE_IN_LEVELS std::int16_t Dc(std::int16_t coef) const
    {
        return static_cast<std::int16_t>((static_cast<std::int32_t>(coef) * recip_[0] + 16384) >> 15);
    }

    alignas(16) std::int16_t recip_[64];
    alignas(32) std::int16_t pair_[8][16];
};

struct Component {
    const Quantiser* quantiser;
    const HuffmanCodes* dc;
    const HuffmanCodes* ac;
    int predictor = 0;
};

// Codes the MCUs of one fetched piece (16 pixels wide, one MCU high): the
// piece is converted to a luma plane and point-sampled chroma planes, then
// all its blocks are transformed (two at a time) and quantised, then its
// MCUs are entropy coded one by one.
class McuCoder {
public:
    McuCoder(int mode, Component* components)
        : components_(components), mode_(mode), grey_(mode == kModeGrey), lumaX_(mode >= kModeColour21 ? 2 : 1),
          lumaY_(mode == kModeColour22 ? 2 : 1)
    {
    }

    int width() const { return 8 * lumaX_; }
    int height() const { return 8 * lumaY_; }

    TS_INLINE_IN_LEVELS void Convert(const BYTE* input)
    {
        Channels c;
        for (int y = 0; y < 8 * lumaY_; ++y) {
            Deinterleave(input + y * kInputStride, c);
            LumaLine(c, luma_[y]);
            // Chroma comes from the upper-left pixel of each group: whole
            // lines are converted and every lumaX-th sample kept.
            if (grey_ || y % lumaY_ != 0)
                continue;
            const int line = y / lumaY_;
            if (lumaX_ == 1) {
                ChromaLine(c, cb_[line], cr_[line]);
                continue;
            }
            alignas(32) std::int16_t cb[16], cr[16];
            ChromaLine(c, cb, cr);
            KeepEven(cb, cb_[line]);
            KeepEven(cr, cr_[line]);
        }
    }

    // Transforms and quantises every block of the piece, in coding order:
    // grey Y0 Y1 (two MCUs); 1x1 Y0 Cb0 Cr0 Y1 Cb1 Cr1 (two MCUs); 2x1
    // Y0 Y1 Cb Cr; 2x2 Y0 Y1 Y2 Y3 Cb Cr.
    template <Level level>
    TS_INLINE_IN_LEVELS void Transform()
    {
        const Quantiser& luma = *components_[0].quantiser;
        switch (mode_) {
        case kModeGrey: Pair<level>(luma, &luma_[0][0], &luma_[0][8], 0, 1); break;
        case kModeColour11: {
            const Quantiser& chroma = *components_[1].quantiser;
            Pair<level>(luma, &luma_[0][0], &luma_[0][8], 0, 3);
            Pair<level>(chroma, &cb_[0][0], &cb_[0][8], 1, 4);
            Pair<level>(chroma, &cr_[0][0], &cr_[0][8], 2, 5);
            break;
        }
        case kModeColour21:
            Pair<level>(luma, &luma_[0][0], &luma_[0][8], 0, 1);
            Pair<level>(*components_[1].quantiser, &cb_[0][0], &cr_[0][0], 2, 3);
            break;
        default:
            Pair<level>(luma, &luma_[0][0], &luma_[0][8], 0, 1);
            Pair<level>(luma, &luma_[8][0], &luma_[8][8], 2, 3);
            Pair<level>(*components_[1].quantiser, &cb_[0][0], &cr_[0][0], 4, 5);
            break;
        }
    }

    // Codes MCU `index` (0, or 1 for the right half of an 8-wide MCU piece).
    TS_INLINE_IN_LEVELS void Code(BitWriter& bits, int index)
    {
        if (grey_) {
            CodeBlock(bits, components_[0], blocks_[index]);
            return;
        }
        if (lumaX_ == 1) {
            for (int c = 0; c < 3; ++c)
                CodeBlock(bits, components_[c], blocks_[3 * index + c]);
            return;
        }
        const int luma = lumaX_ * lumaY_;
        for (int b = 0; b < luma; ++b)
            CodeBlock(bits, components_[0], blocks_[b]);
        CodeBlock(bits, components_[1], blocks_[luma]);
        CodeBlock(bits, components_[2], blocks_[luma + 1]);
    }

private:
    template <Level level>
    TS_INLINE_IN_LEVELS void Pair(
        const Quantiser& q, const std::int16_t* first, const std::int16_t* second, int to1, int to2)
    {
#if defined(TS_HAVE_TRANSFORM_AVX2)
        if constexpr (level != Level::kBaseline) {
            // The AVX2 form also serves AVX-512 processors: the same
            // instructions, and faster than the vectoriser's wider form.
            avx2::TransformPair(first, second, 16, q.pair(), q.dc(), blocks_[to1].natural, blocks_[to2].natural,
                blocks_[to1].nonzero, blocks_[to2].nonzero);
            return;
        }
#endif
        alignas(32) fdct_detail::Lines2 coef;
        ForwardDctLines(first, second, 16, coef);
        q.QuantisePair(coef, blocks_[to1], blocks_[to2]);
    }
    TS_INLINE_IN_LEVELS static void CodeBlock(BitWriter& bits, Component& c, const CodedBlock& block)
    {
        EncodeBlock(bits, block.natural, block.nonzero, c.predictor, *c.dc, *c.ac);
    }

    Component* components_;
    int mode_;
    bool grey_;
    int lumaX_, lumaY_;
    alignas(32) std::int16_t luma_[16][16];
    alignas(32) std::int16_t cb_[16][16];
    alignas(32) std::int16_t cr_[16][16];
    CodedBlock blocks_[6];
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

// The scan: MCU rows from the top, each fetched 16 pixels at a time.
template <Level level>
TS_INLINE_IN_LEVELS std::int16_t Scan(
    OutputBuffer& out, BitWriter& bits, McuCoder& mcu, ENCODEGETPROC get, int width, int height)
{
    BYTE input[16 * kInputStride];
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
            mcu.Convert(input);
            mcu.Transform<level>();
            for (int left = 0, index = 0; left < w; left += mcuW, ++index) {
                if (const std::int16_t r = out.FlushIfFull(); r != 0)
                    return r;
                bits.set_out(out.cursor());
                mcu.Code(bits, index);
                out.advance_to(bits.out());
            }
        }
    }
    return 0;
}

using ScanProc = std::int16_t (*)(OutputBuffer&, BitWriter&, McuCoder&, ENCODEGETPROC, int, int);

#if defined(TS_LEVEL_BUILDS)
std::int16_t ScanBaseline(OutputBuffer& out, BitWriter& bits, McuCoder& mcu, ENCODEGETPROC get, int width, int height)
{
    return Scan<Level::kBaseline>(out, bits, mcu, get, width, height);
}
TS_TARGET_AVX2 std::int16_t ScanAvx2(
    OutputBuffer& out, BitWriter& bits, McuCoder& mcu, ENCODEGETPROC get, int width, int height)
{
    return Scan<Level::kAvx2>(out, bits, mcu, get, width, height);
}
TS_TARGET_AVX512 std::int16_t ScanAvx512(
    OutputBuffer& out, BitWriter& bits, McuCoder& mcu, ENCODEGETPROC get, int width, int height)
{
    return Scan<Level::kAvx512>(out, bits, mcu, get, width, height);
}
ScanProc PickScan()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4")) return ScanAvx512;
    if (__builtin_cpu_supports("x86-64-v3")) return ScanAvx2;
    return ScanBaseline;
}
#else
// One build, for the processor level the whole library is compiled for.
std::int16_t ScanBuilt(OutputBuffer& out, BitWriter& bits, McuCoder& mcu, ENCODEGETPROC get, int width, int height)
{
#if defined(__AVX512BW__) && defined(__AVX512VL__)
    return Scan<Level::kAvx512>(out, bits, mcu, get, width, height);
#elif defined(__AVX2__)
    return Scan<Level::kAvx2>(out, bits, mcu, get, width, height);
#else
    return Scan<Level::kBaseline>(out, bits, mcu, get, width, height);
#endif
}
ScanProc PickScan() { return ScanBuilt; }
#endif

std::int16_t CodeScan(OutputBuffer& out, BitWriter& bits, McuCoder& mcu, ENCODEGETPROC get, int width, int height)
{
    static const ScanProc scan = PickScan();
    return scan(out, bits, mcu, get, width, height);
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
    Component components[3] = {{&lumaQuantiser, &lumaDc, &lumaAc},
                               {&chromaQuantiser, &chromaDc, &chromaAc},
                               {&chromaQuantiser, &chromaDc, &chromaAc}};
    McuCoder mcu(mode, components);

    OutputBuffer out(sink);
    if (const std::int16_t r = WriteHeaders(out, width, height, mode, luminance, chrominance); r != 0)
        return r;

    BitWriter bits(out.cursor());
    if (const std::int16_t r = CodeScan(out, bits, mcu, get, width, height); r != 0)
        return r;
    bits.set_out(out.cursor());
    bits.Finish();
    out.advance_to(bits.out());
    if (const std::int16_t r = out.PutWord(0xFFD9); r != 0)
        return r;
    return out.Flush();
}

} // namespace ts::jpegenc
