// Integer and floating-point hue, saturation, lightness and brightness.
// Every division of integers truncates toward zero. The integer HSB forms
// live in colour_spaces_inline.h, where the hue command inlines them.
#include "editor/core/colour_spaces.h"
#include "editor/core/colour_spaces_inline.h"

#include <algorithm>
#include <cmath>

namespace {

BYTE ToByte(int v) { return BYTE(std::clamp(v, 0, 255)); }

// The hue numerator of the sector the largest component opens.
int HueNumerator(int r, int g, int b, int max, int d)
{
    if (r == max) return g - b;
    if (g == max) return 2 * d + b - r;
    return 4 * d + r - g;
}

// (r, g, b) of the sector i of the p, q, t construction.
void Sector(int i, int v, int p, int q, int t, BYTE* r, BYTE* g, BYTE* b)
{
    int rr, gg, bb;
    switch (i) {
    case 0: rr = v, gg = t, bb = p; break;
    case 1: rr = q, gg = v, bb = p; break;
    case 2: rr = p, gg = v, bb = t; break;
    case 3: rr = p, gg = q, bb = v; break;
    case 4: rr = t, gg = p, bb = v; break;
    default: rr = v, gg = p, bb = q; break;
    }
    *r = ToByte(rr), *g = ToByte(gg), *b = ToByte(bb);
}

// One component of the lightness construction at hue angle a (degrees).
int LightPart(int a, int m1, int m2)
{
    if (a < 0) a += 360;
    else if (a > 360) a -= 360;
    if (a < 60) return m1 + ((m2 - m1) * a + 30) / 60;
    if (a < 180) return m2;
    if (a < 240) return m1 + ((m2 - m1) * (240 - a) + 30) / 60;
    return m1;
}

} // namespace

void RGBTOHSB(BYTE r, BYTE g, BYTE b, BYTE* h, BYTE* s, BYTE* v)
{
    int hh, ss, vv;
    ts::dib::FastRgbToHsb(r, g, b, hh, ss, vv, ts::dib::Hsb());
    *h = BYTE(hh), *s = BYTE(ss), *v = BYTE(vv);
}

void HSBTORGB(BYTE h, BYTE s, BYTE v, BYTE* r, BYTE* g, BYTE* b)
{
    ts::dib::FastHsbToRgb(h, s, v, *r, *g, *b, ts::dib::Hsb());
}

void RGBTOHSL(BYTE r, BYTE g, BYTE b, BYTE* h, BYTE* s, BYTE* l)
{
    int max = std::max({r, g, b}), min = std::min({r, g, b});
    if (max == min) {
        *l = BYTE(max), *s = 0, *h = 0;
        return;
    }
    int light = (max + min + 1) / 2, d = max - min, sum = max + min;
    int sat = light <= 127 ? (255 * d + sum / 2) / sum : (255 * d + (510 - sum) / 2) / (510 - sum);
    int hue = (40 * HueNumerator(r, g, b, max, d) + d / 2) / d;
    if (hue < 0) hue += 240;
    *h = BYTE(hue), *s = ToByte(sat), *l = BYTE(light);
}

void HSLTORGB(BYTE h, BYTE s, BYTE l, BYTE* r, BYTE* g, BYTE* b)
{
    if (s == 0) {
        *r = *g = *b = l;
        return;
    }
    int H = (60 * h + 20) / 40;
    double L = l / 255.0, S = s / 255.0;
    int m2 = int(0.5 + 255 * (L <= 0.5 ? L * (1 + S) : L + S - L * S));
    int m1 = 2 * l - m2;
    *r = ToByte(LightPart(H + 120, m1, m2));
    *g = ToByte(LightPart(H, m1, m2));
    *b = ToByte(LightPart(H - 120, m1, m2));
}

void RGBTOHSB(BYTE r, BYTE g, BYTE b, double* h, double* s, double* v)
{
    double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    double max = std::max({R, G, B}), min = std::min({R, G, B});
    double S = max != 0 ? (max - min) / max : 0, H = 0;
    if (S != 0) {
        double d = max - min;
        if (max == R) H = (G - B) / d;
        else if (max == G) H = (B - R) / d + 2;
        else H = (R - G) / d + 4;
        H *= 60;
        if (H < 0) H += 360;
    }
    *h = H, *s = S * 100, *v = max * 100;
}

void HSBTORGB(double h, double s, double v, BYTE* r, BYTE* g, BYTE* b)
{
    // Out-of-range or non-finite input is brought into range first: a byte
    // brightness above 255 or a hue sector below 0 would be garbage.
    v = std::isfinite(v) ? std::clamp(v, 0.0, 100.0) : 0.0;
    s = std::isfinite(s) ? std::clamp(s, 0.0, 100.0) : 0.0;
    h = std::isfinite(h) ? std::fmod(h, 360.0) : 0.0;
    if (h < 0) h += 360;
    int e = int(2.55 * v + 0.5);
    if (s == 0) {
        *r = *g = *b = ToByte(e);
        return;
    }
    double x = h / 60;
    int i = int(std::floor(x));
    double f = x - i, sf = s / 100;
    int p = int(0.5 + 2.55 * v * (1 - sf)), q = int(0.5 + 2.55 * v * (1 - sf * f)),
        t = int(0.5 + 2.55 * v * (1 - sf * (1 - f)));
    Sector(i, e, p, q, t, r, g, b);
}
