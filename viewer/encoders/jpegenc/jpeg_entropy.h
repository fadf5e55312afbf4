// Baseline Huffman coding of quantised blocks: codes most significant bit
// first, a 0x00 after every 0xFF byte, one DC predictor per component, ZRL
// for each run of sixteen zeros and EOB only when a block ends in zeros.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "viewer/encoders/jpegenc/jpeg_tables.h"
#include "viewer/encoders/jpegenc/processor_levels.h"

namespace ts::jpegenc {

struct HuffmanCodes {
    std::uint16_t code[256];
    std::uint8_t size[256];
    // code << 8 | size, one load per symbol in the coder.
    std::uint32_t packed[256];
};
HuffmanCodes BuildHuffmanCodes(const HuffmanTable& table);

class BitWriter {
public:
    explicit BitWriter(BYTE* out) : out_(out) {}

    BYTE* out() const { return out_; }
    void set_out(BYTE* out) { out_ = out; }

    // `count` is 1..27 (a code of at most 16 bits and 11 value bits). Bits
    // collect in a 64-bit word that goes out whole when it fills.
    void Put(std::uint32_t bits, int count)
    {
        if (count < free_) {
            acc_ = (acc_ << count) | bits;
            free_ -= count;
            return;
        }
        const int rest = count - free_;
        PutWord64((acc_ << free_) | (static_cast<std::uint64_t>(bits) >> rest));
        // Bits above the `rest` kept ones leave the word before it is written.
        acc_ = bits;
        free_ = 64 - rest;
    }

    // Writes the whole bytes still pending (stuffed), then the last partial
    // byte padded with 0-bits, which can never be 0xFF.
    void Finish()
    {
        int pending = 64 - free_;
        while (pending >= 8) {
            pending -= 8;
            PutByte(static_cast<BYTE>(acc_ >> pending));
        }
        if (pending > 0)
            *out_++ = static_cast<BYTE>(acc_ << (8 - pending));
        acc_ = 0;
        free_ = 64;
    }

private:
    void PutByte(BYTE b)
    {
        *out_++ = b;
        if (b == 0xFF)
            *out_++ = 0;
    }
    void PutWord64(std::uint64_t w)
    {
        const std::uint64_t inv = ~w;
        if (((inv - 0x0101010101010101ull) & ~inv & 0x8080808080808080ull) == 0) [[likely]] {  // no 0xFF byte
            const std::uint64_t bigEndian = __builtin_bswap64(w);
            std::memcpy(out_, &bigEndian, 8);
            out_ += 8;
            return;
        }
        out_ = PutStuffed(out_, w);
    }
    // Kept out of the hot loop: only words holding a 0xFF byte come here.
    [[gnu::noinline, gnu::cold]] static BYTE* PutStuffed(BYTE* out, std::uint64_t w)
    {
        for (int i = 0; i < 8; ++i) {
            const auto b = static_cast<BYTE>(w >> (56 - 8 * i));
            *out++ = b;
            if (b == 0xFF)
                *out++ = 0;
        }
        return out;
    }

    BYTE* out_;
    std::uint64_t acc_ = 0;
    int free_ = 64;
};

namespace entropy_detail {

// For each row of a block in natural order and each pattern of non-zero
// values in it, the same positions as bits of the zig-zag order.
struct ZigZagBits {
    std::uint64_t bits[8][256];
};
constexpr ZigZagBits MakeZigZagBits()
{
    constexpr BYTE kOrder[64] = {
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
    };
    int position[64] = {};
    for (int k = 0; k < 64; ++k)
        position[kOrder[k]] = k;
    ZigZagBits t{};
    for (int row = 0; row < 8; ++row)
        for (int pattern = 0; pattern < 256; ++pattern)
            for (int i = 0; i < 8; ++i)
                if (pattern & (1 << i))
                    t.bits[row][pattern] |= std::uint64_t{1} << position[row * 8 + i];
    return t;
}
inline constexpr ZigZagBits kZigZagBits = MakeZigZagBits();

} // namespace entropy_detail

// Bit n set when coefficient n (natural order) is not zero.
TS_INLINE_IN_LEVELS std::uint64_t NonZeroNatural(const std::int16_t (&natural)[64])
{
#if defined(__SSE2__)
    // Sixteen lanes compared with zero, packed to bytes, their top bits
    // gathered by one instruction.
    using Lanes = short __attribute__((vector_size(16)));
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        Lanes a, b;
        std::memcpy(&a, natural + 16 * i, sizeof a);
        std::memcpy(&b, natural + 16 * i + 8, sizeof b);
        const Lanes zero = {};
        const auto bytes = __builtin_ia32_packsswb128(a != zero, b != zero);
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(__builtin_ia32_pmovmskb128(bytes)) & 0xFFFFu)
                << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int n = 0; n < 64; ++n)
        mask |= static_cast<std::uint64_t>(natural[n] != 0) << n;
    return mask;
#endif
}

// Bit i set when value i of sixteen is not zero.
TS_INLINE_IN_LEVELS unsigned NonZeroLine(const std::int16_t (&line)[16])
{
#if defined(__SSE2__)
    using Lanes = short __attribute__((vector_size(16)));
    Lanes a, b;
    std::memcpy(&a, line, sizeof a);
    std::memcpy(&b, line + 8, sizeof b);
    const Lanes zero = {};
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(__builtin_ia32_packsswb128(a != zero, b != zero))) &
        0xFFFFu;
#else
    unsigned mask = 0;
    for (int i = 0; i < 16; ++i) mask |= static_cast<unsigned>(line[i] != 0) << i;
    return mask;
#endif
}

// Bit k set when the AC coefficient at zig-zag position k (k >= 1) of a
// block in natural order is not zero.
TS_INLINE_IN_LEVELS std::uint64_t NonZeroAc(const std::int16_t (&natural)[64])
{
    const std::uint64_t rows = NonZeroNatural(natural);
    std::uint64_t mask = 0;
    for (int row = 0; row < 8; ++row)
        mask |= entropy_detail::kZigZagBits.bits[row][(rows >> (8 * row)) & 0xFF];
    return mask & ~std::uint64_t{1};
}

// Codes one block given in natural order; `nonzero` marks its non-zero AC
// coefficients in zig-zag order (NonZeroAc), `predictor` is the
// component's last DC value.
TS_INLINE_IN_LEVELS void EncodeBlock(BitWriter& writer, const std::int16_t (&natural)[64], std::uint64_t nonzero,
    int& predictor, const HuffmanCodes& dc, const HuffmanCodes& ac)
{
    // A local copy stays in registers: the byte stores cannot alias it.
    BitWriter bits = writer;
    // A value's size category and its bits (negative values as value - 1).
    auto category = [](int v, int& n) {
        const int sign = v >> 31;
        n = std::bit_width(static_cast<unsigned>((v ^ sign) - sign));
        return static_cast<unsigned>(v + sign) & ((1u << n) - 1);
    };
    const int diff = natural[0] - predictor;
    predictor = natural[0];
    int n;
    unsigned value = category(diff, n);
    std::uint32_t code = dc.packed[n];
    bits.Put(((code >> 8) << n) | value, static_cast<int>(code & 0xFF) + n);

    int last = 0;
    while (nonzero != 0) {
        const int k = std::countr_zero(nonzero);
        nonzero &= nonzero - 1;
        int run = k - last - 1;
        last = k;
        for (; run >= 16; run -= 16)
            bits.Put(ac.packed[0xF0] >> 8, static_cast<int>(ac.packed[0xF0] & 0xFF));
        value = category(natural[kZigZag[k]], n);
        code = ac.packed[(run << 4) | n];
        bits.Put(((code >> 8) << n) | value, static_cast<int>(code & 0xFF) + n);
    }
    if (last != 63)
        bits.Put(ac.packed[0x00] >> 8, static_cast<int>(ac.packed[0x00] & 0xFF));
    writer = bits;
}

// The same for a block given in zig-zag order.
inline void EncodeZigZagBlock(BitWriter& bits, const std::int16_t (&zz)[64], int& predictor, const HuffmanCodes& dc,
                              const HuffmanCodes& ac)
{
    std::int16_t natural[64];
    for (int k = 0; k < 64; ++k)
        natural[kZigZag[k]] = zz[k];
    EncodeBlock(bits, natural, NonZeroAc(natural), predictor, dc, ac);
}

} // namespace ts::jpegenc
