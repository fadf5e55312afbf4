// The JPEG encoding core: file layout, quantiser tables, the order of the
// host calls, the entropy coder's rules, and decodes by djpeg.
#include <gtest/gtest.h>

#include <random>

#include "encoder_test_support.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"
#include "viewer/encoders/jpegenc/jpeg_entropy.h"
#include "viewer/encoders/jpegenc/jpeg_fdct.h"

using namespace ts::jpegenc;
using enctest::Picture;

namespace {

// Checks with EXPECT because a function that returns a value cannot use ASSERT, so after a failed
// encode the caller gets whatever was written. The host's call log stays readable until the next
// Offer.
std::vector<BYTE> EncodePicture(const Picture& p, int mode, int scale, enctest::Beyond beyond = enctest::Beyond::Untouched,
                                const QuantBases& bases = {})
{
    enctest::Offer(p, beyond);
    std::vector<BYTE> out;
    EXPECT_EQ(Encode(ts::enc::MemorySink(out), enctest::HostGet, p.width, p.height, mode, scale, bases), 0);
    return out;
}

struct Segment {
    int marker;
    std::size_t offset;  // of the segment's length field
    // Counts its own two bytes but not the marker before it.
    int length;
};

// The marker segments up to SOS.
std::vector<Segment> Segments(const std::vector<BYTE>& f)
{
    std::vector<Segment> out;
    // Skips the two bytes of SOI, which has no length field.
    std::size_t i = 2;
    // Needs marker and length, four bytes, to be inside the file before they are read.
    while (i + 4 <= f.size() && f[i] == 0xFF) {
        const int marker = f[i + 1];
        const int length = f[i + 2] << 8 | f[i + 3];
        out.push_back({marker, i + 2, length});
        // SOS is recorded, but what follows its header is entropy-coded data, where walking by
        // lengths would go astray.
        if (marker == 0xDA)
            break;
        // Two marker bytes plus the length: APP0 at 2 with length 16 leads to the next marker at
        // 20.
        i += 2 + length;
    }
    return out;
}

// djpeg's strict decode (any warning is an exit status of 2).
bool DecodeWithDjpeg(const std::vector<BYTE>& jpeg, Picture& out)
{
    // A fresh directory for each call, so a leftover out.pnm can never pass for this decode's
    // output.
    const tstest::TempDir temp("tessera_enc");
    const std::filesystem::path dir = temp.path();
    enctest::WriteFile(dir / "in.jpg", jpeg);
    if (enctest::Run("djpeg -pnm -outfile '" + (dir / "out.pnm").string() + "' '" + (dir / "in.jpg").string() +
                     "'") != 0)
        return false;
    return enctest::ReadPnm(dir / "out.pnm", out);
}

} // namespace

TEST(JpegCore, HeadersPerMode)
{
    struct Case {
        int mode;
        int sofLength, components, lumaSampling, dhtLength, sosLength;
    };
    // SOF takes 8 bytes plus 3 for each component, and SOS takes 6 plus 2. A DC and AC table pair
    // takes 29 + 179 = 208 bytes, so DHT is 210 with one pair and 418 with two. The sampling byte
    // holds the horizontal factor in its high half and the vertical in its low half: 0x21 halves
    // chroma across only, 0x22 both ways.
    const Case cases[] = {
        {0, 11, 1, 0x11, 210, 8},
        {1, 17, 3, 0x11, 418, 12},
        {2, 17, 3, 0x21, 418, 12},
        {3, 17, 3, 0x22, 418, 12},
    };
    const Picture p = enctest::Gradient(40, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::vector<BYTE> f = EncodePicture(p, c.mode, 10);
        // SOI, then APP0 of length 16: the JFIF name with its zero, version 1.0, no density unit,
        // density 1 by 1 and no thumbnail.
        const std::vector<BYTE> app0 = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0,
                                        1,    0,    0,    0,    1, 0,  1,   0,   0};
        ASSERT_GE(f.size(), 20u);
        EXPECT_EQ(std::vector<BYTE>(f.begin(), f.begin() + 20), app0);
        const std::vector<Segment> s = Segments(f);
        // APP0, DQT, DRI, SOF0, DHT and SOS, in this order. The checks below index the list by
        // position.
        ASSERT_EQ(s.size(), 6u);
        EXPECT_EQ(s[0].marker, 0xE0);
        EXPECT_EQ(s[1].marker, 0xDB);
        // Two length bytes and two tables of 65, an id byte and 64 values each. Both tables are
        // present even in the grey mode.
        EXPECT_EQ(s[1].length, 132);
        EXPECT_EQ(f[s[1].offset + 2], 0x00);
        EXPECT_EQ(f[s[1].offset + 2 + 65], 0x01);
        EXPECT_EQ(s[2].marker, 0xDD);
        // A restart interval of 0, so the data has no restart markers.
        EXPECT_EQ(std::vector<BYTE>(f.begin() + s[2].offset, f.begin() + s[2].offset + 4),
                  (std::vector<BYTE>{0, 4, 0, 0}));
        EXPECT_EQ(s[3].marker, 0xC0);
        EXPECT_EQ(s[3].length, c.sofLength);
        const std::size_t sof = s[3].offset;
        EXPECT_EQ(f[sof + 2], 8);
        // SOF stores the height before the width, both high byte first.
        EXPECT_EQ(f[sof + 3] << 8 | f[sof + 4], 24);
        EXPECT_EQ(f[sof + 5] << 8 | f[sof + 6], 40);
        EXPECT_EQ(f[sof + 7], c.components);
        // Component 1 with its sampling byte and quantiser table 0.
        EXPECT_EQ(std::vector<BYTE>(f.begin() + sof + 8, f.begin() + sof + 11),
                  (std::vector<BYTE>{1, static_cast<BYTE>(c.lumaSampling), 0}));
        if (c.components == 3) {
            // Components 2 and 3 are never sampled more than 1x1 and share quantiser table 1.
            EXPECT_EQ(std::vector<BYTE>(f.begin() + sof + 11, f.begin() + sof + 17),
                      (std::vector<BYTE>{2, 0x11, 1, 3, 0x11, 1}));
        }
        EXPECT_EQ(s[4].marker, 0xC4);
        EXPECT_EQ(s[4].length, c.dhtLength);
        EXPECT_EQ(s[5].marker, 0xDA);
        EXPECT_EQ(s[5].length, c.sosLength);
        const std::vector<BYTE> sos(f.begin() + s[5].offset + 2, f.begin() + s[5].offset + s[5].length);
        // The component count, then an id and a table byte for each: 0x00 selects DC and AC table
        // 0, 0x11 selects table 1 for both. The end, 0, 63, 0, is the full coefficient range of a
        // sequential scan.
        const std::vector<BYTE> wantSos = c.components == 1
                                              ? std::vector<BYTE>{1, 1, 0x00, 0, 63, 0}
                                              : std::vector<BYTE>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
        EXPECT_EQ(sos, wantSos);
        // The file must end in EOI with nothing after it.
        EXPECT_EQ(f[f.size() - 2], 0xFF);
        EXPECT_EQ(f[f.size() - 1], 0xD9);
    }
}

TEST(JpegCore, QuantiserTablesScaleAndClamp)
{
    // Scale 10 keeps the example tables; scale 3 gives (3 * base + 5) / 10.
    EXPECT_EQ(ScaleTable(kLuminanceBase, 10), kLuminanceBase);
    EXPECT_EQ(ScaleTable(kChrominanceBase, 10), kChrominanceBase);
    const QuantBase low = ScaleTable(kLuminanceBase, 3);
    // The base values are pinned so that the results can be followed: (3 * 16 + 5) / 10 = 5 and (3
    // * 99 + 5) / 10 = 30.
    EXPECT_EQ(kLuminanceBase[0], 16);
    EXPECT_EQ(low[0], 5);
    EXPECT_EQ(kLuminanceBase[63], 99);
    EXPECT_EQ(low[63], 30);
    // Large values stop at 255; a tiny base never gives 0.
    EXPECT_EQ(ScaleTable(kLuminanceBase, 28)[58], 255);  // 121 * 28
    QuantBase ones;
    ones.fill(1);
    // (3 * 1 + 5) / 10 is 0 in integer division and has to be raised to 1, since the entry is a
    // divisor.
    EXPECT_EQ(ScaleTable(ones, 3)[0], 1);

    // The tables go into the file as they are, luminance first.
    const std::vector<BYTE> f = EncodePicture(enctest::Gradient(8, 8), 1, 3);
    // Segment 1 is DQT. Its values start 3 bytes on, after the length and the id byte, and the
    // second table follows 65 bytes later.
    const std::size_t dqt = Segments(f)[1].offset;
    EXPECT_TRUE(std::equal(low.begin(), low.end(), f.begin() + dqt + 3));
    const QuantBase lowChroma = ScaleTable(kChrominanceBase, 3);
    EXPECT_TRUE(std::equal(lowChroma.begin(), lowChroma.end(), f.begin() + dqt + 3 + 65));
}

TEST(JpegCore, BaseOfOnesEncodesAndDecodes)
{
    // At scale 3 every divisor becomes 1, so the quantiser drops almost nothing and the
    // coefficients are as large as they get. Mode 1 keeps chroma at full size, so even noise can
    // pass 40 dB.
    QuantBases ones;
    ones.luminance.fill(1);
    ones.chrominance.fill(1);
    const Picture p = enctest::Noise(24, 16);
    // Encoded before the tool check, so a refusal shows up even where djpeg is missing.
    const std::vector<BYTE> f = EncodePicture(p, 1, 3, enctest::Beyond::Untouched, ones);
    if (!enctest::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    Picture back;
    ASSERT_TRUE(DecodeWithDjpeg(f, back));
    EXPECT_GT(enctest::Psnr(p, back), 40);
}

TEST(JpegCore, HostCallsCoverThePictureInMcuRows)
{
    struct Case {
        int width, height, mode;
        std::vector<enctest::GetCall> calls;
    };
    // A call's width is cut at the right edge, but its height is always a full MCU row: 8 lines in
    // modes 0 to 2 and 16 in mode 3. The 32x17 picture therefore asks for 16 lines at y = 16
    // although one remains. Pieces are at most 16 pixels wide even where an MCU is 8 wide, and
    // lineBytes stays at 16 * 3 = 48 for narrower ones.
    const Case cases[] = {
        {1, 1, 3, {{0, 0, 1, 16, 48}}},
        {17, 1, 1, {{0, 0, 16, 8, 48}, {16, 0, 1, 8, 48}}},
        {17, 9, 2, {{0, 0, 16, 8, 48}, {16, 0, 1, 8, 48}, {0, 8, 16, 8, 48}, {16, 8, 1, 8, 48}}},
        {32, 17, 3, {{0, 0, 16, 16, 48}, {16, 0, 16, 16, 48}, {0, 16, 16, 16, 48}, {16, 16, 16, 16, 48}}},
        {5, 3, 0, {{0, 0, 5, 8, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        const Picture p = enctest::Gradient(c.width, c.height);
        EncodePicture(p, c.mode, 7);
        // Works because EncodePicture leaves the log of its own Offer in place.
        EXPECT_EQ(enctest::CurrentHost().calls, c.calls);
    }
}

TEST(JpegCore, DecodesWithDjpegInEveryModeAndOddSize)
{
    if (!enctest::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    struct Size {
        int w, h;
    };
    // A picture smaller than one MCU, sizes one past a block edge, a mixed one, and 16x16, which
    // needs no filling in any mode.
    const Size sizes[] = {{1, 1}, {17, 9}, {33, 17}, {100, 75}, {16, 16}};
    for (int mode = 0; mode <= 3; ++mode)
        for (const Size s : sizes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " mode " << mode);
            Picture p = enctest::Gradient(s.w, s.h);
            if (mode == 0)  // a grey file is compared with the grey picture
                for (std::size_t i = 0; i < p.bgr.size(); i += 3)
                    p.bgr[i] = p.bgr[i + 2] = p.bgr[i + 1];
            // The decoded size must be the picture's own, not the size rounded up to whole MCUs.
            Picture back;
            ASSERT_TRUE(DecodeWithDjpeg(EncodePicture(p, mode, 5), back));
            ASSERT_EQ(back.width, s.w);
            ASSERT_EQ(back.height, s.h);
            // Point-sampled chroma costs most on small, busy 2x2 pictures.
            const double minimum[4] = {34, 28, 28, 25};
            EXPECT_GT(enctest::Psnr(p, back), minimum[mode]);
        }
}

TEST(JpegCore, NoiseSurvivesStuffingAtEveryLevel)
{
    // Random pixels make long codes and many 0xFF bytes; djpeg's strict
    // decode fails on any stuffing or code error.
    if (!enctest::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    const Picture p = enctest::Noise(48, 40, 7);
    for (const QualityLevel level : kLevels) {
        SCOPED_TRACE(level.scale);
        const std::vector<BYTE> f = EncodePicture(p, level.mode, level.scale);
        Picture back;
        ASSERT_TRUE(DecodeWithDjpeg(f, back));
        EXPECT_EQ(back.width, 48);
        // Every 0xFF inside the entropy-coded data is followed by 0x00.
        const std::vector<Segment> s = Segments(f);
        // The segment's offset is that of its length field, so adding the length gives the first
        // entropy-coded byte. The loop stops before the last two bytes, because the 0xFF of EOI is
        // a real marker.
        for (std::size_t i = s.back().offset + s.back().length; i + 2 < f.size(); ++i)
            if (f[i] == 0xFF) {
                ASSERT_EQ(f[i + 1], 0x00) << "at " << i;
            }
    }
}

TEST(JpegCore, FileDoesNotDependOnPixelsBeyondTheEdges)
{
    // 21 and 13 are not multiples of 8, so every mode has partly filled blocks on the right and at
    // the bottom. The encoder has to fill these from pixels inside the picture; using the host's
    // bytes there would make the two files differ.
    const Picture p = enctest::Gradient(21, 13);
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_EQ(EncodePicture(p, mode, 7, enctest::Beyond::Untouched),
                  EncodePicture(p, mode, 7, enctest::Beyond::Garbage));
}

TEST(JpegCore, RefusesWhatItCannotWrite)
{
    struct Case {
        int width, height, mode, scale;
    };
    // Zero and negative sizes, a mode on each side of 0 to 3, and scale 0.
    const Case cases[] = {{0, 5, 1, 7}, {5, 0, 1, 7}, {-3, 5, 1, 7}, {5, 5, 4, 7}, {5, 5, -1, 7}, {5, 5, 1, 0}};
    const Picture p = enctest::Gradient(5, 5);
    for (const Case& c : cases) {
        enctest::Offer(p);
        std::vector<BYTE> out;
        EXPECT_EQ(Encode(ts::enc::MemorySink(out), enctest::HostGet, c.width, c.height, c.mode, c.scale, {}),
                  ts::enc::kEncodeRefused);
        // A refusal comes before any effect: no header bytes reach the sink and the host is not
        // asked for pixels.
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(enctest::CurrentHost().calls.empty());
    }
}

TEST(JpegCore, HostAndSinkResultsStopTheEncode)
{
    const Picture p = enctest::Noise(64, 64);
    enctest::Offer(p);
    enctest::CurrentHost().failOnCall = 2;
    enctest::CurrentHost().failWith = 42;
    std::vector<BYTE> out;
    EXPECT_EQ(Encode(ts::enc::MemorySink(out), enctest::HostGet, 64, 64, 3, 7, {}), 42);
    // Calls 0, 1 and 2 were made, and none after the failing one.
    EXPECT_EQ(enctest::CurrentHost().calls.size(), 3u);

    // The sink sees pieces of 512 bytes or more (the last one excepted) and
    // its first non-zero result ends the encode.
    struct Pieces {
        std::vector<std::size_t> sizes;
        // Out of reach in the first run, which has to finish with 0.
        std::size_t stopAt = 1000;
    } pieces;
    // Captures nothing, so that it converts to the plain function pointer the sink takes. Its
    // state arrives through context.
    const auto countPiece = [](void* context, const BYTE*, std::size_t count) -> std::int16_t {
        auto& seen = *static_cast<Pieces*>(context);
        seen.sizes.push_back(count);
        return seen.sizes.size() >= seen.stopAt ? 107 : 0;
    };
    const ts::enc::ByteSink counting{countPiece, &pieces};
    enctest::Offer(p);
    ASSERT_EQ(Encode(counting, enctest::HostGet, 64, 64, 3, 7, {}), 0);
    ASSERT_GE(pieces.sizes.size(), 3u);
    EXPECT_EQ(pieces.sizes[0], 512u);  // the header is checked byte by byte
    for (std::size_t i = 0; i + 1 < pieces.sizes.size(); ++i)
        EXPECT_GE(pieces.sizes[i], 512u);
    pieces.sizes.clear();
    // The second piece now returns 107. Seeing exactly two pieces afterwards shows that neither
    // more data nor the end of the file is sent once the sink has refused.
    pieces.stopAt = 2;
    enctest::Offer(p);
    EXPECT_EQ(Encode(counting, enctest::HostGet, 64, 64, 3, 7, {}), 107);
    EXPECT_EQ(pieces.sizes.size(), 2u);
}

TEST(JpegCore, RepeatedEncodesAreIdentical)
{
    const Picture p = enctest::Gradient(50, 30);
    // A DC predictor or pending bits kept from the first encode would change the second file.
    EXPECT_EQ(EncodePicture(p, 3, 13), EncodePicture(p, 3, 13));
}

TEST(JpegEntropy, ExampleTablesGiveTheKnownCodes)
{
    const HuffmanCodes dc = BuildHuffmanCodes(kLuminanceDc);
    const HuffmanCodes ac = BuildHuffmanCodes(kLuminanceAc);
    struct Code {
        const HuffmanCodes* table;
        int symbol;
        unsigned code;
        int size;
    };
    // A DC symbol is the bit size of the difference. An AC symbol has the zero run in its high
    // half and the size in its low half: 0x00 is the end of block, 0xF0 stands for 16 zeros, and
    // 0xFA is run 15 with size 10. Codes are held right-aligned in size bits.
    const Code codes[] = {
        {&dc, 0, 0b00, 2},      {&dc, 1, 0b010, 3},     {&dc, 11, 0b111111110, 9},
        {&ac, 0x00, 0b1010, 4}, {&ac, 0x01, 0b00, 2},   {&ac, 0x03, 0b100, 3},
        {&ac, 0xF0, 0b11111111001, 11},                 {&ac, 0xFA, 0xFFFE, 16},
    };
    for (const Code& c : codes) {
        EXPECT_EQ(c.table->code[c.symbol], c.code) << c.symbol;
        EXPECT_EQ(c.table->size[c.symbol], c.size) << c.symbol;
    }
}

TEST(JpegEntropy, EndOfBlockOnlyAfterTrailingZeros)
{
    const HuffmanCodes dc = BuildHuffmanCodes(kLuminanceDc);
    const HuffmanCodes ac = BuildHuffmanCodes(kLuminanceAc);
    auto code = [&](const std::int16_t (&zz)[64]) {
        BYTE buffer[64] = {};
        BitWriter bits(buffer);
        // Starts at 0 for each block, so the DC difference coded is the DC value itself.
        int predictor = 0;
        EncodeZigZagBlock(bits, zz, predictor, dc, ac);
        bits.Finish();
        // Takes the bytes up to the writer's position, which is final only after Finish.
        return std::vector<BYTE>(buffer, bits.out());
    };
    // DC 0 and nothing else: "00" then EOB "1010", padded with 0-bits.
    std::int16_t flat[64] = {};
    // 00 and 1010 with two padding bits make 0010 1000.
    EXPECT_EQ(code(flat), (std::vector<BYTE>{0x28}));
    // A last coefficient of 1: "00", three ZRLs (48 zeros), run 14 size 1,
    // the bit "1", and no EOB.
    std::int16_t last[64] = {};
    last[63] = 1;
    // 62 zeros precede the last coefficient. Three ZRLs cover 48 and leave a run of 14, so the
    // symbol is 0xE1.
    const unsigned e1 = ac.code[0xE1];
    const int e1Size = ac.size[0xE1];
    std::uint64_t expected = 0;
    int n = 0;
    auto put = [&](std::uint64_t v, int size) {
        expected = expected << size | v;
        n += size;
    };
    put(0b00, 2);
    for (int i = 0; i < 3; ++i)
        put(0b11111111001, 11);
    put(e1, e1Size);
    put(1, 1);
    std::vector<BYTE> want;
    // The outer % 8 keeps a bit count that is already a multiple of 8 from gaining a whole padding
    // byte.
    expected <<= (8 - n % 8) % 8;
    n += (8 - n % 8) % 8;
    // Cuts the bits into bytes from the top and stuffs a 0 after 0xFF, as the writer under test
    // must.
    for (int i = n - 8; i >= 0; i -= 8) {
        want.push_back(static_cast<BYTE>(expected >> i));
        if (want.back() == 0xFF)
            want.push_back(0);
    }
    EXPECT_EQ(code(last), want);
    // The same coefficient one place earlier is followed by an EOB.
    std::int16_t early[64] = {};
    // 61 zeros now precede it, 48 + 13, so the run symbol is 0xD1 and position 63 is left for the
    // EOB to cover.
    early[62] = 1;
    const std::vector<BYTE> withEob = code(early);
    EXPECT_EQ(withEob.size(), want.size());  // 4 more bits, the same byte count here
    EXPECT_NE(withEob, want);
}

TEST(JpegEntropy, StuffsFullBytesAndPadsWithZeros)
{
    BYTE buffer[16] = {};
    BitWriter bits(buffer);
    bits.Put(0xFF, 8);
    bits.Put(0x7, 3);
    bits.Finish();
    // The full 0xFF byte gets its 0x00, and the three 1-bits padded with zeros give 0xE0.
    EXPECT_EQ(std::vector<BYTE>(buffer, bits.out()), (std::vector<BYTE>{0xFF, 0x00, 0xE0}));
    // Starts again at the front of the same buffer; out() bounds what is compared, so old bytes do
    // not matter.
    BitWriter words(buffer);
    // A 0xFF in the middle of one long Put is stuffed too, and after a whole number of bytes
    // Finish adds no padding.
    words.Put(0x12FF34, 24);
    words.Put(0xFF, 8);
    words.Finish();
    EXPECT_EQ(std::vector<BYTE>(buffer, words.out()), (std::vector<BYTE>{0x12, 0xFF, 0x00, 0x34, 0xFF, 0x00}));
}

namespace {
// The transform exactly as defined: 4096-entry tables of a * K / 65536
// rounded by the first discarded bit, rows then columns, each pass writing
// its output transposed.
void TableDct(const int (&samples)[8][8], int (&out)[8][8])
{
    static const auto tables = [] {
        std::vector<std::vector<int>> t;
        // The order of these factors must match the enum below, which indexes the tables. There is
        // no c4, because outputs 0 and 4 are made with shifts alone.
        for (int k : {22725, 21407, 19266, 12873, 8867, 4520}) {
            std::vector<int> v(4096);
            // Adding 0.5 before floor rounds negative products the same way: with 22725, a = 2
            // gives 1 and a = -2 gives -1. The range is enough for samples from -256 to 254, since
            // the arguments in the second pass stay within 2040 of zero.
            for (int a = -2048; a < 2048; ++a)
                v[a + 2048] = static_cast<int>(std::floor(a * static_cast<double>(k) / 65536 + 0.5));
            t.push_back(v);
        }
        return t;
    }();
    auto C = [&](int table, int a) { return tables[table][a + 2048]; };
    enum { c1, c2, c3, c5, c6, c7 };
    auto pass = [&](const int (&in)[8][8], int (&res)[8][8]) {
        for (int line = 0; line < 8; ++line) {
            const int* s = in[line];
            const int e0 = s[0] + s[7], e1 = s[1] + s[6], e2 = s[2] + s[5], e3 = s[3] + s[4];
            const int d0 = s[0] - s[7], d1 = s[1] - s[6], d2 = s[2] - s[5], d3 = s[3] - s[4];
            int o[8];
            // Divides by 4 with rounding in two shifts: a sum of 6 gives 2 and a sum of 5 gives 1.
            o[0] = (((e0 + e1 + e2 + e3) >> 1) + 1) >> 1;
            o[4] = (((e0 + e3 - e1 - e2) >> 1) + 1) >> 1;
            // Each product is rounded before the addition. Adding first and rounding once could
            // differ by one, and the test below demands equality.
            o[2] = C(c2, e0 - e3) + C(c6, e1 - e2);
            o[6] = C(c6, e0 - e3) - C(c2, e1 - e2);
            o[1] = C(c1, d0) + C(c3, d1) + C(c5, d2) + C(c7, d3);
            o[3] = C(c3, d0) - C(c7, d1) - C(c1, d2) - C(c5, d3);
            o[5] = C(c5, d0) - C(c1, d1) + C(c7, d2) + C(c3, d3);
            o[7] = C(c7, d0) - C(c5, d1) + C(c3, d2) - C(c1, d3);
            for (int k = 0; k < 8; ++k)
                res[k][line] = o[k];
        }
    };
    int mid[8][8];
    pass(samples, mid);
    pass(mid, out);
}
} // namespace

TEST(JpegFdct, EqualsTheTableTransform)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> sample(-256, 254);
    for (int trial = 0; trial < 2000; ++trial) {
        int rows[8][8];
        Block16 samples;
        // Patterns 1 and 2 are a checkerboard and a vertical edge made of the two extreme values;
        // 0 and 3 keep the random samples.
        const int pattern = trial % 4;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Drawn even when a pattern replaces it, so the random sequence does not depend on
                // the patterns.
                int v = sample(rng);
                if (pattern == 1)
                    v = ((x + y) & 1) ? 254 : -256;  // the extremes
                else if (pattern == 2)
                    v = (x < 4) ? 254 : -256;
                rows[y][x] = v;
                samples[y][x] = static_cast<std::int16_t>(v);
            }
        int want[8][8];
        TableDct(rows, want);
        Block16 got;
        ForwardDct(samples, got);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u)
                ASSERT_EQ(got[v][u], want[v][u]) << "trial " << trial << " at " << v << "," << u;
    }
}

// The two-block transform gives each block exactly what the one-block
// transform gives it, whatever lies in the other block.
TEST(JpegFdct, PairEqualsTwoSingleTransforms)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> sample(-256, 254);
    for (int trial = 0; trial < 500; ++trial) {
        // The second block covers columns 11 to 18, an offset that is not a multiple of 8. The
        // columns around the blocks hold random data that must not leak into either result.
        std::int16_t plane[8][24];  // two blocks 11 samples apart in lines of 24
        for (auto& line : plane)
            for (auto& v : line) {
                const int s = sample(rng);
                // The lowest bit of the random value picks which extreme is used.
                v = static_cast<std::int16_t>(trial % 3 == 1 ? ((s & 1) ? 254 : -256) : s);  // extremes in a third
            }
        Block16 first, second;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                first[y][x] = plane[y][x];
                second[y][x] = plane[y][11 + x];
            }
        Block16 want1, want2, got1, got2;
        ForwardDct(first, want1);
        ForwardDct(second, want2);
        // The line distance is given in samples, not bytes.
        ForwardDctPair(&plane[0][0], &plane[0][11], 24, got1, got2);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                ASSERT_EQ(got1[v][u], want1[v][u]) << "trial " << trial << " at " << v << "," << u;
                ASSERT_EQ(got2[v][u], want2[v][u]) << "trial " << trial << " at " << v << "," << u;
            }
    }
}

TEST(JpegCore, SharedPhotoAtEveryLevel)
{
    const Picture photo = enctest::SharedPhoto("Landscape_1.jpg");
    if (photo.width == 0)
        GTEST_SKIP() << "shared photos or djpeg missing";
    // Bounds a little under what the levels give on this photograph.
    const double minimum[kLevelCount] = {36, 35, 33.5, 32.5, 31.5, 30.5, 29.5, 29, 28, 27};
    // The largest possible value, so the first level has nothing to beat.
    std::size_t previous = SIZE_MAX;
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE(level);
        // Going through kLevels in index order also checks that the table runs from the largest
        // file to the smallest.
        const std::vector<BYTE> f = EncodePicture(photo, kLevels[level].mode, kLevels[level].scale);
        Picture back;
        ASSERT_TRUE(DecodeWithDjpeg(f, back));
        EXPECT_GT(enctest::Psnr(photo, back), minimum[level]);
        EXPECT_LT(f.size(), previous);  // every level is smaller than the one before
        previous = f.size();
    }
}

TEST(JpegCore, AssortedSizesModesAndScalesDecode)
{
    // Sizes around the MCU edges, every mode, scales from finest to coarse:
    // each file decodes strictly and to its size.
    if (!enctest::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    // A fixed seed gives the same 40 cases in every run. Widths are 1 to 70, heights 1 to 40 and
    // scales 1 to 60.
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 40);
        const int mode = trial % 4;
        const int scale = 1 + static_cast<int>(rng() % 60);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " mode " << mode << " scale " << scale);
        // The mode and this choice both follow the trial number, so modes 1 and 3 get noise while
        // modes 0 and 2 get the gradient.
        const Picture p = (trial & 1) ? enctest::Noise(w, h, trial) : enctest::Gradient(w, h);
        Picture back;
        ASSERT_TRUE(DecodeWithDjpeg(EncodePicture(p, mode, scale), back));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
    }
}
