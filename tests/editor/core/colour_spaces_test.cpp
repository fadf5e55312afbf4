// The integer and floating-point colour spaces: known values, the hue 240
// that means red, and round trips over the whole colour cube.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/core/colour_spaces.h"

namespace {

struct Triple {
    int a, b, c;
};

struct Case {
    Triple rgb, expected;
};

Triple ToHsb(Triple c)
{
    BYTE h, s, v;
    RGBTOHSB(BYTE(c.a), BYTE(c.b), BYTE(c.c), &h, &s, &v);
    return {h, s, v};
}

Triple ToHsl(Triple c)
{
    BYTE h, s, l;
    RGBTOHSL(BYTE(c.a), BYTE(c.b), BYTE(c.c), &h, &s, &l);
    return {h, s, l};
}

Triple FromHsb(Triple c)
{
    BYTE r, g, b;
    HSBTORGB(BYTE(c.a), BYTE(c.b), BYTE(c.c), &r, &g, &b);
    return {r, g, b};
}

Triple FromHsl(Triple c)
{
    BYTE r, g, b;
    HSLTORGB(BYTE(c.a), BYTE(c.b), BYTE(c.c), &r, &g, &b);
    return {r, g, b};
}

void ExpectTriple(Triple got, Triple want, int slack, const char* what, Triple from)
{
    EXPECT_TRUE(std::abs(got.a - want.a) <= slack && std::abs(got.b - want.b) <= slack &&
                std::abs(got.c - want.c) <= slack)
        << what << " of (" << from.a << ", " << from.b << ", " << from.c << ") gave (" << got.a << ", " << got.b
        << ", " << got.c << "), expected (" << want.a << ", " << want.b << ", " << want.c << ")";
}

} // namespace

TEST(ColourSpaces, IntegerHsbOfKnownColours)
{
    const Case cases[] = {
        {{255, 0, 0}, {0, 255, 255}},     {{0, 255, 0}, {80, 255, 255}},    {{0, 0, 255}, {160, 255, 255}},
        {{255, 0, 255}, {200, 255, 255}},  // numerator -255: (-10200 - 127) / 255 = -40, plus 240
        {{255, 0, 1}, {240, 255, 255}},    // just below red wraps to 240, not 0
        {{255, 255, 0}, {40, 255, 255}},  {{0, 0, 0}, {0, 0, 0}},           {{128, 128, 128}, {0, 0, 128}},
        {{200, 100, 50}, {13, 191, 200}},  // s = (150 x 255 + 100) / 200, h = (40 x 50 + 75) / 150
    };
    for (const Case& c : cases) ExpectTriple(ToHsb(c.rgb), c.expected, 0, "RGBTOHSB", c.rgb);
}

TEST(ColourSpaces, IntegerHslOfKnownColours)
{
    const Case cases[] = {
        {{255, 0, 0}, {0, 255, 128}},
        {{128, 128, 128}, {0, 0, 128}},
        {{255, 0, 255}, {201, 255, 128}},  // negative numerators round the other way than HSB
        {{0, 0, 255}, {160, 255, 128}},
        {{100, 50, 50}, {0, 85, 75}},      // l = 75, s = (255 x 50 + 75) / 150
        {{200, 250, 200}, {80, 213, 225}},  // l >= 128: s = (255 x 50 + 30) / 60
    };
    for (const Case& c : cases) ExpectTriple(ToHsl(c.rgb), c.expected, 0, "RGBTOHSL", c.rgb);
}

TEST(ColourSpaces, IntegerBackToColour)
{
    const Case hsb[] = {
        {{0, 255, 255}, {255, 0, 0}}, {{240, 255, 255}, {255, 0, 0}}, {{80, 255, 255}, {0, 255, 0}},
        {{160, 255, 255}, {0, 0, 255}}, {{200, 255, 255}, {255, 0, 255}}, {{123, 0, 77}, {77, 77, 77}},
        {{20, 255, 200}, {200, 100, 0}},  // half way to yellow: t = 200 x 0.5
    };
    for (const Case& c : hsb) ExpectTriple(FromHsb(c.rgb), c.expected, 0, "HSBTORGB", c.rgb);
    const Case hsl[] = {
        {{0, 255, 128}, {255, 1, 1}},  // red within one unit
        {{80, 255, 128}, {1, 255, 1}},
        {{50, 0, 90}, {90, 90, 90}},
    };
    for (const Case& c : hsl) ExpectTriple(FromHsl(c.rgb), c.expected, 0, "HSLTORGB", c.rgb);
}

// Every colour comes back near itself: a wrong sector or a swapped
// component is off by far more than the rounding of the hue scale. HSL
// loses more: a negative hue numerator rounds up by almost a unit and a half
// (232, 0, 26 has hue 237 and comes back as 232, 0, 15).
TEST(ColourSpaces, RoundTripsOverTheCube)
{
    int worstHsb = 0, worstHsl = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                Triple c{r, g, b};
                Triple x = FromHsb(ToHsb(c)), y = FromHsl(ToHsl(c));
                worstHsb = std::max({worstHsb, std::abs(x.a - r), std::abs(x.b - g), std::abs(x.c - b)});
                worstHsl = std::max({worstHsl, std::abs(y.a - r), std::abs(y.b - g), std::abs(y.c - b)});
            }
    EXPECT_LE(worstHsb, 4);
    EXPECT_LE(worstHsl, 12);
}

TEST(ColourSpaces, FloatingHsb)
{
    struct FloatCase {
        Triple rgb;
        double h, s, v;
    } cases[] = {
        {{255, 0, 0}, 0, 100, 100},   {{0, 0, 255}, 240, 100, 100}, {{255, 0, 255}, 300, 100, 100},
        {{255, 0, 1}, 359.764705882, 100, 100}, {{51, 51, 51}, 0, 0, 20},
    };
    for (const FloatCase& c : cases) {
        double h, s, v;
        RGBTOHSB(BYTE(c.rgb.a), BYTE(c.rgb.b), BYTE(c.rgb.c), &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-6) << c.rgb.a << "," << c.rgb.b << "," << c.rgb.c;
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
    }
    struct Back {
        double h, s, v;
        Triple rgb;
    } back[] = {
        {0, 100, 100, {255, 0, 0}},   {240, 100, 100, {0, 0, 255}}, {360, 100, 100, {255, 0, 0}},
        // 2.55 x 50 is just below 127.5 in binary floating point, so
        // e = 127; p = 0.5 + 2.55 x 50 x 0.5 = 64.25.
        {60, 50, 50, {127, 127, 64}},
        {0, 0, 40, {102, 102, 102}},   // e = 102.5
        // Out of range: brightness above 100 is 100, a negative hue turns once.
        {0, 0, 150, {255, 255, 255}}, {-120, 100, 100, {0, 0, 255}},
    };
    for (const Back& c : back) {
        BYTE r, g, b;
        HSBTORGB(c.h, c.s, c.v, &r, &g, &b);
        ExpectTriple({r, g, b}, c.rgb, 0, "floating HSBTORGB", {int(c.h), int(c.s), int(c.v)});
    }
}
