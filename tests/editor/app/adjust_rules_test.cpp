// The tone dialogs' and the Channel menu's rules without windows: what the
// dialogs store, the contrast and colour-balance records, smoothing and the
// curve segment, the histogram's bars, the parameter files and the channel
// operations' names, sizes and values.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "editor/app/adjust_files.h"
#include "editor/app/channel_rules.h"
#include "editor/app/command_ids.h"
#include "editor/app/tone_rules.h"
#include "platform/kernel/file.h"

using namespace tsedit;

namespace {

// Compares the bounds exactly and the two doubles to within four units in the last place, as
// EXPECT_DOUBLE_EQ does. Slope and the origins are not looked at, so tests that set them need
// checks of their own.
void ExpectRecord(const MAPDATA& m, int low, int high, double scale, double gamma)
{
    EXPECT_EQ(m.low, low);
    EXPECT_EQ(m.high, high);
    EXPECT_DOUBLE_EQ(m.scale, scale);
    EXPECT_DOUBLE_EQ(m.gamma, gamma);
}

} // namespace

// The refused texts carry the value 0 because the same column also serves RealOrZero, which must
// give 0 wherever ParseReal refuses. Leading blanks pass, a trailing blank does not.
TEST(ToneRules, RealNumbersParseAsPlainDecimalsOnly)
{
    struct Case {
        const char* text;
        bool parses;
        double value;
    };
    const Case cases[] = {{"1.5", true, 1.5}, {"  -2", true, -2}, {"0.1", true, 0.1}, {"8", true, 8}, {".5", true, 0.5},
        {"nan", false, 0}, {"inf", false, 0}, {"1e3", false, 0}, {"0x1", false, 0}, {"", false, 0}, {".", false, 0},
        {"1.2.3", false, 0}, {"1 ", false, 0}, {"-", false, 0}};
    for (const Case& c : cases) {
        // No case has the value -99, so an accepted text passes the value check only if ParseReal
        // really wrote its result.
        double v = -99;
        EXPECT_EQ(ParseReal(c.text, v), c.parses) << c.text;
        if (c.parses) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        EXPECT_DOUBLE_EQ(RealOrZero(c.text), c.value) << c.text;
    }
}

TEST(ToneRules, LevelStoreClampsOrdersAndResets)
{
    // Black 200 above white 100: both 100, so the record does nothing.
    ExpectRecord(StoreLevels(200, 100, 1.0), 0, 255, 1.0, 1.0);
    // The scale is 256 over the number of levels with both ends counted: 200 - 10 + 1 = 191. Gamma
    // is held between 0.1 and 8.0, so 9.0 becomes 8.0 here and 0.0 becomes 0.1 below.
    ExpectRecord(StoreLevels(10, 200, 9.0), 10, 200, 256.0 / 191, 8.0);
    ExpectRecord(StoreLevels(10, 200, 0.0), 10, 200, 256.0 / 191, 0.1);
    ExpectRecord(StoreLevels(-20, 300, 1.5), 0, 255, 1.0, 1.5); // clamped to the full range: 256 / 256
    ExpectRecord(StoreLevels(0, -5, 1.0), 0, 255, 1.0, 1.0); // white below 0 is 0: equal, reset
    // Neighbouring bounds are still a valid range of two levels, 256 / 2 = 128, and are not reset
    // as equal ones are. A NaN gamma must end at the lower limit, although a NaN fails every
    // ordered comparison.
    ExpectRecord(StoreLevels(50, 51, std::numeric_limits<double>::quiet_NaN()), 50, 51, 128.0, 0.1);
}

TEST(ToneRules, GradationStoreOrdersTheBoundsOnly)
{
    // The columns are slope, x origin and y origin, as the checks below show. Negative origins
    // must come through with their sign.
    GradationRow rows[3] = {{2.0, 10, -5}, {0.5, 0, 0}, {1.0, -3, 7}};
    MAPDATA m = StoreGradation(300, 100, rows);
    EXPECT_EQ(m.low, 100); // 300 clamped to 255, then lowered to 100
    EXPECT_EQ(m.high, 100); // equal bounds stay
    // Equal bounds would give 256 / 1 by the levels formula; a gradation record keeps scale and
    // gamma at 1.0 whatever its bounds are.
    EXPECT_DOUBLE_EQ(m.scale, 1.0);
    EXPECT_DOUBLE_EQ(m.gamma, 1.0);
    EXPECT_DOUBLE_EQ(m.slope[0], 2.0);
    EXPECT_EQ(m.xorigin[0], 10);
    EXPECT_EQ(m.yorigin[0], -5);
    EXPECT_EQ(m.xorigin[2], -3);
    EXPECT_EQ(m.yorigin[2], 7);
}

TEST(ToneRules, GammaSpinBar)
{
    EXPECT_EQ(GammaSpinPosition(1.0), 710);
    EXPECT_EQ(GammaSpinPosition(0.1), 800);
    EXPECT_EQ(GammaSpinPosition(8.0), 10);
    EXPECT_DOUBLE_EQ(GammaOfSpin(700), 1.1);
    EXPECT_EQ(SpinGamma(710, true), 700);
    EXPECT_EQ(SpinGamma(20, true), 20); // 10 is not above 10
    EXPECT_EQ(SpinGamma(790, false), 800);
    EXPECT_EQ(SpinGamma(800, false), 800);
    EXPECT_EQ(SpinOfEditedGamma(0.1), 800);
    EXPECT_EQ(SpinOfEditedGamma(2.5), 560);
    EXPECT_EQ(SpinOfEditedGamma(8.0), -1); // position 10: the bar stays
    // By the same formula gamma 0 would land on 810, past the bar's end at 800, so the answer is
    // again -1.
    EXPECT_EQ(SpinOfEditedGamma(0.0), -1);
}

// The scale here is 256 / e, not 256 / (e + 1) as the inclusive count in StoreLevels would give:
// for 65 to 192 it is 256 / 127, not 256 / 128. At contrast 100 the width is 0 and the divisor
// becomes 1. These bounds are also not held to 255, since white can reach 511.
TEST(ToneRules, ContrastRecords)
{
    // Contrast 100 thresholds at the mean.
    ExpectRecord(ContrastLevels(100.7, 100), 100, 100, 256.0, 1.0);
    // -100: e = trunc(256 + 255.995) = 511; black = 100 - 255 < 0, so 0 and 511.
    ExpectRecord(ContrastLevels(100.0, -100), 0, 511, 256.0 / 511, 1.0);
    // 50: e = trunc(256 - 128.005) = 127; black = 128 - 63.
    ExpectRecord(ContrastLevels(128.0, 50), 65, 192, 256.0 / 127, 1.0);
    // White past 255: black = 255 - e.
    ExpectRecord(ContrastLevels(250.0, 50), 128, 255, 256.0 / 127, 1.0);
    // 0: e = 255, white 1 + 255 passes 255.
    ExpectRecord(ContrastLevels(128.0, 0), 0, 255, 256.0 / 255, 1.0);
}

// White at 256 makes 257 levels, so all-zero settings give a scale slightly below 1 and not the
// identity record. Record 4 does stay the identity, and the CMYK flag changes nothing because
// negated zeros are still zeros.
TEST(ToneRules, ColourBalanceAtZerosLeavesWhiteAt256)
{
    // The first index is the tone (0 shadows, 1 the gamma row, 2 highlights), the second the
    // colour row. The results for the three channels land in m[1] to m[3].
    int v[3][3] = {};
    MAPDATA m[5];
    BalanceLevels(v, false, m);
    for (int k = 1; k <= 3; ++k) ExpectRecord(m[k], 0, 256, 256.0 / 257, 1.0);
    ExpectRecord(m[4], 0, 255, 1.0, 1.0);
    BalanceLevels(v, true, m);
    for (int k = 1; k <= 3; ++k) ExpectRecord(m[k], 0, 256, 256.0 / 257, 1.0);
}

TEST(ToneRules, ColourBalanceRowsMoveTheirOwnChannel)
{
    struct Case {
        int tone, row, value;
        int black[3], white[3];
    };
    // One setting is moved at a time, so a change in any other bound shows a row reaching the
    // wrong channel. Shadows may move blacks only and highlights whites only.
    const Case cases[] = {
        // Shadows: toward R raises the black of G and B; toward C raises red's.
        {0, 0, 40, {0, 40, 40}, {256, 256, 256}},
        {0, 0, -40, {40, 0, 0}, {256, 256, 256}},
        {0, 1, 30, {30, 0, 30}, {256, 256, 256}},
        {0, 2, -20, {0, 0, 20}, {256, 256, 256}},
        // Highlights: toward R lowers red's white; toward C those of G and B.
        {2, 0, 40, {0, 0, 0}, {216, 256, 256}},
        {2, 0, -40, {0, 0, 0}, {256, 216, 216}},
        {2, 2, 25, {0, 0, 0}, {256, 256, 231}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tone << " " << c.row << " " << c.value);
        int v[3][3] = {};
        v[c.tone][c.row] = c.value;
        MAPDATA m[5];
        BalanceLevels(v, false, m);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m[k + 1].low, c.black[k]);
            EXPECT_EQ(m[k + 1].high, c.white[k]);
            // Raising black by 40 and lowering white by 40 narrow the range equally: 256 - 40 + 1
            // and 216 - 0 + 1 both give 256 / 217.
            EXPECT_DOUBLE_EQ(m[k + 1].scale, 256.0 / (c.white[k] - c.black[k] + 1));
        }
        // A CMYK picture takes the values negated.
        v[c.tone][c.row] = -c.value;
        // Negating the value and setting the flag must cancel out, so the same black table
        // applies. Whites and scales are not compared in this second pass.
        BalanceLevels(v, true, m);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m[k + 1].low, c.black[k]);
    }
}

// A channel's g is its own middle row minus the other two, and its gamma is 256 / (256 + g). The
// divisor reaches 0 at g = -256 and turns negative below that; both cases must give 8.0.
TEST(ToneRules, ColourBalanceGammaNeverDividesByZero)
{
    int v[3][3] = {};
    // g1 = -100 - 100 - 100 = -300 would make the divisor -44. For the second channel g2 = 100 +
    // 100 - 100 = 100, hence 256 / 356 below.
    v[1][0] = -100, v[1][1] = 100, v[1][2] = 100; // g1 = -300
    MAPDATA m[5];
    BalanceLevels(v, false, m);
    EXPECT_DOUBLE_EQ(m[1].gamma, 8.0);
    EXPECT_DOUBLE_EQ(m[2].gamma, 256.0 / 356); // g2 = 100
    v[1][0] = -56, v[1][1] = 100, v[1][2] = 100; // g1 = -256 exactly
    BalanceLevels(v, false, m);
    EXPECT_DOUBLE_EQ(m[1].gamma, 8.0);
    v[1][0] = 0, v[1][1] = 100, v[1][2] = 100; // g1 = -200: 256 / 56
    BalanceLevels(v, false, m);
    EXPECT_DOUBLE_EQ(m[1].gamma, 256.0 / 56);
    // Shadows and highlights that cross: the unused scale stays finite.
    int x[3][3] = {{-100, 100, 100}, {}, {-100, 100, 100}};
    BalanceLevels(x, false, m);
    // Once black passes white, the level count high - low + 1 can be zero or negative. The test
    // therefore asks for a finite, positive scale and does not fix its value.
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isfinite(m[k].scale) && m[k].scale > 0);
}

TEST(ToneRules, SmoothingKeepsTheIdentityAndClampsOvershoot)
{
    std::uint8_t t[256];
    // A straight line is the fixed point of the smoothing: every entry must come back unchanged,
    // including those near both ends where neighbours are missing.
    for (int i = 0; i < 256; ++i) t[i] = std::uint8_t(i);
    SmoothTable(t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i);
    // The clipped ramp: its corner overshoots above 255 near the top, which
    // stays 255 instead of wrapping to black.
    for (int i = 0; i < 256; ++i) t[i] = std::uint8_t(std::min(255, 2 * i));
    SmoothTable(t);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 255);
    EXPECT_EQ(t[253], 255);
    EXPECT_EQ(t[254], 255);
    // A result of 256 stored in a byte would become 0, so a wrap anywhere along this rising table
    // shows up as a drop.
    for (int i = 1; i < 256; ++i) EXPECT_GE(t[i], t[i - 1]) << i;
    // A step: the end points keep their values and nothing wraps.
    for (int i = 0; i < 256; ++i) t[i] = i < 128 ? 0 : 255;
    SmoothTable(t);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[2], 0);
    EXPECT_EQ(t[253], 255);
    EXPECT_EQ(t[254], 255);
}

TEST(ToneRules, CurveSegmentStaysInsideTheTable)
{
    // The control's y grows downward, so the table receives 255 - y. The segment from (0,0) to
    // (3,3) fills entries 0 to 3 with 255 down to 252 and must leave entry 4 at 0.
    std::uint8_t t[256] = {};
    CurveSegment(t, 3, 3, 0, 0); // ordered by x: y = trunc(0.5 + x * 4 / 4)
    for (int x = 0; x <= 3; ++x) EXPECT_EQ(t[x], 255 - x);
    EXPECT_EQ(t[4], 0);
    // Points of a captured mouse far outside the control are clamped.
    std::uint8_t guarded[260];
    // The table sits in the middle of 260 bytes with two marked bytes on either side, so a write
    // just before entry 0 or just after entry 255 changes a mark.
    std::memset(guarded, 0x5A, sizeof guarded);
    auto& inner = *reinterpret_cast<std::uint8_t(*)[256]>(guarded + 2);
    // Clamping turns the points into (0,255) and (255,0). The last entry is 254 and not 255
    // because truncation goes toward zero: trunc(-254.5) = -254, so y = 1.
    CurveSegment(inner, -500, 900, 4000, -300);
    EXPECT_EQ(guarded[0], 0x5A);
    EXPECT_EQ(guarded[1], 0x5A);
    EXPECT_EQ(guarded[258], 0x5A);
    EXPECT_EQ(guarded[259], 0x5A);
    EXPECT_EQ(inner[0], 0);
    EXPECT_EQ(inner[255], 254); // y = 255 + trunc(0.5 - 255 x 256 / 256) = 1
}

TEST(ToneRules, CurveReadingsInPercentForCmykHslHsb)
{
    EXPECT_EQ(CurveReading(128, kModeRgb), 128);
    EXPECT_EQ(CurveReading(128, kModeGrey), 128);
    EXPECT_EQ(CurveReading(128, kModeCmyk), 50);
    EXPECT_EQ(CurveReading(255, kModeHsl), 100);
    EXPECT_EQ(CurveReading(1, kModeHsb), 0);
}

// The bar is count x 100 / (pixels / 64), capped at 100. With 6400 pixels the divisor is 100, so a
// count of 50 gives 50.
TEST(ToneRules, HistogramBarsIn64Bits)
{
    EXPECT_EQ(HistogramBar(100, 6400), 100); // a 64th reaches the top
    EXPECT_EQ(HistogramBar(50, 6400), 50);
    EXPECT_EQ(HistogramBar(0, 6400), 0);
    // 10 / 64 is 0 in integers, so the divisor is raised to 1; 3 x 100 = 300 is then cut to 100.
    // An empty picture relies on the same rule to avoid a division by zero.
    EXPECT_EQ(HistogramBar(3, 10), 100); // fewer than 64 pixels: divisor 1
    EXPECT_EQ(HistogramBar(0, 0), 0);
    // 2000000000 / 64 = 31250000, and 3000000000 / 31250000 = 96.
    EXPECT_EQ(HistogramBar(30000000u, 2000000000), 96); // count x 100 passes 32 bits
    EXPECT_EQ(HistogramBar(4000000000u, 2000000000), 100);
}

// --- parameter files ---

namespace {

// Gives the five records different values that the decoder must accept: bounds run from 0..200 to
// 40..240 and gamma from 0.5 to 4.5, inside the limits of StoreLevels. The negative x origins
// exercise the sign of the 16-bit fields, and record 0 shows that a slope of 0 is valid.
void FilledRecords(MAPDATA (&r)[5])
{
    for (int i = 0; i < 5; ++i) {
        r[i] = StoreLevels(10 * i, 200 + 10 * i, 0.5 + i);
        r[i].slope[1] = 0.25 * i;
        r[i].xorigin[2] = std::int16_t(-i);
        r[i].yorigin[0] = std::int16_t(7 * i);
    }
}

} // namespace

// The offsets within a 56-byte record are low 0, high 2, scale 4, gamma 12, three slopes from 20,
// three x origins from 44 and three y origins from 50. Nothing is padded, so the doubles are not
// aligned to 8 bytes and a plain copy of the struct need not match.
TEST(AdjustFiles, RecordLayoutIsPackedLittleEndian)
{
    MAPDATA m = IdentityGradation();
    m.low = 0x0102;
    // Low above high would be refused by DecodeRecords, but EncodeMapData writes what it is given.
    // In two's complement -2 is FE FF, low byte first.
    m.high = -2;
    m.scale = 2.0;
    m.xorigin[1] = 0x0304;
    m.yorigin[2] = 0x0506;
    std::uint8_t b[kMapDataBytes] = {};
    EncodeMapData(m, b);
    EXPECT_EQ(b[0], 0x02);
    EXPECT_EQ(b[1], 0x01);
    EXPECT_EQ(b[2], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[11], 0x40); // 2.0 = 0x4000000000000000
    EXPECT_EQ(b[19], 0x3F); // 1.0 = 0x3FF0000000000000
    EXPECT_EQ(b[27], 0x3F); // slope[0]
    EXPECT_EQ(b[46], 0x04);
    EXPECT_EQ(b[47], 0x03);
    EXPECT_EQ(b[54], 0x06);
    EXPECT_EQ(b[55], 0x05);
}

TEST(AdjustFiles, ByteExactRoundTrip)
{
    MAPDATA r[5];
    FilledRecords(r);
    std::vector<std::uint8_t> bytes = EncodeRecords(r);
    ASSERT_EQ(bytes.size(), 280u);
    MAPDATA back[5];
    ASSERT_TRUE(DecodeRecords(bytes.data(), bytes.size(), back));
    // Comparing the encoded bytes covers slopes and origins too, and holds the doubles to the same
    // bits instead of a tolerance.
    EXPECT_EQ(EncodeRecords(back), bytes);
}

// Decoding is all or nothing. Several cases spoil a late record, such as a slope in record 4, so a
// decoder that stored records as it went would already have changed the earlier ones when it
// failed.
TEST(AdjustFiles, DamagedFilesLeaveTheRecordsUntouched)
{
    MAPDATA good[5];
    FilledRecords(good);
    const std::vector<std::uint8_t> valid = EncodeRecords(good);
    // Offsets passed here are record x 56 + field: 3 x 56 + 12 is the gamma of record 3. The bytes
    // are laid down by shifts, so the file order does not depend on the host's.
    auto withDouble = [&](std::size_t at, double v) {
        std::vector<std::uint8_t> b = valid;
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b[at + i] = std::uint8_t(u >> (8 * i));
        return b;
    };
    auto withShort = [&](std::size_t at, std::int16_t v) {
        std::vector<std::uint8_t> b = valid;
        b[at] = std::uint8_t(v), b[at + 1] = std::uint8_t(std::uint16_t(v) >> 8);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Apart from the wrong lengths, each case changes one field of a valid file. Setting the low
    // of record 1 to 250 is within 0 to 255 but passes that record's high of 210.
    const Case cases[] = {
        {"short", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1)},
        {"long",
            [&] {
                auto b = valid;
                b.push_back(0);
                return b;
            }()},
        {"empty", {}},
        {"NaN gamma", withDouble(3 * 56 + 12, std::numeric_limits<double>::quiet_NaN())},
        {"infinite scale", withDouble(56 + 4, std::numeric_limits<double>::infinity())},
        {"NaN slope", withDouble(4 * 56 + 36, std::numeric_limits<double>::quiet_NaN())},
        {"zero scale", withDouble(2 * 56 + 4, 0.0)},
        {"negative scale", withDouble(4, -1.0)},
        {"low above high", withShort(56, 250)},
        {"high above 255", withShort(2 * 56 + 2, 256)},
        {"negative low", withShort(0, -1)},
    };
    for (const Case& c : cases) {
        MAPDATA r[5];
        // Bounds 1 and 2 give a scale of 256 / 2 = 128, a record that differs from all the encoded
        // ones, so any partial store is noticed.
        for (MAPDATA& m : r) m = StoreLevels(1, 2, 3.0);
        EXPECT_FALSE(DecodeRecords(c.bytes.data(), c.bytes.size(), r)) << c.what;
        for (const MAPDATA& m : r) ExpectRecord(m, 1, 2, 128.0, 3.0);
    }
}

TEST(AdjustFiles, ToneTablesNeedTheWholeFile)
{
    std::uint8_t tables[1280];
    // The source holds 0 at byte 0 and 254 at byte 1278, so a 7 still standing at both places
    // shows that the short file copied nothing there.
    std::memset(tables, 7, sizeof tables);
    std::vector<std::uint8_t> bytes(1280);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i);
    EXPECT_FALSE(DecodeTables(bytes.data(), 1279, tables));
    EXPECT_EQ(tables[0], 7);
    EXPECT_EQ(tables[1278], 7);
    ASSERT_TRUE(DecodeTables(bytes.data(), 1280, tables));
    EXPECT_EQ(tables[1279], std::uint8_t(1279));
}

class AdjustFileIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must be a writable array: mkdtemp replaces the X characters in place with the name
        // it chose.
        char pattern[] = "/tmp/ts_adjust_files_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_));
    }
    void TearDown() override
    {
        ts::kernel::UnmapDrive('C');
        // Removing entries needs write permission on the folder, not on the files, so the owner's
        // rights are restored here first. A read-only file inside does not hinder remove_all.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(root_);
    }
    std::string root_;
};

TEST_F(AdjustFileIo, WritesReplaceAndReadsTakeExactlyTheSize)
{
    MAPDATA r[5];
    FilledRecords(r);
    std::vector<std::uint8_t> bytes = EncodeRecords(r);
    ASSERT_TRUE(WriteParamFile("C:\\LEVELS.ADJ", bytes.data(), bytes.size()));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadParamFile("C:\\LEVELS.ADJ", kLevelFileBytes, back));
    EXPECT_EQ(back, bytes);
    // A .map reader asked for 1280 bytes of a 280-byte file refuses it, and
    // so does a reader of 279 bytes (the file is longer).
    EXPECT_FALSE(ReadParamFile("C:\\LEVELS.ADJ", kToneFileBytes, back));
    EXPECT_FALSE(ReadParamFile("C:\\LEVELS.ADJ", kLevelFileBytes - 1, back));
    EXPECT_FALSE(ReadParamFile("C:\\NONE.ADJ", kLevelFileBytes, back));
    // No temporary is left beside it.
    int files = 0;
    // Counting on the host side sees any regular file, so a leftover with any name is caught, as
    // is a file created by one of the refused reads.
    for (const auto& e : std::filesystem::directory_iterator(root_)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(AdjustFileIo, ReadOnlyFileIsRefusedAndKept)
{
    std::string host = root_ + "/KEEP.MAP";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // mode changes.
    std::ofstream(host, std::ios::binary) << "old";
    ::chmod(host.c_str(), 0444);
    std::vector<std::uint8_t> bytes(kToneFileBytes, 1);
    // Renaming over a file needs rights on the folder alone, so a writer that swaps in a finished
    // temporary has to check the target's own mode to refuse here.
    EXPECT_FALSE(WriteParamFile("C:\\KEEP.MAP", bytes.data(), bytes.size()));
    std::ifstream in(host, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "old");
    // A folder that is not there.
    EXPECT_FALSE(WriteParamFile("C:\\NOWHERE\\A.MAP", bytes.data(), bytes.size()));
}

// --- channel operations ---

TEST(ChannelRules, SplitNames)
{
    EXPECT_EQ(SplitSuffixes(3, kModeRgb), (std::vector<std::string>{"R", "G", "B"}));
    EXPECT_EQ(SplitSuffixes(3, kModeHsl), (std::vector<std::string>{"H", "S", "L"}));
    EXPECT_EQ(SplitSuffixes(3, kModeHsb), (std::vector<std::string>{"H", "S", "B"}));
    EXPECT_EQ(SplitSuffixes(4, kModeCmyk), (std::vector<std::string>{"C", "M", "Y", "K"}));
    EXPECT_TRUE(SplitSuffixes(1, kModeGrey).empty());
    EXPECT_EQ(SplitChannelName(nullptr, "R"), "Untitled.R");
    EXPECT_EQ(SplitChannelName("", "G"), "Untitled.G");
    EXPECT_EQ(SplitChannelName("C:\\PIC\\PHOTO.BMP", "B"), "C:\\PIC\\PHOTO.B");
    // The dot belongs to the folder name. Only a dot after the last backslash starts an extension,
    // so the suffix is appended and the path stays whole.
    EXPECT_EQ(SplitChannelName("C:\\A.B\\PHOTO", "K"), "C:\\A.B\\PHOTO.K");
}

// The colour modes put the whole picture at index 0 and the channels after it, so channel k is
// entry k. Grey has a single entry and no separate one for the whole.
TEST(ChannelRules, ChannelListsByMode)
{
    EXPECT_EQ(ChannelEntries(kModeGrey), (std::vector<std::string>{"Grey"}));
    EXPECT_EQ(ChannelEntries(kModeRgb), (std::vector<std::string>{"RGB", "R", "G", "B"}));
    EXPECT_EQ(ChannelEntries(kModeCmyk), (std::vector<std::string>{"CMYK", "C", "M", "Y", "K"}));
    EXPECT_EQ(ChannelEntries(kModeHsl), (std::vector<std::string>{"HSL", "H", "S", "L"}));
    EXPECT_EQ(ChannelEntries(kModeHsb), (std::vector<std::string>{"HSB", "H", "S", "B"}));
}

TEST(ChannelRules, SizesOfMergesAndCalculations)
{
    std::vector<ImageSize> two{{640, 480}, {320, 200}};
    EXPECT_EQ(LargestSize(two).width, 640);
    EXPECT_EQ(LargestSize(two).height, 480);
    EXPECT_EQ(SmallestSize(two).width, 320);
    EXPECT_EQ(SmallestSize(two).height, 200);
    // Width and height are minimised separately, so the result 100 x 480 is the size of none of
    // the three pictures but fits inside them all.
    std::vector<ImageSize> withMask{{640, 480}, {640, 480}, {100, 500}};
    EXPECT_EQ(SmallestSize(withMask).width, 100);
    EXPECT_EQ(SmallestSize(withMask).height, 480);
}

TEST(ChannelRules, DialogValues)
{
    // The value is first cut to a byte, then capped at 100: 300 - 256 = 44, while 150 fits a byte
    // and is capped. 356 wraps to exactly 100.
    EXPECT_EQ(BlendPercentage(300), 44);
    EXPECT_EQ(BlendPercentage(150), 100);
    EXPECT_EQ(BlendPercentage(50), 50);
    EXPECT_EQ(BlendPercentage(356), 100);
    EXPECT_EQ(ConstantLevel(LeadingInteger("300")), 44);
    // Constants wrap to a byte without a cap, so -1 becomes 255. LeadingInteger skips blanks,
    // stops at the first character that is no digit, gives 0 when there are none and stays at the
    // largest int on overflow.
    EXPECT_EQ(ConstantLevel(LeadingInteger(" -1")), 255);
    EXPECT_EQ(ConstantLevel(LeadingInteger("12ab")), 12);
    EXPECT_EQ(ConstantLevel(LeadingInteger("x")), 0);
    EXPECT_EQ(LeadingInteger("99999999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(ClampCalcScale(0.5), 1.0);
    EXPECT_DOUBLE_EQ(ClampCalcScale(1.5), 1.5);
    EXPECT_DOUBLE_EQ(ClampCalcScale(9.0), 2.0);
    EXPECT_EQ(ClampCalcOffset(-300), -255);
    EXPECT_EQ(ClampCalcOffset(300), 255);
    EXPECT_EQ(ClampCalcOffset(-12), -12);
}

// The flags say which operand was an extracted channel, and the answer is its number, or 0 for
// none. With both extracted the target would be ambiguous, and a 24-bit result does not fit into
// one channel.
TEST(ChannelRules, OnlyAOneChannelResultOfOneExtractedOperandGoesBack)
{
    EXPECT_EQ(ReinsertedOperand(true, false, 8), 1);
    EXPECT_EQ(ReinsertedOperand(false, true, 8), 2);
    EXPECT_EQ(ReinsertedOperand(true, true, 8), 0);
    EXPECT_EQ(ReinsertedOperand(false, false, 8), 0);
    EXPECT_EQ(ReinsertedOperand(true, false, 24), 0); // the other operand was a whole colour picture
}
