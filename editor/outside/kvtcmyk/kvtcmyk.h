// KVTCMYK: the editor's ink conversions and ink settings. Packed values: red
// bits 0-7, green 8-15, blue 16-23 for colours; cyan bits 0-7, magenta 8-15,
// yellow 16-23, black 24-31 for inks.
#pragma once

#include <array>

#include "platform/kernel/types.h"

// Ordinal 2: the colour of the inks c, m, y, k.
DWORD KvtCmykToRgb(BYTE c, BYTE m, BYTE y, BYTE k);
// Ordinal 3: writes cyan, magenta, yellow, black to out[0..3] and returns the
// same four values packed, with the black generation in force.
DWORD KvtRgbToCmyk(BYTE FAR* out, BYTE r, BYTE g, BYTE b);
// Ordinal 4: the modal dialog of the black generation, kept in the library
// and in its settings file (KVTCMYK.INI, section Ink, key BlackGeneration).
// IDOK when a new setting was taken, IDCANCEL when not.
int KvtInkDialog(HWND owner);

namespace ts::kvtcmyk {

// The share of the grey component black takes, 0..100 % (default 100: greys
// with black alone). Values out of range are held to it.
int BlackGeneration();
void SetBlackGeneration(int percent);
// Ordinal 3 at a given black generation.
DWORD RgbToCmykAt(int percent, BYTE* out, BYTE r, BYTE g, BYTE b);

// Ordinal 3 at one black generation as tables, for loops over many pixels:
// with m the largest of r, g, b, the black is black[m] and cyan, magenta,
// yellow are ink[m][r], ink[m][g], ink[m][b] (entries above m are unused).
// The values are RgbToCmykAt's.
struct InkTables {
    std::array<BYTE, 256> black;
    std::array<std::array<BYTE, 256>, 256> ink;
};
void MakeInkTables(int percent, InkTables& tables);

// The settings file and its keys.
constexpr const char* kSettingsFile = "KVTCMYK.INI";
constexpr const char* kInkSection = "Ink";
constexpr const char* kBlackKey = "BlackGeneration";

// Takes the black generation stored in the settings file (100 without one).
void LoadSettings();

} // namespace ts::kvtcmyk
