/*
 * Emits the fixed run of JPEG marker segments from image size, mode and two quantisation tables.
 * WriteHeaders lists the segments in order, and a small writer class turns each into single bytes
 * for the output buffer. The first non-zero sink result is kept there and turns later writes into
 * no-ops, so it is tested once, at the end.
 */
#include "viewer/encoders/jpegenc/jpeg_headers.h"

#include <initializer_list>

namespace ts::jpegenc {

namespace {

class HeaderWriter {
public:
    explicit HeaderWriter(OutputBuffer& out) : out_(out) {}

    void Bytes(std::initializer_list<unsigned> bytes)
    {
        for (unsigned b : bytes)
            Byte(b);
    }
    void Byte(unsigned b)
    {
        if (status_ == 0)
            status_ = out_.PutByte(static_cast<BYTE>(b));
    }
    void Word(unsigned w)
    {
        Byte(w >> 8);
        Byte(w & 0xFF);
    }
    void Table(const QuantBase& t)
    {
        for (BYTE b : t)
            Byte(b);
    }
    void Huffman(unsigned classAndId, const HuffmanTable& table)
    {
        Byte(classAndId);
        for (BYTE count : table.counts)
            Byte(count);
        for (int i = 0; i < table.symbolCount; ++i)
            Byte(table.symbols[i]);
    }
    std::int16_t status() const { return status_; }

private:
    OutputBuffer& out_;
    std::int16_t status_ = 0;
};

// Indexed by mode, which must be 0 to 3. High nibble is horizontal sampling, low nibble vertical:
// 0x21 is 2x1.
constexpr unsigned kLumaSampling[4] = {0x11, 0x11, 0x21, 0x22};

} // namespace

std::int16_t WriteHeaders(OutputBuffer& out, int width, int height, int mode, const QuantBase& luminance,
                          const QuantBase& chrominance)
{
    const bool grey = mode == kModeGrey;
    HeaderWriter h(out);
    h.Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 16, 'J', 'F', 'I', 'F', 0, 1, 0, 0, 0, 1, 0, 1, 0, 0});

    h.Bytes({0xFF, 0xDB});
    h.Word(2 + 2 * 65);
    h.Byte(0x00);
    h.Table(luminance);
    h.Byte(0x01);
    h.Table(chrominance);

    h.Bytes({0xFF, 0xDD, 0x00, 0x04, 0x00, 0x00});

    h.Bytes({0xFF, 0xC0});
    // Segment length is 8 + 3 per component: 11 for one, 17 for three.
    h.Word(grey ? 11 : 17);
    h.Byte(8);
    h.Word(static_cast<unsigned>(height));
    h.Word(static_cast<unsigned>(width));
    h.Byte(grey ? 1 : 3);
    h.Bytes({1, kLumaSampling[mode], 0});
    if (!grey)
        h.Bytes({2, 0x11, 1, 3, 0x11, 1});

    h.Bytes({0xFF, 0xC4});
    // 2 length bytes plus 29 for a DC table (1 + 16 + 12) and 179 for an AC table (1 + 16 + 162)
    // give 210; colour has two of each, 418.
    h.Word(grey ? 210 : 418);
    h.Huffman(0x00, kLuminanceDc);
    if (!grey)
        h.Huffman(0x01, kChrominanceDc);
    h.Huffman(0x10, kLuminanceAc);
    if (!grey)
        h.Huffman(0x11, kChrominanceAc);

    h.Bytes({0xFF, 0xDA});
    if (grey)
        h.Bytes({0x00, 8, 1, 1, 0x00});
    else
        h.Bytes({0x00, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11});
    h.Bytes({0, 63, 0});
    // Zero does not mean the sink has taken everything: the last bytes stay in the buffer until a
    // later flush.
    return h.status();
}

} // namespace ts::jpegenc
