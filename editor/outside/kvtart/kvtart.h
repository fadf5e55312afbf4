// KVTART: the editor's text tool and colour selection.
//
// The text block (85 bytes and the text behind them; offsets in bytes):
//   0  16 bits  0 for a grey document, 1 for a colour one (set by the window)
//   2  8 bits   the document's depth, 8 or 24 (set by the window)
//   5  16 bits  the character size in pixels, 4..400 (0: 24)
//   7  8 bits   style: bit 0 bold, bit 1 vertical writing (縦書き)
//   8  8 bits   the face: 0 IPA Gothic, 1 IPA Mincho
//   61 32 bits  the text colour, packed for the depth (set by the window)
//   69 32 bits  the background colour: the rendered text lies on it and the
//               window keys it out as the transparent colour
//   75 RECT     the rendered text's rectangle relative to the click point
//   85 ...      the text in Shift-JIS, lines ending in CR LF, up to a zero
//               byte or the end of the block
// Values out of range are held to it; a text without its zero byte ends at
// the block's end.
//
// The colour record (7 bytes): the packed colour (32 bits), the model (8
// bits: 0 RGB, 1 RGB shown as hue, saturation and brightness or lightness,
// 2 CMYK inks, cyan in bits 0-7 ... black in bits 24-31), the document kind
// (16 bits: 0 grey, so the colour is an RGB grey; 1 colour).
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/types.h"

// Ordinal 2: the text dialog over the block *block (which it may move to
// hold the text); the handle of a packed DIB of the rendered text at the
// block's depth, or 0 when cancelled. The caller owns the DIB.
HGLOBAL KvtTextDialog(HWND owner, HGLOBAL FAR* block);
// Ordinal 9: releases a text block.
void KvtFreeText(HGLOBAL block);
// Ordinal 12: the colour dialog editing the 7-byte record in place; IDOK or
// IDCANCEL (the record untouched).
int KvtColorDialog(HWND owner, BYTE FAR* record);

namespace ts::kvtart {

constexpr DWORD kTextBlockBytes = 85;
constexpr int kKindAt = 0, kDepthAt = 2, kSizeAt = 5, kStyleAt = 7, kFaceAt = 8;
constexpr int kForeAt = 61, kBackAt = 69, kRectAt = 75;
constexpr BYTE kStyleBold = 1, kStyleVertical = 2;
constexpr int kMinSize = 4, kMaxSize = 400, kDefaultSize = 24;
constexpr std::size_t kMaxTextBytes = 4000;

struct TextSettings {
    std::string text; // Shift-JIS, lines ending in CR LF
    int size = kDefaultSize;
    int face = 0;
    bool bold = false;
    bool vertical = false;
    int depth = 24;
    DWORD fore = 0, back = 0xFFFFFF;
};

// The settings a block holds (a null or short block gives the defaults for
// what it lacks).
TextSettings ReadTextBlock(HGLOBAL block);
// Stores the settings (not the window's fields: kind, depth, colours),
// growing or shrinking the block behind *block for the text; false, with the
// block as it was, when it cannot be resized.
bool WriteTextBlock(HGLOBAL FAR* block, const TextSettings& s);
// Stores the rendered rectangle at byte 75.
void WriteTextRect(HGLOBAL block, int width, int height);

// The text set in the settings' face, size and style, anti-aliased from the
// background to the text colour, as a packed DIB of the settings' depth (8:
// grey levels with the identity table; 24: blue, green, red). 0 when there
// is nothing to draw, the face is missing or the picture is too large.
HGLOBAL RenderText(const TextSettings& s, int& width, int& height);

// Colour models.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
// Hue 0..359, saturation and brightness (or lightness) 0..100.
struct Hsx {
    int h = 0, s = 0, x = 0;
};
Hsx RgbToHsb(Rgb c);
Rgb HsbToRgb(Hsx c);
Hsx RgbToHsl(Rgb c);
Rgb HslToRgb(Hsx c);
// The grey level of a colour (0.299 R + 0.587 G + 0.114 B, rounded).
int GreyOf(Rgb c);
// Ink percentages and bytes.
int InkPercent(int byte);
int InkByte(int percent);

} // namespace ts::kvtart
