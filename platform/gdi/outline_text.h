// Text set in one of the installed Japanese outline faces as an anti-aliased
// coverage picture, for programs that paint text into their own pictures
// (the editor's text tool): any pixel size, bold, horizontal lines or
// vertical columns (read top to bottom, the columns right to left).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ts::gdi {

enum class OutlineFace { Gothic, Mincho };
constexpr int kOutlineFaceCount = 2;

struct OutlineTextStyle {
    OutlineFace face = OutlineFace::Gothic;
    int pixelSize = 24; // the em height, 4..1000
    bool bold = false;
    bool vertical = false;
};

// Coverage 0 (no ink) .. 255 (full ink), top row first, width bytes a row.
struct CoverageImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> cover;
    int at(int x, int y) const { return cover[static_cast<std::size_t>(y) * width + x]; }
};

// True when the face's font file is installed.
bool OutlineFaceAvailable(OutlineFace face);
// The face's name in Shift-JIS ("IPAゴシック") or in English ("IPA Gothic").
const char* OutlineFaceName(OutlineFace face, bool japanese);

// Sets Shift-JIS text (lines end at CR LF, LF or CR) in the style. The
// picture spans the lines' full cells, so an empty line still takes its
// room; a text of no characters gives an empty picture. False when the face
// is not installed or the picture would exceed 32767 pixels either way.
bool SetOutlineText(std::string_view sjis, const OutlineTextStyle& style, CoverageImage& out);

} // namespace ts::gdi
