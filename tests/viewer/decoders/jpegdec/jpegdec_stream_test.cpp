// The decoder on small streams built by hand and on cjpeg output: band
// delivery, the DC rounding, thumbnails, restart markers, and the refusal of
// malformed, truncated and unsupported input.
#include <gtest/gtest.h>

#include "jpeg_test_support.h"

using namespace jpegtest;

namespace {

// Writes entropy-coded bits most significant first, stuffing 0x00 after
// every 0xFF and padding the last byte with 1-bits.
class BitWriter {
public:
    // Takes the low `bits` bits of `value`, highest first: put(5, 3) appends 1, 0, 1. Bits above
    // them are ignored.
    void put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            cur_ = static_cast<std::uint8_t>(cur_ << 1 | ((value >> i) & 1));
            if (++n_ == 8) flush();
        }
    }
    // A DC difference or AC value of category m (m magnitude bits).
    void magnitude(int v, int m)
    {
        if (m == 0) return;
        // Negative values are stored as v + 2^m - 1, so their first bit is 0: with m = 3, 5
        // becomes 101 and -5 becomes 010.
        put(static_cast<unsigned>(v >= 0 ? v : v + (1 << m) - 1), m);
    }
    Bytes bytes()
    {
        // Works on a copy, so the writer keeps its unfinished byte and can still be appended to.
        Bytes out = out_;
        if (n_) {
            // With three bits 101 pending, the byte becomes 10111111, or 0xBF.
            std::uint8_t last = static_cast<std::uint8_t>(cur_ << (8 - n_) | ((1 << (8 - n_)) - 1));
            out.push_back(last);
            // Pending bits that are all ones make 0xFF together with the padding, which needs
            // stuffing as in flush().
            if (last == 0xFF) out.push_back(0);
        }
        return out;
    }

private:
    void flush()
    {
        out_.push_back(cur_);
        // Without the zero byte a decoder would take the 0xFF for the start of a marker.
        if (cur_ == 0xFF) out_.push_back(0);
        cur_ = 0;
        n_ = 0;
    }
    Bytes out_;
    std::uint8_t cur_ = 0;
    int n_ = 0;
};

// Counts the bits of the absolute value, which is the JPEG magnitude category: 0 gives 0, 5 gives
// 3, -20 gives 5 and 100 gives 7.
int Category(int v)
{
    int m = 0;
    for (int a = v < 0 ? -v : v; a; a >>= 1) ++m;
    return m;
}

// One Huffman table segment: codes[L - 1] lists the symbols of length L.
Bytes HuffSegment(int cls, int number, const std::vector<std::vector<int>>& codes)
{
    Bytes p{static_cast<std::uint8_t>(cls << 4 | number)};
    // A table always states 16 counts, so lengths beyond the given lists are written as 0.
    for (int l = 0; l < 16; ++l) p.push_back(static_cast<std::uint8_t>(l < static_cast<int>(codes.size()) ? codes[l].size() : 0));
    // The codes themselves are not stored; they follow from the counts and this order. {{0xF0},
    // {0x00}} gives "0" to 0xF0 and "10" to 0x00.
    for (const auto& len : codes)
        for (int s : len) p.push_back(static_cast<std::uint8_t>(s));
    Bytes b;
    PutSegment(b, 0xC4, p);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The largest size_t, which can never be an index where a pattern starts.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
const Bytes kSoi{0xFF, 0xD8};
const Bytes kEoi{0xFF, 0xD9};

// A grey picture whose blocks are all "DC category 0, end of block": flat 128.
Bytes FlatGrey(int width, int height, const Bytes& beforeFrame = {})
{
    // Partial blocks count as whole ones, so a 1 x 1 picture has one block. Each block takes two
    // zero bits, rounded up to full bytes below.
    long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
    Bytes data(static_cast<std::size_t>((2 * blocks + 7) / 8), 0x00);
    return Cat({kSoi, beforeFrame, QuantTable(0, 1), FrameHeader(0xC0, 8, width, height, {0x11}, {0}),
                FlatHuffTables(0), ScanHeader({0x00}), data, kEoi});
}

// One 8x8 grey block with the given DC difference and quantiser.
Bytes DcBlock(int diff, int q0)
{
    // The DC table gets a single one-bit code whose symbol is this category, so "0" selects it
    // whatever the difference is. A difference of 20 has category 5 and is written as 0 10100 0,
    // padded to 0x51.
    int m = Category(diff);
    BitWriter w;
    w.put(0, 1);  // DC code of the category
    w.magnitude(diff, m);
    w.put(0, 1);  // end of block
    return Cat({kSoi, QuantTable(0, q0), FrameHeader(0xC0, 8, 8, 8, {0x11}, {0}), HuffSegment(0, 0, {{m}}),
                HuffSegment(1, 0, {{0x00}}), ScanHeader({0x00}), w.bytes(), kEoi});
}

std::size_t Find(const Bytes& b, std::initializer_list<std::uint8_t> pattern, std::size_t from = 0)
{
    Bytes p(pattern);
    // Adding on the left avoids an unsigned subtraction that would wrap when the buffer is shorter
    // than the pattern; the loop then does not run at all.
    for (std::size_t i = from; i + p.size() <= b.size(); ++i)
        if (std::equal(p.begin(), p.end(), b.begin() + static_cast<long>(i))) return i;
    return kNotFound;
}

} // namespace

// The band is cut to the picture's single pixel, yet its line length stays that of a full band,
// 640 x 3 = 1920 bytes.
TEST(JpegStream, OneGreyPixelIsOneBand)
{
    Decoded d = DecodeBytes(FlatGrey(1, 1), DECODE_PIXELS);
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.bands.size(), 1u);
    const Band& b = d.bands[0];
    EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h, b.lineBytes}), std::vector<int>({0, 0, 1, 1, 1920}));
    EXPECT_EQ(d.rgb, std::vector<std::uint8_t>({128, 128, 128}));
}

TEST(JpegStream, WidePicturesComeInBandsOf640PixelsAndOneMcuRow)
{
    // Only 2x2 sampling has MCUs 16 lines high. The sizes leave narrow and low remainders: 641
    // pixels end in a band one pixel wide, and 17 lines in a band one line high.
    struct Case {
        const char* sampling;
        int width, height, mcuHeight;
    } cases[] = {{"2x2", 1000, 40, 16}, {"1x1", 1300, 9, 8}, {"4x1", 641, 8, 8}, {"2x1", 640, 17, 8}};
    for (const auto& c : cases) {
        Bytes file;
        ASSERT_TRUE(Cjpeg(TestPicture(c.width, c.height), c.width, c.height, false,
                          std::string("-sample ") + c.sampling, file));
        Decoded d = DecodeBytes(file, DECODE_PIXELS);
        ASSERT_EQ(d.result, 0) << c.sampling;
        // Bands are expected left to right, then downwards. The 1000 x 40 case gives six: widths
        // 640 and 360 at y = 0, 16 and 32, the last row 8 lines high.
        std::vector<Band> want;
        for (int y = 0; y < c.height; y += c.mcuHeight)
            for (int x = 0; x < c.width; x += 640)
                want.push_back({x, y, std::min(640, c.width - x), std::min(c.mcuHeight, c.height - y), 1920});
        ASSERT_EQ(d.bands.size(), want.size()) << c.sampling;
        for (std::size_t i = 0; i < want.size(); ++i) {
            const Band &g = d.bands[i], &w = want[i];
            EXPECT_EQ(std::vector<int>({g.x, g.y, g.w, g.h, g.lineBytes}), std::vector<int>({w.x, w.y, w.w, w.h, w.lineBytes}))
                << c.sampling << " band " << i;
        }
        // The right total with no pixel seen twice means that each pixel arrived exactly once.
        EXPECT_EQ(d.pixelsDelivered, c.width * c.height);
        EXPECT_EQ(d.pixelsTwice, 0);
    }
}

TEST(JpegStream, DcOnlyBlocksFollowTheRoundingAndClamp)
{
    // (diff x q0 + 4) >> 3, an arithmetic shift, plus 128, clamped to a byte.
    struct Case {
        // For 20 x 16, (320 + 4) >> 3 is 40, giving 168. For -20 x 16, -316 >> 3 rounds down to
        // -40, giving 88. The differences 3 and 4, and -4 and -5, stand on either side of a
        // rounding step; 100 and -100 run into the clamp.
        int diff, q0, grey;
    } cases[] = {{100, 16, 255}, {20, 16, 168}, {-20, 16, 88}, {-100, 16, 0}, {3, 1, 128},
                 {4, 1, 129},    {-4, 1, 128},  {-5, 1, 127},  {0, 255, 128}};
    for (const auto& c : cases) {
        Decoded d = DecodeBytes(DcBlock(c.diff, c.q0), DECODE_PIXELS);
        ASSERT_EQ(d.result, 0) << c.diff;
        ASSERT_EQ(d.rgb.size(), 64u * 3);
        for (std::uint8_t v : d.rgb) ASSERT_EQ(v, c.grey) << "diff " << c.diff << " q0 " << c.q0;
    }
}

// The two pictures differ in size, so the reported width tells which one was read.
TEST(JpegStream, ThumbnailModesReadThePictureEmbeddedInApp8)
{
    Bytes main, thumb;
    ASSERT_TRUE(Cjpeg(TestPicture(64, 48, 3), 64, 48, false, "-sample 2x2", main));
    ASSERT_TRUE(Cjpeg(TestPicture(16, 12, 4), 16, 12, true, "", thumb));
    // Puts the segment directly after SOI and appends the main file from its third byte on, so
    // that SOI is not repeated.
    auto withApp8 = [&](const Bytes& payload) {
        Bytes b = kSoi;
        PutSegment(b, 0xE8, payload);
        b.insert(b.end(), main.begin() + 2, main.end());
        return b;
    };
    Bytes file = withApp8(thumb);

    EXPECT_EQ(DecodeBytes(file, DECODE_INFO).width, 64);
    Decoded info = DecodeBytes(file, DECODE_THUMB_INFO);
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 12);
    EXPECT_EQ(DecodeBytes(file, DECODE_THUMB_PIXELS).rgb, DecodeBytes(thumb, DECODE_PIXELS).rgb);
    // The embedded picture has markers of its own, which a normal decode must step over as part of
    // the segment.
    EXPECT_EQ(DecodeBytes(file, DECODE_PIXELS).rgb, DecodeBytes(main, DECODE_PIXELS).rgb);

    // Another kind of APP8 segment, or none: thumbnail modes read the main picture.
    for (const Bytes& other : {withApp8(Bytes{'A', 'L', 'B', 'U', 'M'}), main}) {
        EXPECT_EQ(DecodeBytes(other, DECODE_THUMB_INFO).width, 64);
        EXPECT_EQ(DecodeBytes(other, DECODE_THUMB_PIXELS).rgb, DecodeBytes(main, DECODE_PIXELS).rgb);
    }
}

// A restart interval of one MCU puts 8 markers between the 9 MCUs of this 48 x 40 picture, so the
// sequence runs through all of D0 to D7.
TEST(JpegStream, RestartMarkersAndALeadingD0)
{
    Bytes file;
    ASSERT_TRUE(Cjpeg(TestPicture(48, 40, 5), 48, 40, false, "-sample 2x2 -restart 1B", file));
    Decoded plain = DecodeBytes(file, DECODE_PIXELS);
    ASSERT_EQ(plain.result, 0);

    // The same scan opened by FF D0, every later marker one on.
    std::size_t sos = Find(file, {0xFF, 0xDA});
    // The length field starts two bytes after the marker and counts itself, so this is the first
    // byte of entropy-coded data: sos + 14 for a header of length 12.
    std::size_t data = sos + 2 + (file[sos + 2] << 8 | file[sos + 3]);
    Bytes shifted(file.begin(), file.begin() + static_cast<long>(data));
    shifted.push_back(0xFF);
    shifted.push_back(0xD0);
    for (std::size_t i = data; i < file.size(); ++i) {
        shifted.push_back(file[i]);
        // The mask keeps the upper five bits, which matches D0 to D7 and leaves stuffed zeros and
        // EOI as they are.
        if (file[i] == 0xFF && i + 1 < file.size() && (file[i + 1] & 0xF8) == 0xD0) {
            // The number wraps modulo 8: D0 becomes D1, and D7 becomes D0. The extra step of i
            // passes over the second marker byte, which has been written here already.
            shifted.push_back(static_cast<std::uint8_t>(0xD0 | ((file[i + 1] + 1) & 7)));
            ++i;
        }
    }
    Decoded lead = DecodeBytes(shifted, DECODE_PIXELS);
    EXPECT_EQ(lead.result, 0);
    EXPECT_EQ(lead.rgb, plain.rgb);

    // A missing marker ends the decode with 102; the bands before it are whole.
    std::size_t rst = Find(file, {0xFF, 0xD4}, data);
    ASSERT_NE(rst, kNotFound);
    Bytes missing = file;
    missing.erase(missing.begin() + static_cast<long>(rst), missing.begin() + static_cast<long>(rst) + 2);
    Decoded broken = DecodeBytes(missing, DECODE_PIXELS);
    EXPECT_EQ(broken.result, DEC_EARLY_END);
    EXPECT_LT(broken.bands.size(), plain.bands.size());
    EXPECT_EQ(broken.pixelsTwice, 0);
}

// With one byte per read, each marker and length field is split between reads; the larger pieces
// move the boundary to other places in the stream.
TEST(JpegStream, ReadsOfAnySizeGiveTheSamePicture)
{
    // Restart markers, stuffed bytes and segment ends fall across the reads.
    Bytes file;
    ASSERT_TRUE(Cjpeg(TestPicture(300, 50, 13), 300, 50, false, "-sample 2x2 -quality 97 -restart 1", file));
    Decoded whole = DecodeBytes(file, DECODE_PIXELS);
    ASSERT_EQ(whole.result, 0);
    for (std::size_t piece : {1, 2, 3, 7, 511, 4097}) {
        Decoded d = DecodeBytes(file, DECODE_PIXELS, nullptr, -1, piece);
        EXPECT_EQ(d.result, 0) << piece;
        EXPECT_EQ(d.rgb, whole.rgb) << piece;
    }
}

TEST(JpegStream, AScanHeaderOfLength17CarriesFiveBytesMore)
{
    Bytes file;
    ASSERT_TRUE(Cjpeg(TestPicture(24, 16, 12), 24, 16, false, "-sample 1x1", file));
    std::size_t sos = Find(file, {0xFF, 0xDA});
    ASSERT_NE(sos, kNotFound);
    // 12 is made up of 2 length bytes, 1 count, 3 x 2 component bytes and 3 closing bytes.
    ASSERT_EQ(file[sos + 2] << 8 | file[sos + 3], 12);  // three components
    Bytes longer(file.begin(), file.begin() + static_cast<long>(sos) + 2);
    // The new length 17 is followed by five filler bytes, which stand ahead of the component
    // count. The copy then resumes after the old length field, at sos + 4.
    longer.insert(longer.end(), {0x00, 17, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
    longer.insert(longer.end(), file.begin() + static_cast<long>(sos) + 4, file.end());
    Decoded want = DecodeBytes(file, DECODE_PIXELS);
    Decoded got = DecodeBytes(longer, DECODE_PIXELS);
    ASSERT_EQ(got.result, 0);
    EXPECT_EQ(got.rgb, want.rgb);
}

// Each case departs from a valid stream in one respect where it can, and must give its exact
// result code without delivering a band.
TEST(JpegStream, MalformedAndUnsupportedStreamsAreRefused)
{
    Bytes frame = FrameHeader(0xC0, 8, 8, 8, {0x11}, {0});
    Bytes tables = Cat({QuantTable(0, 1), FlatHuffTables(0)});
    Bytes scan = Cat({ScanHeader({0x00}), Bytes{0x00}, kEoi});
    // Wraps a frame header in valid tables and a valid scan, so that the frame is the only cause
    // of a refusal.
    auto grey = [&](const Bytes& f) { return Cat({kSoi, tables, f, scan}); };
    Bytes dqt4 = QuantTable(4, 1);
    // The high four bits of the table byte are 2, while only 0 (8-bit) and 1 (16-bit) are defined.
    Bytes dqtPrecision2 = QuantTable(0x20, 1);
    // One bit has room for two codes only, so the counts themselves contradict each other.
    Bytes overfull = HuffSegment(0, 0, {{0, 1, 2}});  // three codes of one bit
    Bytes tooManySymbols = kSoi;
    {
        Bytes p{0x00};
        // 255 codes of 8 bits and 2 of 9 bits fill the code space exactly, so the counts are
        // consistent and only their total of 257 exceeds the 256 possible symbols.
        p.insert(p.end(), {0, 0, 0, 0, 0, 0, 0, 255, 2, 0, 0, 0, 0, 0, 0, 0});
        p.insert(p.end(), 257, 0);
        PutSegment(tooManySymbols, 0xC4, p);
    }
    Bytes fiveDcTables = kSoi;
    for (int i = 0; i < 5; ++i) {
        // The table numbers run 0, 1, 2, 3, 0 and are all valid, so it is the fifth definition
        // that is refused, even though it repeats table 0.
        Bytes t = HuffSegment(0, i & 3, {{0}});
        fiveDcTables.insert(fiveDcTables.end(), t.begin(), t.end());
    }
    // The second component has the same 2x1 sampling as the first, where chroma is expected at
    // 1x1.
    Bytes colourFrame = FrameHeader(0xC0, 8, 16, 8, {0x21, 0x21, 0x11}, {0, 0, 0});
    struct Case {
        const char* name;
        Bytes bytes;
        // Faults that only show at the scan or in its data need DECODE_PIXELS, since an info call
        // asks for no more than the size.
        std::int16_t mode;
        std::int16_t result;
    } cases[] = {
        {"empty", {}, DECODE_INFO, DEC_EARLY_END},
        {"no SOI", Bytes{0x00, 0x11, 0x22, 0xFF, 0xD9}, DECODE_INFO, DEC_EARLY_END},
        {"byte where a marker belongs", Cat({kSoi, Bytes{0x00, 0xFF, 0xD9}}), DECODE_INFO, DEC_EARLY_END},
        {"unknown marker", Cat({kSoi, Bytes{0xFF, 0x01}}), DECODE_INFO, DEC_BAD_MARKER},
        {"fill byte before a marker", Cat({kSoi, Bytes{0xFF, 0xFF, 0xDB}}), DECODE_INFO, DEC_BAD_MARKER},
        {"DHP", Cat({kSoi, Bytes{0xFF, 0xDE, 0x00, 0x04}}), DECODE_INFO, DEC_EARLY_END},
        {"segment length 1", Cat({kSoi, Bytes{0xFF, 0xE1, 0x00, 0x01, 0xFF, 0xD9}}), DECODE_INFO, DEC_EARLY_END},
        {"EOI before a frame", Cat({kSoi, kEoi}), DECODE_INFO, DEC_EARLY_END},
        {"EOI before a scan", Cat({kSoi, tables, frame, kEoi}), DECODE_PIXELS, DEC_EARLY_END},
        {"extended 12-bit frame", grey(FrameHeader(0xC1, 12, 8, 8, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"frame length short of its components",
            Cat({kSoi, Bytes{0xFF, 0xC0, 0x00, 0x0A, 8, 0, 8, 0, 8, 1, 1, 0x11, 0}, tables, scan}), DECODE_INFO,
            DEC_EARLY_END},
        {"colour frame length short of its components",
            Cat({kSoi, Bytes{0xFF, 0xC1, 0x00, 0x0B, 8, 0, 8, 0, 8, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0}, tables,
                scan}),
            DECODE_INFO, DEC_EARLY_END},
        {"progressive frame", grey(FrameHeader(0xC2, 8, 8, 8, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"lossless frame", grey(FrameHeader(0xC3, 8, 8, 8, {0x11}, {0})), DECODE_PIXELS, DEC_UNSUPPORTED},
        {"arithmetic frame", grey(FrameHeader(0xC9, 8, 8, 8, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"12-bit samples", grey(FrameHeader(0xC0, 12, 8, 8, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"width 0", grey(FrameHeader(0xC0, 8, 0, 8, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"height 0 (DNL)", grey(FrameHeader(0xC0, 8, 8, 0, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"width 32768", grey(FrameHeader(0xC0, 8, 32768, 8, {0x11}, {0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"48010 x 16173", grey(FrameHeader(0xC0, 8, 48010, 16173, {0x11}, {0})), DECODE_PIXELS, DEC_UNSUPPORTED},
        {"two components", grey(FrameHeader(0xC0, 8, 8, 8, {0x11, 0x11}, {0, 0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"four components", grey(FrameHeader(0xC0, 8, 8, 8, {0x11, 0x11, 0x11, 0x11}, {0, 0, 0, 0})), DECODE_INFO,
            DEC_UNSUPPORTED},
        {"2x1 chroma of a 2x1 frame", grey(colourFrame), DECODE_INFO, DEC_UNSUPPORTED},
        {"1x2 luma", grey(FrameHeader(0xC0, 8, 8, 16, {0x12, 0x11, 0x11}, {0, 0, 0})), DECODE_INFO, DEC_UNSUPPORTED},
        {"frame quantiser 4", grey(FrameHeader(0xC0, 8, 8, 8, {0x11}, {4})), DECODE_INFO, DEC_UNSUPPORTED},
        {"quantiser table 4", Cat({kSoi, dqt4}), DECODE_INFO, DEC_UNSUPPORTED},
        {"quantiser precision 2", Cat({kSoi, dqtPrecision2}), DECODE_INFO, DEC_UNSUPPORTED},
        {"Huffman class 2", Cat({kSoi, HuffSegment(2, 0, {{0}})}), DECODE_INFO, DEC_UNSUPPORTED},
        {"Huffman table 4", Cat({kSoi, HuffSegment(0, 4, {{0}})}), DECODE_INFO, DEC_UNSUPPORTED},
        {"overfull code counts", Cat({kSoi, overfull}), DECODE_INFO, DEC_TOO_MANY_TABLES},
        {"over 256 symbols", tooManySymbols, DECODE_INFO, DEC_TOO_MANY_TABLES},
        {"five DC tables", fiveDcTables, DECODE_INFO, DEC_TOO_MANY_TABLES},
        {"scan before frame", Cat({kSoi, tables, scan}), DECODE_PIXELS, DEC_UNSUPPORTED},
        {"second frame of another size", Cat({kSoi, tables, frame, FrameHeader(0xC0, 8, 640, 64, {0x11}, {0}), scan}),
            DECODE_PIXELS, DEC_UNSUPPORTED},
        {"scan of one of three components",
            Cat({kSoi, tables, FrameHeader(0xC0, 8, 8, 8, {0x11, 0x11, 0x11}, {0, 0, 0}), scan}), DECODE_PIXELS,
            DEC_UNSUPPORTED},
        {"scan with an undefined Huffman table", Cat({kSoi, tables, frame, ScanHeader({0x11}), Bytes{0}, kEoi}),
            DECODE_PIXELS, DEC_UNSUPPORTED},
        {"frame with an undefined quantiser", Cat({kSoi, FlatHuffTables(0), frame, scan}), DECODE_PIXELS,
            DEC_UNSUPPORTED},
        {"no entropy data", Cat({kSoi, tables, frame, ScanHeader({0x00})}), DECODE_PIXELS, DEC_EARLY_END},
        {"bad Huffman code", Cat({kSoi, tables, frame, ScanHeader({0x00}), Bytes{0xC0}, kEoi}), DECODE_PIXELS,
            DEC_EARLY_END},
        {"a marker inside the data",
            Cat({kSoi, tables, FrameHeader(0xC0, 8, 64, 64, {0x11}, {0}), ScanHeader({0x00}),
                Bytes{0x00, 0xFF, 0xD0, 0x00}, kEoi}),
            DECODE_PIXELS, DEC_EARLY_END},
    };
    for (const auto& c : cases) {
        Decoded d = DecodeBytes(c.bytes, c.mode);
        EXPECT_EQ(d.result, c.result) << c.name;
        // This also holds where decoding has begun: in the case of a marker inside the data, the
        // byte before it covers four blocks, half of the first row of eight.
        EXPECT_TRUE(d.bands.empty()) << c.name;
    }
}

// The picture has two MCU rows and so two bands; no shortened file may deliver both.
TEST(JpegStream, EveryTruncationEndsWith102)
{
    Bytes file;
    ASSERT_TRUE(Cjpeg(TestPicture(48, 32, 9), 48, 32, false, "-sample 2x2 -quality 90", file));
    Decoded whole = DecodeBytes(file, DECODE_PIXELS);
    ASSERT_EQ(whole.result, 0);
    // The last two bytes are EOI. The longest part tried therefore lacks the final byte of
    // entropy-coded data, and the shortest is empty.
    std::size_t eoi = file.size() - 2;
    for (std::size_t cut = 0; cut < eoi; ++cut) {
        Bytes part(file.begin(), file.begin() + static_cast<long>(cut));
        Decoded d = DecodeBytes(part, DECODE_PIXELS);
        ASSERT_EQ(d.result, DEC_EARLY_END) << "cut at " << cut;
        EXPECT_LT(d.bands.size(), whole.bands.size());
        EXPECT_EQ(d.pixelsTwice, 0);
    }
}

TEST(JpegStream, AHugeDeclaredPictureWithLittleDataEndsAtOnce)
{
    // 32767 x 32767 pixels declared, 40 bytes of data that soon run out.
    Bytes file = Cat({kSoi, QuantTable(0, 1), FrameHeader(0xC0, 8, 32767, 32767, {0x11}, {0}), FlatHuffTables(0),
                      ScanHeader({0x00}), Bytes(40, 0x00), kEoi});
    // The size is beyond the assembly limit, so only the band list is filled. 40 bytes are 320
    // bits, or 160 blocks of two bits, and a band of 640 x 8 pixels takes 80 blocks.
    Decoded d = DecodeBytes(file, DECODE_PIXELS);
    EXPECT_EQ(d.result, DEC_EARLY_END);
    // The 160 blocks the data holds fill two bands; then the decode stops
    // instead of running on through a billion pixels of fill bits.
    EXPECT_LE(d.bands.size(), 2u);
}

TEST(JpegStream, RunsPastTheLastCoefficientEndTheBlock)
{
    // AC table: "0" is the 16-zero run, "10" end of block. Four runs take k
    // to 64; the block must end there and the next one decode normally.
    BitWriter w;
    for (int block = 0; block < 2; ++block) {
        w.put(0, 1);  // DC category 0
        // The runs cover 64 positions, one more than the 63 AC coefficients, and no end-of-block
        // code is written. A decoder that waited for one would take the next block's bits for it
        // and lose its place.
        w.put(0, 4);  // four 16-zero runs
    }
    Bytes file = Cat({kSoi, QuantTable(0, 1), FrameHeader(0xC0, 8, 16, 8, {0x11}, {0}), HuffSegment(0, 0, {{0}}),
                      HuffSegment(1, 0, {{0xF0}, {0x00}}), ScanHeader({0x00}), w.bytes(), kEoi});
    Decoded d = DecodeBytes(file, DECODE_PIXELS);
    EXPECT_EQ(d.result, 0);
    // Both DC differences are 0 and no coefficient is set, so the two blocks come out at the
    // middle grey.
    EXPECT_EQ(d.rgb, std::vector<std::uint8_t>(16 * 8 * 3, 128));
}

// The picture gives six bands, two in each of three rows, so even a stop after five comes before
// the end. An exact band count shows that the put procedure is not called again after returning
// 100.
TEST(JpegStream, APutResultStopsTheDecodeAndIsReturned)
{
    Bytes file;
    ASSERT_TRUE(Cjpeg(TestPicture(700, 40, 2), 700, 40, false, "-sample 2x2", file));
    for (int stop : {1, 2, 5}) {
        Decoded d = DecodeBytes(file, DECODE_PIXELS, nullptr, stop);
        EXPECT_EQ(d.result, 100);
        EXPECT_EQ(static_cast<int>(d.bands.size()), stop);
    }
}

TEST(JpegStream, ExtendedSequentialFramesDecodeAsBaseline)
{
    // The same stream under SOF1, with its quantiser also stored as 16-bit
    // values, gives the same bands.
    Bytes base = DcBlock(5, 16);
    Decoded want = DecodeBytes(base, DECODE_PIXELS);
    ASSERT_EQ(want.result, 0);
    Bytes extended = base;
    std::size_t frame = Find(extended, {0xFF, 0xC0});
    ASSERT_NE(frame, kNotFound);
    // Only the frame marker changes from SOF0 to SOF1; the header's contents are the same for
    // both.
    extended[frame + 1] = 0xC1;
    Decoded info = DecodeBytes(extended, DECODE_INFO);
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.height, 8);
    Decoded got = DecodeBytes(extended, DECODE_PIXELS);
    ASSERT_EQ(got.result, 0);
    EXPECT_EQ(got.rgb, want.rgb);

    std::size_t dqt = Find(extended, {0xFF, 0xDB});
    ASSERT_NE(dqt, kNotFound);
    // The length is 2 for itself, 1 for the table byte and 128 for 64 two-byte values. The table
    // byte 0x10 means 16-bit precision, table 0.
    Bytes wide{0xFF, 0xDB, 0x00, 2 + 1 + 128, 0x10};
    for (int k = 0; k < 64; ++k) wide.insert(wide.end(), {0x00, 16});
    Bytes sixteen(extended.begin(), extended.begin() + static_cast<long>(dqt));
    sixteen.insert(sixteen.end(), wide.begin(), wide.end());
    // Leaves out the old segment: 2 marker bytes, 2 length bytes and 65 bytes of table, 69 in all.
    sixteen.insert(sixteen.end(), extended.begin() + static_cast<long>(dqt + 2 + 2 + 65), extended.end());
    Decoded wideGot = DecodeBytes(sixteen, DECODE_PIXELS);
    ASSERT_EQ(wideGot.result, 0);
    EXPECT_EQ(wideGot.rgb, want.rgb);
}

// The file stores R,G,B components directly, so applying the YCbCr conversion would put the
// colours far outside the tolerance.
TEST(JpegStream, RgbComponentsNeedNoColourStep)
{
    Bytes file;
    ASSERT_TRUE(Cjpeg(TestPicture(40, 24, 8), 40, 24, false, "-rgb -quality 95", file));
    std::string path = TempDir() + "/rgb.jpg";
    ASSERT_TRUE(WriteFileBytes(path, file));
    int w, h;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(RunDjpeg(path, w, h, want));
    Decoded d = DecodeBytes(file, DECODE_PIXELS);
    ASSERT_EQ(d.result, 0);
    // A picture with another number of bytes than djpeg's gives a maximum of 256 and fails the
    // check below, so the sizes need no test of their own.
    Difference diff = Compare(d.rgb, want);
    // The tolerance of the shared suite's pictures (see the oracle test).
    EXPECT_LE(diff.maximum, 24);
    EXPECT_LE(diff.mean, 3.0);
}
