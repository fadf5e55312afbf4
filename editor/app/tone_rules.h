// The rules of the tone dialogs without their windows: how the level and
// gradation dialogs store what was typed, the gamma spin bar, the records of
// brightness and contrast and of the colour balance, the tone table's
// smoothing and the curve control's segment, and the histogram's bars.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/core/tone_records.h"

namespace tsedit {

// A real number as the dialogs read it: blanks, an optional sign, digits with
// at most one decimal point, nothing after. Anything else ("nan", "1e3",
// "0x1", "") does not parse and reads as 0, as an empty edit does.
bool ParseReal(std::string_view text, double& value);
double RealOrZero(std::string_view text);

// A record with no effect: levels 0 to 255, scale and gamma 1.
MAPDATA IdentityLevels();
// A gradation record with no effect: bounds 0 and 255, the three factors 1.
MAPDATA IdentityGradation();

// The level dialog's store: black and white clamped to 0..255 and ordered
// (black lowered to white), equal levels reset to 0, 255 and scale 1, gamma
// clamped to 0.1..8.0.
MAPDATA StoreLevels(int black, int white, double gamma);
// The density gradation's store: bounds B1 and B2 clamped to 0..255 and
// ordered, the rows' factor, origin and offset as given.
struct GradationRow {
    double a = 1;
    int b = 0, c = 0;
};
MAPDATA StoreGradation(int b1, int b2, const GradationRow (&rows)[3]);

// The gamma spin bar: position 810 - gamma x 100 (710 is gamma 1.0).
constexpr int kGammaSpinLow = 10, kGammaSpinHigh = 800;
int GammaSpinPosition(double gamma);
double GammaOfSpin(int position);
// One spin step up (-10, taken while the position stays above 10) or down
// (+10, while it stays at most 800); the new position.
int SpinGamma(int position, bool up);
// The position an edited gamma moves the bar to, or -1 when it stays.
int SpinOfEditedGamma(double gamma);

// Brightness and contrast: the record every channel gets from the picture's
// mean m and the contrast c (-100..100).
MAPDATA ContrastLevels(double mean, int contrast);

// The colour balance: v[t][row] for tone range t (shadow, gamma, highlight)
// and row C-R, M-G, Y-B (-100..100); the five records (record 0 unused, the
// K record 4 identity).
void BalanceLevels(const int (&v)[3][3], bool cmyk, MAPDATA (&out)[5]);

// Smooths a tone table: the residual from the straight line through its end
// points is averaged over 31 entries; the end points keep their values and
// the entries are clamped to 0..255.
void SmoothTable(std::uint8_t (&table)[256]);
// The curve control's Shift segment from (x0, y0) to (x1, y1) in the
// control's space (y down): table[x] = 255 - y for every x between.
// Points outside 0..255 are clamped first.
void CurveSegment(std::uint8_t (&table)[256], int x0, int y0, int x1, int y1);
// A level as the curve control shows it for a colour mode (CMYK, HSL and HSB
// in percent).
int CurveReading(int value, int mode);

// Height (0..100) of the histogram's bar for `count` of `total` pixels: a
// level holding a 64th of the pixels reaches the top.
int HistogramBar(std::uint32_t count, std::int32_t total);

} // namespace tsedit
