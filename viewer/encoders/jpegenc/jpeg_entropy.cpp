#include "viewer/encoders/jpegenc/jpeg_entropy.h"

namespace ts::jpegenc {

// Codes are handed out in order of length, counting up within a length and
// doubling from one length to the next.
HuffmanCodes BuildHuffmanCodes(const HuffmanTable& table)
{
    HuffmanCodes out{};
    unsigned code = 0;
    int symbol = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.counts[length - 1] && symbol < table.symbolCount; ++i, ++symbol) {
            out.code[table.symbols[symbol]] = static_cast<std::uint16_t>(code++);
            out.size[table.symbols[symbol]] = static_cast<std::uint8_t>(length);
            out.packed[table.symbols[symbol]] = (code - 1) << 8 | static_cast<unsigned>(length);
        }
        code <<= 1;
    }
    return out;
}

} // namespace ts::jpegenc
