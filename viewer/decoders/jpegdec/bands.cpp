// The picture of one scan: MCU rows one band high, split into blocks at most
// 640 pixels wide, each handed to the put procedure as soon as it is done.
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

#include "viewer/decoders/jpegdec/bit_reader.h"
#include "viewer/decoders/jpegdec/decoder.h"
#include "viewer/decoders/jpegdec/tables.h"

namespace jpegdec {

namespace {

struct BlockSource {
    const HuffTable* dcPool;
    const HuffEntry* dc;
    const HuffTable* acPool;
    const HuffEntry* ac;
    const int* quant;  // zig-zag order
    int levelShift;    // 128 for luma, 0 for chroma
    int component;
};

inline int ClampG(int g) { return g < kTableMin ? kTableMin : (g > kTableMax ? kTableMax : g); }

// One Huffman value (and its magnitude bits); false for a bit pattern no
// code of the table starts with. Needs up to 31 bits in the reader.
inline bool DecodeValue(BitReader& bits, const HuffTable* pool, const HuffEntry* root, int& value, int& step)
{
    HuffEntry e = root[bits.acc >> 56];
    if (e.length <= 0) {
        if (e.length == 0) {
            if (e.sub == kNoTable) return false;
            bits.skip(8);
            e = pool[e.sub][bits.acc >> 56];
            if (e.length == 0) return false;
        }
        if (e.length < 0) {
            bits.skip(-e.length);
            int m = e.value;
            step = e.step;
            value = 0;
            if (m > 0) {
                int raw = static_cast<int>(bits.acc >> (64 - m));
                bits.skip(m);
                value = raw < (1 << (m - 1)) ? raw - (1 << m) + 1 : raw;
            }
            return true;
        }
    }
    bits.skip(e.length);
    value = e.value;
    step = e.step;
    return true;
}

// Per natural position: bit 1 << row in the low byte, 1 << column above.
constexpr std::array<std::uint16_t, 64> kSpread = [] {
    std::array<std::uint16_t, 64> t{};
    for (int i = 0; i < 64; ++i) t[i] = static_cast<std::uint16_t>((1 << (i >> 3)) | (0x100 << (i & 7)));
    return t;
}();

inline int Bound(unsigned used) { return used < 4 ? 2 : (used < 16 ? 4 : 8); }

// Decodes one block's coefficients into coef (natural order, all zero on
// entry). Returns -1 for a bad code, 0 for a DC-only block, else the rows and
// columns that hold non-zero coefficients, one bit each.
inline int DecodeBlock(BitReader& bits, const BlockSource& s, std::int16_t& predictor, std::int16_t* coef)
{
    if (bits.count < 32) bits.fill();
    int diff, step;
    if (!DecodeValue(bits, s.dcPool, s.dc, diff, step)) return -1;
    predictor = static_cast<std::int16_t>(predictor + diff);
    coef[0] = static_cast<std::int16_t>(ClampG((predictor * s.quant[0] + 4) >> 3) + s.levelShift);
    int any = 0;
    const HuffTable* acPool = s.acPool;
    const HuffEntry* ac = s.ac;
    const int* quant = s.quant;
    for (int k = 0;;) {
        if (bits.count < 32) bits.fill();
        int v;
        if (!DecodeValue(bits, acPool, ac, v, step)) return -1;
        if (step == 0) break;  // end of block
        k += step >> 1;
        if (k >= 63) {
            // The last coefficient ends the block; a run past it is dropped.
            if (k == 63 && v != 0) {
                coef[63] = static_cast<std::int16_t>(ClampG((v * quant[63] + 4) >> 3));
                any |= kSpread[63];
            }
            break;
        }
        if (v != 0) {
            int at = kNatural[k];
            coef[at] = static_cast<std::int16_t>(ClampG((v * quant[k] + 4) >> 3));
            any |= kSpread[at];
        }
    }
    return any;
}

struct ScanState {
    BlockSource source[6];
    int blocks = 0;
    std::int16_t predictor[3] = {0, 0, 0};
    int quant[3][64];
    long countdown = 0;
    int expected = 0xD0;
};

// Finds the expected restart marker at or after the reader's position and
// starts the next interval behind it; false when the file ends first.
bool Restart(Decoder& d, BitReader& bits, ScanState& s)
{
    bits.sync();
    Input& in = d.input;
    for (;;) {
        int b = in.byte();
        if (b < 0) return false;
        if (b != 0xFF) continue;
        int m = in.peek();
        if (m < 0) return false;
        if (m == s.expected) {
            in.byte();
            break;
        }
    }
    bits.load();
    bits.clear();
    s.expected = 0xD0 + ((s.expected - 0xD0 + 1) & 7);
    s.countdown = d.restartInterval;
    for (std::int16_t& p : s.predictor) p = 0;
    return true;
}

void Prepare(Decoder& d, ScanState& s)
{
    const Frame& f = d.frame;
    for (int c = 0; c < f.count; ++c)
        for (int k = 0; k < 64; ++k) s.quant[c][k] = d.quant[f.comp[c].quant][k];
    auto add = [&](int c) {
        const Component& comp = f.comp[c];
        s.source[s.blocks++] = {d.dcTables, d.dcTables[comp.dcTable], d.acTables, d.acTables[comp.acTable],
                                s.quant[c],  c == 0 || f.layout == kRgb ? 128 : 0, c};
    };
    int luma = f.count == 1 ? 1 : f.comp[0].h * f.comp[0].v;
    for (int i = 0; i < luma; ++i) add(0);
    for (int c = 1; c < f.count; ++c) add(c);
}

// Clears `blocks` coefficient blocks with plain vector stores (a string
// store is slow for so few bytes).
inline void ClearBlocks(std::int16_t* c, int blocks)
{
#if defined(__x86_64__) || defined(__i386__)
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < blocks * 64; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), zero);
#else
    std::memset(c, 0, static_cast<std::size_t>(blocks) * 64 * sizeof *c);
#endif
}

// The transform of the MCU's decoded blocks. shape[b]: 0 for a block that is
// its DC term alone, else the rows and columns in use (as DecodeBlock).
void Transform(const Kernels& k, std::int16_t* coef, const int* shape, int blocks, std::int16_t* out)
{
    for (int b = 0; b < blocks;) {
        std::int16_t* c = coef + b * 64;
        std::int16_t* o = out + b * 64;
        if (shape[b] == 0) {
            // Every product of a zero is zero: the block is its DC term.
            std::int16_t dc = c[0];
            for (int i = 0; i < 64; ++i) o[i] = dc;
            c[0] = 0;
            ++b;
            continue;
        }
        if (k.idctPair && b + 1 < blocks && shape[b + 1] != 0) {
            unsigned used = static_cast<unsigned>(shape[b] | shape[b + 1]);
            k.idctPair(c, c + 64, o, o + 64, Bound(used & 0xFF), Bound(used >> 8));
            ClearBlocks(c, 2);
            b += 2;
            continue;
        }
        unsigned used = static_cast<unsigned>(shape[b]);
        k.idct(c, o, Bound(used & 0xFF), Bound(used >> 8));
        ClearBlocks(c, 1);
        ++b;
    }
}

} // namespace

std::int16_t DecodeScan(Decoder& d, const DecodeRequest& request)
{
    const Frame& f = d.frame;
    const Kernels& k = *d.kernels;
    auto colour = k.colour[f.layout];
    ScanState s;
    Prepare(d, s);

    Input& in = d.input;
    if (d.restartInterval > 0) {
        s.countdown = d.restartInterval;
        if (in.peek(0) == 0xFF && in.peek(1) == 0xD0) {
            in.skip(2);
            s.expected = 0xD1;
        }
    }
    BitReader bits;
    bits.attach(in);
    std::memset(d.coef, 0, sizeof d.coef);

    const int mcuBytes = f.mcuWidth * 3;
    for (int y = 0; y < f.height; y += f.mcuHeight) {
        int h = f.height - y < f.mcuHeight ? f.height - y : f.mcuHeight;
        for (int x = 0; x < f.width; x += kBandWidth) {
            int w = f.width - x < kBandWidth ? f.width - x : kBandWidth;
            int mcus = (w + f.mcuWidth - 1) / f.mcuWidth;
            for (int m = 0; m < mcus; ++m) {
                if (d.restartInterval > 0) {
                    if (s.countdown == 0 && !Restart(d, bits, s)) return DEC_EARLY_END;
                    --s.countdown;
                }
                int shape[6];
                for (int b = 0; b < s.blocks; ++b) {
                    const BlockSource& src = s.source[b];
                    shape[b] = DecodeBlock(bits, src, s.predictor[src.component], d.coef + b * 64);
                    if (shape[b] < 0) return DEC_EARLY_END;
                }
                if (bits.overrun()) return DEC_EARLY_END;
                Transform(k, d.coef, shape, s.blocks, d.blocks);
                colour(d.blocks, d.band + m * mcuBytes);
            }
            std::int16_t r = request.put(request.putContext, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                                         kBandLineBytes, d.band);
            if (r != 0) return r;
        }
    }
    bits.sync();
    return DEC_OK;
}

} // namespace jpegdec
