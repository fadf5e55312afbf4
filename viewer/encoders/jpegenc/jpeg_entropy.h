// Baseline Huffman coding of quantised blocks: codes most significant bit
// first, a 0x00 after every 0xFF byte, one DC predictor per component, ZRL
// for each run of sixteen zeros and EOB only when a block ends in zeros.
#pragma once

#include <bit>
#include <cstdint>

#include "viewer/encoders/jpegenc/jpeg_tables.h"

namespace ts::jpegenc {

struct HuffmanCodes {
    std::uint16_t code[256];
    std::uint8_t size[256];
};
HuffmanCodes BuildHuffmanCodes(const HuffmanSpec& spec);

class BitWriter {
public:
    explicit BitWriter(BYTE* out) : out_(out) {}

    BYTE* out() const { return out_; }
    void set_out(BYTE* out) { out_ = out; }

    // `count` is at most 32 - 5 (a code of 16 bits and 11 value bits).
    void Put(std::uint32_t bits, int count)
    {
        acc_ = (acc_ << count) | bits;
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            PutWord32(static_cast<std::uint32_t>(acc_ >> pending_));
        }
    }

    // Writes the whole bytes still pending (stuffed), then the last partial
    // byte padded with 0-bits, which can never be 0xFF.
    void Finish()
    {
        while (pending_ >= 8) {
            pending_ -= 8;
            PutByte(static_cast<BYTE>(acc_ >> pending_));
        }
        if (pending_ > 0)
            *out_++ = static_cast<BYTE>(acc_ << (8 - pending_));
        pending_ = 0;
    }

private:
    void PutByte(BYTE b)
    {
        *out_++ = b;
        if (b == 0xFF)
            *out_++ = 0;
    }
    void PutWord32(std::uint32_t w)
    {
        const std::uint32_t inv = ~w;
        if (((inv - 0x01010101u) & ~inv & 0x80808080u) == 0) {  // no 0xFF byte
            out_[0] = static_cast<BYTE>(w >> 24);
            out_[1] = static_cast<BYTE>(w >> 16);
            out_[2] = static_cast<BYTE>(w >> 8);
            out_[3] = static_cast<BYTE>(w);
            out_ += 4;
            return;
        }
        PutByte(static_cast<BYTE>(w >> 24));
        PutByte(static_cast<BYTE>(w >> 16));
        PutByte(static_cast<BYTE>(w >> 8));
        PutByte(static_cast<BYTE>(w));
    }

    BYTE* out_;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
};

// Codes one block given in zig-zag order; `predictor` is the component's
// last DC value.
inline void EncodeBlock(BitWriter& bits, const std::int16_t (&zz)[64], int& predictor, const HuffmanCodes& dc,
                        const HuffmanCodes& ac)
{
    const int diff = zz[0] - predictor;
    predictor = zz[0];
    {
        const unsigned magnitude = static_cast<unsigned>(diff < 0 ? -diff : diff);
        const int n = magnitude == 0 ? 0 : std::bit_width(magnitude);
        const unsigned value = static_cast<unsigned>(diff < 0 ? diff - 1 : diff) & ((1u << n) - 1);
        bits.Put((static_cast<std::uint32_t>(dc.code[n]) << n) | value, dc.size[n] + n);
    }

    std::uint64_t nonzero = 0;
    for (int k = 1; k < 64; ++k)
        nonzero |= static_cast<std::uint64_t>(zz[k] != 0) << k;

    int last = 0;
    while (nonzero != 0) {
        const int k = std::countr_zero(nonzero);
        nonzero &= nonzero - 1;
        int run = k - last - 1;
        last = k;
        while (run >= 16) {
            bits.Put(ac.code[0xF0], ac.size[0xF0]);
            run -= 16;
        }
        const int v = zz[k];
        const unsigned magnitude = static_cast<unsigned>(v < 0 ? -v : v);
        const int n = std::bit_width(magnitude);
        const unsigned value = static_cast<unsigned>(v < 0 ? v - 1 : v) & ((1u << n) - 1);
        const int symbol = (run << 4) | n;
        bits.Put((static_cast<std::uint32_t>(ac.code[symbol]) << n) | value, ac.size[symbol] + n);
    }
    if (last != 63)
        bits.Put(ac.code[0x00], ac.size[0x00]);
}

} // namespace ts::jpegenc
