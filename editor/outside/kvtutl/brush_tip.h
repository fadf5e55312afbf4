// Brush tips: the tip record the document window reads, made from a few
// settings, and the 185-byte block the brush dialog edits.
//
// Tip record (64 bytes, 16-bit fields unless said):
//   0 shape (0 round, 1 square)   2 size in pixels (1..100)
//   4 strength (8 bits, 0..255: the blend's strength, from the pressure)
//   5 edge softness (0..100 %)    7 spacing (0..100 pixels of travel)
//   9 airbrush (0/1: paint falls off over the whole tip)
//   11 pressure setting (0..100; the pressure is 100 minus it)
//   13 maximum stamps per stroke (0..100, 0 = unlimited)
//   17 region of the tip's pixels, in tip coordinates
//   19, 21, 23, 25 bounds left, top, right, bottom around the hot spot
//   27, 29 clone offset x, y
//   47 coverage block: the width (16 bits), then the rows of coverage
//      bytes, 0 = no paint, 255 = full
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// Ordinal 70: releases the tip (record, region, coverage) and sets the
// handle to 0.
void KvtFreeTip(WORD FAR* tip);

// Ordinal 71: a tip of these settings, in the record's order (the window
// asks for 0, 10, 0, 1, 0, 0, x, 0, 0: a hard round tip of 10 pixels,
// spacing 1, pressure setting x). Values out of range are clamped. 0 when
// the memory is not there.
HGLOBAL KvtDefaultTip(WORD shape, WORD size, WORD softness, WORD spacing, WORD airbrush, WORD maxStamps, WORD pressure,
    WORD cloneX, WORD cloneY);

namespace ts::kvtutl {

constexpr DWORD kTipRecordBytes = 64;

struct TipSettings {
    int shape = 0, size = 10, softness = 0, spacing = 1, airbrush = 0, maxStamps = 0, pressure = 0;
    int cloneX = 0, cloneY = 0;
};

// Every field in its range: shape 0/1, size 1..100, softness, spacing,
// pressure and stamps 0..100, airbrush 0/1.
TipSettings Clamped(TipSettings s);

// The strength byte of a pressure setting: round((100 - p) x 255 / 100).
BYTE StrengthOf(int pressure);

struct TipShape {
    int left = 0, top = 0, right = 0, bottom = 0; // around the hot spot
    std::vector<BYTE> coverage; // (bottom - top) rows of (right - left)
};
TipShape ShapeOf(const TipSettings& s);

// A new record, or 0. MakeTip clamps the settings.
HGLOBAL MakeTip(const TipSettings& s);
// The settings of a record (clamped); false when it is not a tip record.
bool ReadTip(HGLOBAL tip, TipSettings& out);
// Gives the record new settings in place (new region and coverage, the old
// ones released); false, the record unchanged, when memory runs out.
bool RebuildTip(HGLOBAL tip, const TipSettings& s);

// The brush dialog's block (185 bytes). The window fills, by offset: 0, 2
// shape and size; 10 strength; 183 softness; 151, 155, 157 the three values
// with their ranges at 161/163, 169/171, 173/175 and their labels at 13, 55,
// 76 (texts up to the next field); 139, 143, 149 set when the first, second,
// third value is shown; 145 set when the second value is the pressure
// (100 - the pressure setting) rather than the setting itself.
constexpr DWORD kBrushBlockBytes = 185;

struct BrushValue {
    bool shown = false;
    std::string label; // code page 932
    int value = 0, low = 0, high = 100;
};

struct BrushDialogState {
    TipSettings tip;
    BrushValue values[3]; // spacing, pressure, stamps
    bool pressureInverted = true;
};

// The dialog's starting state from the block and the tip (the tip's own
// settings where the block does not carry them); every value in its range.
BrushDialogState ReadBrushBlock(const BYTE* block, const TipSettings& tip);
// The tip settings the dialog's state stands for.
TipSettings SettingsOf(const BrushDialogState& state);
// Writes the state back into the block's value fields.
void WriteBrushBlock(const BrushDialogState& state, BYTE* block);

} // namespace ts::kvtutl
