// The print server's settings and where a picture lands on the page. The
// settings live in PRINT.INI (the Windows folder), section [setup]: the
// paper, the orientation, whether the picture is fitted to the page or
// printed at the size its resolution gives, and the number of copies.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/types.h"

namespace printsrv {

enum class Paper { A4, A3, A5, B4, B5, Letter, Legal };
constexpr int kPaperCount = 7;

struct PrintSettings {
    Paper paper = Paper::A4;
    bool landscape = false;
    bool fit = true; // else the picture's own size
    int copies = 1; // 1..99
};
constexpr int kMaxCopies = 99;

// A text written here in UTF-8, as the system shows it (code page 932).
std::string Sjis(const char* utf8);

// The paper's name in the dialog and in the settings file ("A4", "Letter").
const char* PaperName(Paper p);
// The paper code of the printer's DEVMODE (DMPAPER_A4 ...).
std::int16_t PaperCode(Paper p);

PrintSettings LoadSettings();
bool SaveSettings(const PrintSettings& s);

struct Placement {
    int x, y, width, height; // device pixels on the page
};

// Where a picture of w x h pixels at `pixelsPerMetre` (0: 72 per inch) goes
// on a page of pageW x pageH device pixels at `dpi`: inside margins of 10 mm,
// fitted (aspect kept) and centred, or at its own size, centred, as much of
// it as the page holds.
Placement PlacePicture(int w, int h, long pixelsPerMetre, int pageW, int pageH, int dpi, bool fit);

} // namespace printsrv
