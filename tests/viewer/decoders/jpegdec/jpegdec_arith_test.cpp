// The decoder's fast arithmetic against its plain reference form: the exact
// table products, the transform and the colour step on crafted and random
// blocks, and whole files decoded both ways to identical bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "jpeg_test_support.h"
#include "viewer/decoders/jpegdec/tables.h"
#if defined(__x86_64__) || defined(__i386__)
#include "viewer/decoders/jpegdec/simd_products.h"
#endif

using namespace jpegtest;
namespace fs = std::filesystem;

namespace {

// Works out in floating point what a table entry must hold: the index is clamped to -256..255,
// multiplied by k / 2^shift and rounded by floor(x + 0.5). Ties therefore go upwards, below zero
// too, so -2.5 becomes -2. The integer forms under test are held to that same rule.
int TableValue(int a, jpegdec::FixedConstant c)
{
    int clamped = a < -256 ? -256 : (a > 255 ? 255 : a);
    return static_cast<int>(std::floor(clamped * (c.k / std::ldexp(1.0, c.shift)) + 0.5));
}

// The portable set is in the list on every machine. The other two getters may return null, and a
// null set is left out, so the number of sets the tests compare can differ from one machine to the
// next.
std::vector<const jpegdec::Kernels*> FastKernels()
{
    std::vector<const jpegdec::Kernels*> k{&jpegdec::PortableKernels()};
    if (jpegdec::SimdKernels()) k.push_back(jpegdec::SimdKernels());
    if (jpegdec::Avx2Kernels()) k.push_back(jpegdec::Avx2Kernels());
    return k;
}

} // namespace

TEST(JpegArithmetic, ProductsEqualTheTableEntries)
{
    // The order matters: all[t] is the expected constant for out[t] in the vector part below, so a
    // constant added or moved here needs the same change there.
    const jpegdec::FixedConstant all[] = {jpegdec::kAngle[1], jpegdec::kAngle[2], jpegdec::kAngle[3],
                                          jpegdec::kAngle[5], jpegdec::kAngle[6], jpegdec::kAngle[7],
                                          jpegdec::kCrToR,    jpegdec::kCbToG,    jpegdec::kCrToG,
                                          jpegdec::kCbToB};
    // Going from -300 to 300 passes both ends of the table, so 44 values below -256 and 45 above
    // 255 check the clamp inside Lookup as well.
    for (const auto& c : all)
        for (int a = -300; a <= 300; ++a)
            ASSERT_EQ(jpegdec::Lookup(jpegdec::MakeTable(c), a), TableValue(a, c)) << c.k << " at " << a;
    // Spot values: 1.38704 x 255 = 353.695 -> 354; -1.38704 x 256 = -355.08 -> -355.
    EXPECT_EQ(jpegdec::Lookup(jpegdec::kIdctTable[1], 255), 354);
    EXPECT_EQ(jpegdec::Lookup(jpegdec::kIdctTable[1], -256), -355);
    EXPECT_EQ(jpegdec::Lookup(jpegdec::kIdctTable[1], -1000), -355);
#if defined(__x86_64__) || defined(__i386__)
    // The scalar checks above have run by now; without SSSE3 the test ends here, still passing,
    // before a vector product is executed.
    if (!__builtin_cpu_supports("ssse3")) return;
    // Each pass loads eight consecutive values and the last one starts at 248, so the 64 passes
    // cover -256..255 exactly once. Values past the ends are not fed to the vector products.
    for (int a = -256; a <= 255; a += 8) {
        // The aligned load and stores below need 16-byte addresses. Each row of out is 8 x 2 = 16
        // bytes long, so aligning the array aligns every row.
        alignas(16) std::int16_t in[8], out[10][8];
        for (int i = 0; i < 8; ++i) in[i] = static_cast<std::int16_t>(a + i);
        __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(in));
        using namespace jpegdec;
        _mm_store_si128(reinterpret_cast<__m128i*>(out[0]), Angle1(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[1]), Angle2(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[2]), Angle3(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[3]), Angle5(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[4]), Angle6(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[5]), Angle7(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[6]), FixedProduct16<kCrToR.k, kCrToR.shift>(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[7]), FixedProduct16<kCbToG.k, kCbToG.shift>(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[8]), FixedProduct16<kCrToG.k, kCrToG.shift>(v));
        _mm_store_si128(reinterpret_cast<__m128i*>(out[9]), FixedProduct16<kCbToB.k, kCbToB.shift>(v));
        for (int t = 0; t < 10; ++t)
            for (int i = 0; i < 8; ++i) ASSERT_EQ(out[t][i], TableValue(a + i, all[t])) << all[t].k << " at " << a + i;
    }
#endif
}

TEST(JpegArithmetic, TransformMatchesReferenceOnCraftedAndRandomBlocks)
{
    // The seed is fixed, so the blocks are the same on each run and a failure can be reproduced. A
    // draw added or removed changes the random blocks that come after it.
    std::mt19937 rng(7);
    std::vector<std::array<std::int16_t, 64>> blocks;
    auto block = [&](auto fill) {
        std::array<std::int16_t, 64> b{};
        for (int i = 0; i < 64; ++i) b[i] = fill(i);
        blocks.push_back(b);
    };
    block([](int i) { return std::int16_t(i == 0 ? 383 : 0); });
    block([](int i) { return std::int16_t(i == 1 ? 1 : 0); });   // one horizontal frequency
    block([](int i) { return std::int16_t(i == 8 ? -1 : 0); });  // one vertical frequency
    block([](int i) { return std::int16_t(i == 0 ? -128 : 255); });
    block([](int i) { return std::int16_t(i == 0 ? 383 : -256); });  // pass-2 indexes far outside the tables
    block([](int i) { return std::int16_t((i & 1) ? 255 : -256); });
    for (int n = 0; n < 3000; ++n) {
        // A coefficient other than the first is drawn with a chance of density / 64, which spreads
        // the blocks from nearly empty to full. range then sets the size: 512 gives -256..255, 64
        // gives -32..31 and 8 gives -4..3.
        int density = 1 + static_cast<int>(rng() % 64);
        int range = n % 3 == 0 ? 512 : (n % 3 == 1 ? 64 : 8);
        block([&](int i) {
            if (i == 0) return std::int16_t(static_cast<int>(rng() % 640) - 256);
            if (static_cast<int>(rng() % 64) >= density) return std::int16_t(0);
            int v = static_cast<int>(rng() % range) - range / 2;
            return std::int16_t(v < -256 ? -256 : (v > 255 ? 255 : v));
        });
    }
    // Blocks confined to the first 2 or 4 rows and columns, for the routines
    // that leave out the zero frequencies.
    for (int n = 0; n < 2000; ++n) {
        // Nine successive n go through the nine pairings of 2, 4 and 8 rows with 2, 4 and 8
        // columns. For n = 5, 5 % 3 = 2 gives 8 rows and 5 / 3 = 1 gives 4 columns.
        int rows = n % 3 == 0 ? 2 : (n % 3 == 1 ? 4 : 8), columns = (n / 3) % 3 == 0 ? 2 : ((n / 3) % 3 == 1 ? 4 : 8);
        block([&](int i) {
            if (i / 8 >= rows || i % 8 >= columns) return std::int16_t(0);
            return std::int16_t(static_cast<int>(rng() % 512) - 256);
        });
    }
    // Gives the smallest of 2, 4 or 8 rows (or columns) that holds every nonzero coefficient. One
    // at index 20 sits in row 2, column 4, which makes 4 rows and 8 columns; an empty block gives
    // 2. Too small a bound would let the transform drop a coefficient that counts.
    auto bound = [](const std::array<std::int16_t, 64>& b, bool byRow) {
        int last = 0;
        for (int i = 0; i < 64; ++i)
            if (b[i] != 0) last = std::max(last, byRow ? i / 8 : i % 8);
        return last < 2 ? 2 : (last < 4 ? 4 : 8);
    };
    for (const auto* k : FastKernels())
        for (const auto& b : blocks) {
            std::int16_t want[64], got[64], full[64];
            ReferenceKernels().idct(b.data(), want, 8, 8);
            // Run once with the tight bounds and once with 8 x 8. Both must equal the reference,
            // so leaving out rows and columns may not change a single sample.
            k->idct(b.data(), got, bound(b, true), bound(b, false));
            k->idct(b.data(), full, 8, 8);
            for (int i = 0; i < 64; ++i) ASSERT_EQ(got[i], want[i]) << "sample " << i;
            for (int i = 0; i < 64; ++i) ASSERT_EQ(full[i], want[i]) << "sample " << i;
        }
    // Pairs of blocks, with the bounds of the pair.
    for (const auto* k : FastKernels()) {
        if (!k->idctPair) continue;
        // Neighbours overlap (0 with 1, 1 with 2), so blocks other than the first and last are
        // tried in both positions of the pair.
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
            const auto &a = blocks[i], &b = blocks[i + 1];
            std::int16_t wantA[64], wantB[64], gotA[64], gotB[64];
            ReferenceKernels().idct(a.data(), wantA, 8, 8);
            ReferenceKernels().idct(b.data(), wantB, 8, 8);
            // One set of bounds serves both blocks, so it has to be the larger of the two: a 2-row
            // block next to an 8-row one is transformed with 8.
            k->idctPair(a.data(), b.data(), gotA, gotB, std::max(bound(a, true), bound(b, true)),
                        std::max(bound(a, false), bound(b, false)));
            for (int j = 0; j < 64; ++j) ASSERT_EQ(gotA[j], wantA[j]) << "pair " << i << " sample " << j;
            for (int j = 0; j < 64; ++j) ASSERT_EQ(gotB[j], wantB[j]) << "pair " << i << " sample " << j;
        }
    }
}

TEST(JpegArithmetic, ColourStepMatchesReferenceForEveryLayout)
{
    std::mt19937 rng(11);
    std::vector<std::int16_t> blocks(6 * 64);
    std::vector<std::uint8_t> want(jpegdec::kBandLineBytes * 16), got(want.size());
    for (int layout = 0; layout < jpegdec::kLayoutCount; ++layout)
        for (int n = 0; n < 200; ++n) {
            // Samples beyond the tables and the byte range check the clamps.
            for (auto& v : blocks) v = static_cast<std::int16_t>(static_cast<int>(rng() % 1400) - 700);
            // Both buffers are cleared for each new set of samples and compared in full, so a
            // stray nonzero byte beside the pixels of a layout counts as a difference too.
            std::fill(want.begin(), want.end(), 0);
            std::fill(got.begin(), got.end(), 0);
            for (const auto* k : FastKernels()) {
                ReferenceKernels().colour[layout](blocks.data(), want.data());
                k->colour[layout](blocks.data(), got.data());
                ASSERT_EQ(got, want) << "layout " << layout;
            }
        }
}

namespace {

// The decodable files of the shared suite and cjpeg pictures of each layout,
// odd sizes, restart intervals and optimised tables (the photographs have
// their own, slower test).
std::vector<std::pair<std::string, Bytes>> Corpus()
{
    std::vector<std::pair<std::string, Bytes>> files;
    fs::path dir = fs::path(SharedData()) / "jpegsuite/baseline";
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".jpg") files.emplace_back(e.path().filename(), ReadFileBytes(e.path()));
    struct Made {
        int w, h;
        bool grey;
        const char* options;
    } made[] = {
        {1, 1, true, "-quality 90"},
        {77, 53, true, "-quality 100"},
        {77, 53, false, "-sample 1x1 -quality 100"},
        {131, 45, false, "-sample 2x1 -quality 50"},
        {1000, 37, false, "-sample 2x2 -quality 75 -restart 1B"},
        {259, 21, false, "-sample 4x1 -quality 85 -optimize"},
        {640, 17, false, "-sample 2x2 -quality 95 -restart 3"},
    };
    for (const auto& m : made) {
        Bytes out;
        if (Cjpeg(TestPicture(m.w, m.h, static_cast<unsigned>(m.w)), m.w, m.h, m.grey, m.options, out))
            files.emplace_back(std::to_string(m.w) + "x" + std::to_string(m.h) + " " + m.options, out);
    }
    return files;
}

} // namespace

TEST(JpegArithmetic, WholeFilesDecodeIdenticallyWithTheReferenceForm)
{
    auto corpus = Corpus();
    if (corpus.empty()) GTEST_SKIP() << "no shared data and no cjpeg";
    int compared = 0;
    for (const auto& [name, bytes] : corpus) {
        Decoded want = DecodeBytes(bytes, DECODE_PIXELS, &ReferenceKernels());
        if (want.result != 0) continue;  // refused layouts are checked elsewhere
        for (const auto* k : FastKernels()) {
            Decoded got = DecodeBytes(bytes, DECODE_PIXELS, k);
            ASSERT_EQ(got.result, 0) << name;
            ASSERT_TRUE(got.rgb == want.rgb) << name;
        }
        ++compared;
    }
    // Every made picture, and with the shared suite at hand its 29 decodable files.
    bool suite = fs::is_directory(fs::path(SharedData()) / "jpegsuite/baseline");
    // 29 suite files plus the 7 made ones are 36. With the suite present but no cjpeg the count
    // stays at 29 and the test fails here instead of passing on fewer files; with neither, it was
    // skipped above.
    EXPECT_GE(compared, suite ? 36 : 7);
}
