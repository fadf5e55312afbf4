/*
 * Computes the records, tables and readings behind the tone dialogs as plain functions that share
 * no state. The functions that build a record start from an identity record and overwrite the
 * fields their input determines, so the rest stay neutral. SmoothTable and CurveSegment change the
 * caller's table in place.
 */
#include "editor/app/tone_rules.h"

#include <algorithm>
#include <cmath>

#include "editor/app/command_ids.h"

namespace tsedit {

bool ParseReal(std::string_view text, double& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double v = 0, unit = 1;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        ++digits;
        if (point) {
            unit /= 10;
            v += (c - '0') * unit;
        } else {
            v = v * 10 + (c - '0');
        }
    }
    // Rejects texts without a digit, such as "-" or ".", and digit strings so long that they
    // overflow to infinity; ".5" and "5." pass.
    if (!digits || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

double RealOrZero(std::string_view text)
{
    double v = 0;
    return ParseReal(text, v) ? v : 0.0;
}

MAPDATA IdentityLevels()
{
    MAPDATA m;
    m.low = 0;
    m.high = 255;
    m.scale = 1.0;
    m.gamma = 1.0;
    return m;
}

MAPDATA IdentityGradation()
{
    MAPDATA m = IdentityLevels();
    for (double& a : m.slope) a = 1.0;
    return m;
}

namespace {

// Both bounds into 0..255, the first lowered to the second when above it.
void OrderBounds(int& first, int& second)
{
    first = std::clamp(first, 0, 255);
    second = std::clamp(second, 0, 255);
    if (first > second) first = second;
}

} // namespace

MAPDATA StoreLevels(int black, int white, double gamma)
{
    MAPDATA m = IdentityLevels();
    OrderBounds(black, white);
    if (black != white) {
        m.low = std::int16_t(black);
        m.high = std::int16_t(white);
        // Both ends count as levels: 64 to 191 are 128 levels, giving a scale of 2.
        m.scale = 256.0 / (white - black + 1);
    }
    m.gamma = std::isfinite(gamma) ? std::clamp(gamma, 0.1, 8.0) : 0.1;
    return m;
}

MAPDATA StoreGradation(int b1, int b2, const GradationRow (&rows)[3])
{
    MAPDATA m = IdentityGradation();
    OrderBounds(b1, b2);
    m.low = std::int16_t(b1);
    m.high = std::int16_t(b2);
    for (int r = 0; r < 3; ++r) {
        m.slope[r] = std::isfinite(rows[r].a) ? rows[r].a : 1.0;
        // The clamp comes before the cast, or 40000 would wrap to a negative origin.
        m.xorigin[r] = std::int16_t(std::clamp(rows[r].b, -32768, 32767));
        m.yorigin[r] = std::int16_t(std::clamp(rows[r].c, -32768, 32767));
    }
    return m;
}

// Gammas come from "%4.1f" texts: a hair of slack keeps 0.1 x 100 (just
// above 10 in binary) at position 800.
int GammaSpinPosition(double gamma)
{
    double p = 810.0 - std::clamp(gamma, 0.0, 9.0) * 100.0;
    return int(std::trunc(p + (p >= 0 ? 1e-7 : -1e-7)));
}

double GammaOfSpin(int position) { return (810 - position) / 100.0; }

int SpinGamma(int position, bool up)
{
    int next = position + (up ? -10 : 10);
    // Up from 30 gives 20, but from 20 the next stop, 10, is not above the low limit and the
    // position stays; down from 790 still reaches 800.
    if (up ? next > kGammaSpinLow : next <= kGammaSpinHigh) return next;
    return position;
}

int SpinOfEditedGamma(double gamma)
{
    if (!std::isfinite(gamma) || gamma < -1 || gamma > 9) return -1;
    int p = GammaSpinPosition(gamma);
    // Gamma 8.0 maps to 10 and gamma 0 to 810, so both leave the bar where it is.
    return p >= 11 && p <= kGammaSpinHigh ? p : -1;
}

MAPDATA ContrastLevels(double mean, int contrast)
{
    MAPDATA m = IdentityLevels();
    mean = std::isfinite(mean) ? std::clamp(mean, 0.0, 255.0) : 0.0;
    if (contrast >= 100) {
        m.low = m.high = std::int16_t(std::trunc(mean));
        m.scale = 256;
        return m;
    }
    // e is the width of the level window around the mean: contrast 50 gives 127, -100 gives 511.
    // For contrasts below 100 it is at least 2, so the division by e is defined.
    int e = int(std::trunc(256 - (256.0 * contrast + 0.5) / 100));
    int black = int(std::trunc(mean - e / 2));
    int white = black + e;
    // A window over an edge is shifted, not cut, so its width holds: with e 127, a mean of 30
    // gives -33..94, which becomes 0..127. A window wider than 255 ends up past 255 or below 0 at
    // its other end.
    if (black < 0) {
        white = e;
        black = 0;
    } else if (white > 255) {
        black = 255 - e;
        white = 255;
    }
    m.low = std::int16_t(black);
    m.high = std::int16_t(white);
    m.scale = 256.0 / e;
    return m;
}

namespace {

// One row of the shadow or highlight triple into the three accumulators:
// the row's own channel (red, green, blue) moves toward the colour at the
// slider's right end for positive values, toward its opposite otherwise.
void ShadowRow(int row, int v, int (&s)[3])
{
    if (v > 0) {
        for (int k = 0; k < 3; ++k)
            if (k != row) s[k] += v;
    } else {
        s[row] -= v;
    }
}

void HighlightRow(int row, int v, int (&h)[3])
{
    if (v < 0) {
        for (int k = 0; k < 3; ++k)
            if (k != row) h[k] -= v;
    } else {
        h[row] += v;
    }
}

// Gamma 256 / (g + 256); a divisor below 32 (g at or below -224, where the
// division would reach zero or turn negative) takes the dialogs' top gamma.
double BalanceGamma(int g) { return g + 256 < 32 ? 8.0 : 256.0 / (g + 256); }

} // namespace

void BalanceLevels(const int (&values)[3][3], bool cmyk, MAPDATA (&out)[5])
{
    int v[3][3];
    for (int t = 0; t < 3; ++t)
        for (int r = 0; r < 3; ++r) v[t][r] = cmyk ? -values[t][r] : values[t][r];
    int s[3] = {}, h[3] = {};
    for (int r = 0; r < 3; ++r) {
        ShadowRow(r, v[0][r], s);
        HighlightRow(r, v[2][r], h);
    }
    // Taking off the smallest sum drops what the three channels share: all shadow rows at 20 give
    // sums of 40 each and blacks of 0.
    int sMin = std::min({s[0], s[1], s[2]}), hMin = std::min({h[0], h[1], h[2]});
    // A gamma row raises its own channel's sum and lowers the other two: 50 in the first row alone
    // gives 50, -50, -50.
    int g[3] = {v[1][0] - v[1][1] - v[1][2], -v[1][0] + v[1][1] - v[1][2], -v[1][0] - v[1][1] + v[1][2]};
    out[0] = IdentityLevels();
    out[4] = IdentityLevels();
    for (int k = 0; k < 3; ++k) {
        MAPDATA& m = out[k + 1];
        m = IdentityLevels();
        // With the sliders at their ends black can reach 200 and white fall to 56.
        int black = s[k] - sMin, white = 256 + hMin - h[k];
        m.low = std::int16_t(black);
        m.high = std::int16_t(white);
        // When black passes white the scale is never read; keep it harmless.
        m.scale = white - black + 1 > 0 ? 256.0 / (white - black + 1) : 1.0;
        m.gamma = BalanceGamma(g[k]);
    }
}

void SmoothTable(std::uint8_t (&p)[256])
{
    static constexpr std::int32_t w[16] = {796, 781, 736, 665, 579, 484, 389, 300, 222, 159, 108, 72, 45, 27, 16, 9};
    int d = p[255] - p[0];
    // The residuals are taken from the whole table first, because the loop below overwrites p
    // while neighbours still need the old values.
    std::int32_t line[256], r[256];
    for (int i = 0; i < 256; ++i) {
        line[i] = p[0] + d * i / 255; // C++ division truncates toward zero
        r[i] = p[i] - line[i];
    }
    for (int i = 1; i < 255; ++i) {
        std::int32_t sum = w[0] * r[i];
        // Past either end the index sticks at an end point, whose residual is 0. The weights add
        // up to 9980, so an even residual of 100 comes out as 99.
        for (int k = 1; k <= 15; ++k) sum += w[k] * (r[std::max(i - k, 0)] + r[std::min(i + k, 255)]);
        p[i] = std::uint8_t(std::clamp(line[i] + sum / 10000, 0, 255));
    }
}

void CurveSegment(std::uint8_t (&table)[256], int x0, int y0, int x1, int y1)
{
    x0 = std::clamp(x0, 0, 255), y0 = std::clamp(y0, 0, 255);
    x1 = std::clamp(x1, 0, 255), y1 = std::clamp(y1, 0, 255);
    if (x1 < x0) std::swap(x0, x1), std::swap(y0, y1);
    int dy = y1 - y0;
    // One more than dy, away from zero, spreads the steps over x1 - x0 + 1 columns: (0, 0) to (3,
    // 3) gives 0, 1, 2, 3. A flat segment has e = -1, and its offset truncates to 0 in every
    // column.
    int e = dy <= 0 ? dy - 1 : dy + 1;
    for (int x = x0; x <= x1; ++x) {
        int y = y0 + int(std::trunc(0.5 + double(x - x0) * e / (x1 - x0 + 1)));
        table[x] = std::uint8_t(255 - std::clamp(y, 0, 255));
    }
}

int CurveReading(int value, int mode)
{
    if (mode == kModeCmyk || mode == kModeHsl || mode == kModeHsb) return int(std::trunc(value * 100 / 255.0 + 0.5));
    return value;
}

int HistogramBar(std::uint32_t count, std::int32_t total)
{
    // At least 1, so a total under 64 does not divide by zero; with 6400 pixels the unit is 100
    // and a count of 50 gives a bar of 50.
    std::int64_t unit = std::max<std::int64_t>(1, total / 64);
    return int(std::min<std::int64_t>(100, std::int64_t(count) * 100 / unit));
}

} // namespace tsedit
