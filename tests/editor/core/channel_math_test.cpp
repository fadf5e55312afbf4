// The two-operand channel calculations: the value of each operation, how
// operands of different formats meet (A always first), and refusals.
#include <gtest/gtest.h>

#include <functional>

#include "ops_fixtures.h"

using namespace ops;

namespace {

using Op = std::function<int(TDib&, TDib**)>;

// Checks pixel arithmetic on tiny images whose results can be worked out by hand. Each operation
// is wrapped as a callable that takes the destination and an array of operands, so one table can
// mix operations with different parameters. The array order is A, B and, for the composite, a
// mask. The tests build the operands, call the destination's method, then read its bytes back; 1
// means success and 0 a refusal or a cancelled run, which may already have written rows.
Op Add(double s, int o) { return [=](TDib& d, TDib** x) { return d.DibAdd(x, s, o); }; }
Op Sub(double s, int o) { return [=](TDib& d, TDib** x) { return d.DibSub(x, s, o); }; }
// The percentage is the share of A: 30 with A 200 and B 100 gives 60 + 70 = 130.
Op Blend(int p) { return [=](TDib& d, TDib** x) { return d.DibBlend(x, BYTE(p)); }; }
const Op kDiff = [](TDib& d, TDib** x) { return d.DibDiff(x); };
const Op kLighter = [](TDib& d, TDib** x) { return d.DibLighter(x); };
const Op kDarker = [](TDib& d, TDib** x) { return d.DibDarker(x); };
const Op kMul = [](TDib& d, TDib** x) { return d.DibMul(x); };
const Op kScreen = [](TDib& d, TDib** x) { return d.DibScreen(x); };
const Op kComposite = [](TDib& d, TDib** x) { return d.DibComposite(x); };

} // namespace

TEST(ChannelMath, ValuesOfEachOperation)
{
    // Add expects (A + B) / scale + offset, and Sub the same with A - B, held to 0..255. For Sub
    // by 3 with offset 128, -10 / 3 becomes -3 before the offset is added, giving 125; cutting the
    // final sum 124.67 would give 124. Screen of 128 and 128 is 255 - 127 * 127 / 255 = 255 - 63 =
    // 192.
    struct Case {
        const char* name;
        Op op;
        int a, b, m;
        int out;
    } cases[] = {
        {"add, scale 2", Add(2, 0), 255, 255, 0, 255},
        {"add, offset -300", Add(1, -300), 0, 0, 0, 0},
        {"add, offset -300 of 255 + 255", Add(1, -300), 255, 255, 0, 210},
        {"add, scale 3 truncates", Add(3, 1), 100, 0, 0, 34},
        {"sub, offset 128", Sub(1, 128), 10, 20, 0, 118},
        {"sub, scale 2", Sub(2, 128), 10, 20, 0, 123},
        {"sub, scale 3 truncates toward zero", Sub(3, 128), 10, 20, 0, 125},
        {"sub clamps below", Sub(1, 0), 10, 20, 0, 0},
        {"sub, negative scale", Sub(-1, 0), 10, 20, 0, 10},
        {"diff", kDiff, 10, 250, 0, 240},
        {"lighter", kLighter, 10, 250, 0, 250},
        {"darker", kDarker, 10, 250, 0, 10},
        {"mul of white", kMul, 255, 255, 0, 255},
        {"mul of 128", kMul, 128, 128, 0, 64},
        {"screen of black", kScreen, 0, 0, 0, 0},
        {"screen of white", kScreen, 255, 17, 0, 255},
        {"screen", kScreen, 128, 128, 0, 192},
        {"blend 30", Blend(30), 200, 100, 0, 130},
        {"blend above 100 is A", Blend(150), 200, 100, 0, 200},
        {"composite, mask 255", kComposite, 255, 0, 255, 255},
        {"composite, mask 0", kComposite, 255, 9, 0, 9},
        {"composite, mask 128", kComposite, 255, 0, 128, 128},
    };
    for (const auto& c : cases) {
        Img a = Make(8, 1, 1, {BYTE(c.a)}), b = Make(8, 1, 1, {BYTE(c.b)}), m = Make(8, 1, 1, {BYTE(c.m)});
        // No case expects 77, so a destination that was never written cannot pass.
        Img d = Make(8, 1, 1, {77});
        // The third entry is the mask, which only the composite rows give a value that matters.
        TDib* ops[3] = {a.get(), b.get(), m.get()};
        EXPECT_EQ(c.op(*d.get(), ops), 1) << c.name;
        EXPECT_EQ(Read(d.get()), Bytes{BYTE(c.out)}) << c.name;
        // Operands and destination must be unlocked again after a successful call.
        EXPECT_TRUE(Unlocked(a.get()) && Unlocked(b.get()) && Unlocked(d.get()));
    }
}

// Operands of different formats: the grey value stands for each colour
// byte, grey and colour become inks; A stays the first argument.
TEST(ChannelMath, MixedFormats)
{
    // Colour bytes are stored blue, green, red. The conversion to inks gives grey 100 a K of 255 -
    // 100 = 155 and no other ink.
    const Bytes grey50 = {50}, grey100 = {100}, rgb = {10, 20, 30}, inks = {10, 20, 30, 40};
    // Each ink but K is 255 minus its colour byte: blue 0 gives Y 255, green 128 gives M 127 and
    // red 255 gives C 0. K stays 0.
    const Bytes orange = {0, 128, 255};  // inks K, Y, M, C = 0, 255, 127, 0
    // The destination has the richer of the two formats. Taking orange from the inks 10, 20, 30,
    // 40 computes 10 - 0, 20 - 255, 30 - 127 and 40 - 0, which clamps to 10, 0, 0, 40.
    struct Case {
        const char* name;
        Op op;
        unsigned short aBits;
        Bytes a;
        unsigned short bBits;
        Bytes b;
        unsigned short dBits;
        Bytes out;
    } cases[] = {
        {"grey A lighter than RGB B", kLighter, 8, grey50, 24, rgb, 24, {50, 50, 50}},
        {"grey A minus RGB B", Sub(1, 0), 8, grey100, 24, rgb, 24, {90, 80, 70}},
        {"RGB A minus grey B", Sub(1, 0), 24, rgb, 8, {5}, 24, {5, 15, 25}},
        {"grey A (inks 155, 0, 0, 0) lighter than inks", kLighter, 8, grey100, 32, inks, 32, {155, 20, 30, 40}},
        {"inks minus grey B", Sub(1, 0), 32, inks, 8, grey100, 32, {0, 20, 30, 40}},
        {"RGB A darker than inks", kDarker, 24, orange, 32, inks, 32, {0, 20, 30, 0}},
        {"inks minus RGB B", Sub(1, 0), 32, inks, 24, orange, 32, {10, 0, 0, 40}},
        {"RGB with RGB", kDiff, 24, rgb, 24, {30, 20, 10}, 24, {20, 0, 20}},
        {"inks with inks", kMul, 32, inks, 32, {255, 255, 255, 255}, 32, inks},
    };
    for (const auto& c : cases) {
        Img a = Make(c.aBits, 1, 1, c.a), b = Make(c.bBits, 1, 1, c.b), d = Make(c.dBits, 1, 1);
        TDib* ops[2] = {a.get(), b.get()};
        EXPECT_EQ(c.op(*d.get(), ops), 1) << c.name;
        EXPECT_EQ(Read(d.get()), c.out) << c.name;
    }
}

// Operands that do not fit are never read past their ends, and a
// destination of the wrong format is not written.
TEST(ChannelMath, Refusals)
{
    // The first two rows have an operand smaller than the destination; the other three have
    // fitting sizes but a destination format that does not suit the operands.
    struct Case {
        const char* name;
        unsigned short aBits;
        int aw, ah;
        unsigned short bBits;
        int bw, bh;
        unsigned short dBits;
        int dw, dh;
    } cases[] = {
        {"A narrower", 8, 2, 3, 8, 3, 3, 8, 3, 3},
        {"B shorter", 24, 3, 3, 24, 3, 2, 24, 3, 3},
        {"grey destination for colour", 24, 2, 2, 24, 2, 2, 8, 2, 2},
        {"colour destination for grey", 8, 2, 2, 8, 2, 2, 24, 2, 2},
        {"RGB destination for inks", 24, 2, 2, 32, 2, 2, 24, 2, 2},
    };
    for (const auto& c : cases) {
        Img a = Filled(c.aBits, c.aw, c.ah, 1), b = Filled(c.bBits, c.bw, c.bh, 2);
        Img d = Filled(c.dBits, c.dw, c.dh, 3);
        // The mask slot stays null: DibAdd needs only two operands, as the calls with two-element
        // arrays show.
        TDib* ops[3] = {a.get(), b.get(), nullptr};
        EXPECT_EQ(d->DibAdd(ops, 1, 0), 0) << c.name;
        // The expected length is the packed pixel data: 2 x 2 at 24 bits is 4 * 24 / 8 = 12 bytes.
        EXPECT_EQ(Read(d.get()), Bytes(size_t(c.dw * c.dh * c.dBits / 8), 3)) << c.name;
    }
    Img a = Filled(8, 2, 2, 1), b = Filled(8, 2, 2, 2), d = Filled(8, 2, 2, 3), rgbMask = Filled(24, 2, 2, 255);
    TDib* ops[3] = {a.get(), b.get(), nullptr};
    EXPECT_EQ(d->DibAdd(ops, 0, 0), 0);  // scale 0 divides by zero
    EXPECT_EQ(d->DibComposite(ops), 0);  // no mask
    // Size and values of this mask would fit, so its 24-bit format is the one reason left to
    // refuse.
    ops[2] = rgbMask.get();
    EXPECT_EQ(d->DibComposite(ops), 0);  // a mask must be grey
    EXPECT_EQ(Read(d.get()), Bytes(4, 3));
    // Larger operands are fine: their top-left part meets the destination.
    Img big = Make(8, 3, 2, {1, 2, 3, 4, 5, 6});
    Img small = Make(8, 2, 1, {0, 0});
    TDib* ops2[2] = {big.get(), big.get()};
    EXPECT_EQ(small->DibAdd(ops2, 1, 0), 1);
    // The destination takes 1 and 2 from the top row, each added to itself. Reading the bottom row
    // instead would give 8 and 10.
    EXPECT_EQ(Read(small.get()), (Bytes{2, 4}));
}

TEST(ChannelMath, CancelKeepsTheRowsDone)
{
    Img a = Filled(8, 2, 4, 10), b = Filled(8, 2, 4, 20), d = Filled(8, 2, 4, 0);
    TDib* ops[2] = {a.get(), b.get()};
    {
        // The inner block limits the lifetime of the cancel object to this one call.
        Cancel cancel(2);
        // The result is 0 although two rows were written, so a caller must not take 0 to mean that
        // the destination is untouched.
        EXPECT_EQ(d->DibAdd(ops, 1, 0), 0);
    }
    EXPECT_EQ(Read(d.get()), (Bytes{30, 30, 30, 30, 0, 0, 0, 0}));  // the top two rows
    // Leaving early must release the locks just as a full run does.
    EXPECT_TRUE(Unlocked(a.get()) && Unlocked(b.get()) && Unlocked(d.get()));
}
