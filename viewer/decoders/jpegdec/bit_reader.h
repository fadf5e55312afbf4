// The entropy-coded bit stream: a 64-bit window filled most significant bit
// first. 0xFF 0x00 is one 0xFF data byte; at a marker or the end of the file
// the reader feeds 1-bits without advancing and counts them, so the decoder
// can tell when it used bits the file does not hold.
#pragma once

#include <cstdint>
#include <cstring>

#include "viewer/decoders/jpegdec/input.h"

namespace jpegdec {

struct BitReader {
    std::uint64_t acc = 0;  // the next bits, left-aligned
    int count = 0;          // valid bits in acc
    int fed = 0;            // 0xFF bytes fed past a marker or the end
    const std::uint8_t* pos = nullptr;
    const std::uint8_t* end = nullptr;
    Input* input = nullptr;

    void attach(Input& in)
    {
        input = &in;
        load();
        clear();
    }
    void load()
    {
        pos = input->pos();
        end = input->end();
    }
    void sync() { input->setPos(pos); }
    void clear()
    {
        acc = 0;
        count = 0;
        fed = 0;
    }
    // True once the decoder has taken bits that were fed, not read.
    bool overrun() const { return fed * 8 > count; }

    // Call with count < 32; leaves at least 57 bits.
    inline void fill()
    {
        if (end - pos >= 8) {
            std::uint64_t w;
            std::memcpy(&w, pos, 8);
            w = __builtin_bswap64(w);
            std::uint64_t x = ~w;
            if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) == 0) {
                // No 0xFF among the 8 bytes: take as many whole bytes as fit.
                // The bits below `count` hold the start of the next byte, which
                // the next fill ORs in again unchanged.
                acc |= w >> count;
                int bytes = (63 - count) >> 3;
                pos += bytes;
                count += bytes << 3;
                return;
            }
        }
        fillSlow();
    }

    void fillSlow()
    {
        while (count <= 56) {
            if (end - pos < 2) {
                sync();
                input->have(2);
                load();
            }
            std::uint64_t b = 0xFF;
            if (pos == end) {
                ++fed;
            } else if (*pos != 0xFF) {
                b = *pos++;
            } else if (end - pos >= 2 && pos[1] == 0x00) {
                pos += 2;
            } else {
                ++fed;  // a marker: 1-bits, the position stays on it
            }
            acc |= b << (56 - count);
            count += 8;
        }
    }

    void skip(int n)
    {
        acc <<= n;
        count -= n;
    }
};

} // namespace jpegdec
