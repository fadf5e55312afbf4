// The colour dialog's models: hue, saturation and brightness or lightness
// over RGB, grey levels and ink percentages.
#include <algorithm>
#include <cmath>

#include "editor/outside/kvtart/kvtart.h"

namespace ts::kvtart {

namespace {

// Halves round away from zero, so 127.5 becomes 128.
int Round(double v) { return int(std::lround(v)); }

// Hue in degrees of a colour whose largest and smallest channels differ.
double HueOf(Rgb c, int high, int low)
{
    // Holding the difference as a double keeps the divisions below fractional. The caller must
    // rule out equal channels, or this divides by zero.
    const double d = high - low;
    double h;
    if (high == c.r)
        h = (c.g - c.b) / d;
    else if (high == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    // Red on top gives -1..1, green 1..3 and blue 3..5, in steps of 60 degrees. For 255, 0, 128
    // the value is -128 / 255, about -30.1 degrees, which the next line turns into 329.9.
    h *= 60;
    return h < 0 ? h + 360 : h;
}

// The colour of hue h (degrees) with chroma and the added lightness, 0..1.
Rgb FromChroma(double h, double chroma, double add)
{
    // The double fmod brings any whole hue into 0..360, with 360 itself becoming 0: -30 turns into
    // 330 and hp into 5.5. The switch therefore sees 0..5.
    const double hp = std::fmod(std::fmod(h, 360) + 360, 360) / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(hp, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (int(hp)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    return Rgb{Round((r + add) * 255), Round((g + add) * 255), Round((b + add) * 255)};
}

// A hue such as 359.6 rounds to 360, and the remainder brings it back to 0.
int Hue360(double h) { return Round(h) % 360; }

} // namespace

Hsx RgbToHsb(Rgb c)
{
    const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    Hsx out;
    out.x = Round(high * 100.0 / 255);
    // A grey has no hue, so hue and saturation stay 0. Leaving here also keeps black from dividing
    // by a high of 0 below.
    if (high == low) return out;
    out.h = Hue360(HueOf(c, high, low));
    out.s = Round((high - low) * 100.0 / high);
    return out;
}

Rgb HsbToRgb(Hsx c)
{
    const double v = std::clamp(c.x, 0, 100) / 100.0, s = std::clamp(c.s, 0, 100) / 100.0;
    const double chroma = v * s;
    // Adding v - chroma to every channel puts the largest at v and the smallest at v - chroma.
    return FromChroma(c.h, chroma, v - chroma);
}

Hsx RgbToHsl(Rgb c)
{
    const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    Hsx out;
    const double l = (high + low) / 510.0;
    out.x = Round(l * 100);
    if (high == low) return out;
    out.h = Hue360(HueOf(c, high, low));
    const double d = (high - low) / 255.0;
    // The divisor is the largest chroma this lightness allows, and it is above 0 because the
    // channels differ. For 200, 100, 100 it is about 0.824 and d is 0.392, which gives 48.
    out.s = Round(d / (1 - std::fabs(2 * l - 1)) * 100);
    return out;
}

Rgb HslToRgb(Hsx c)
{
    const double l = std::clamp(c.x, 0, 100) / 100.0, s = std::clamp(c.s, 0, 100) / 100.0;
    const double chroma = (1 - std::fabs(2 * l - 1)) * s;
    // Half the chroma lies on each side of the lightness, so the largest and smallest channels
    // average to l.
    return FromChroma(c.h, chroma, l - chroma / 2);
}

// The weights add up to 1000, so a grey keeps its own level; the 500 rounds to nearest.
int GreyOf(Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000; }

// Adding 127 rounds to the nearest percent: byte 128 gives 12927 / 255 = 50, and InkByte(50) gives
// 12800 / 100 = 128 again.
int InkPercent(int byte) { return (std::clamp(byte, 0, 255) * 100 + 127) / 255; }
int InkByte(int percent) { return (std::clamp(percent, 0, 100) * 255 + 50) / 100; }

} // namespace ts::kvtart
