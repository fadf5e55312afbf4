// The embedder's settings (section jpeg of tesview.ini) and the size of a
// picture's thumbnail.
#pragma once

#include <cstdint>
#include <string_view>

namespace iconembed {

struct ThumbSettings {
    int largestWidth = 200;
    int largestHeight = 160;
    int mode = 3;    // _ENCODEJPEG mode: 0 grey, 1-3 colour sampling
    int quant = 10;  // _ENCODEJPEG scale
};

// Applies the stored texts ("200,160", "3", "10"); a text that does not
// give a usable value (empty, garbage, zero, out of range) keeps the default.
ThumbSettings ParseSettings(std::string_view size, std::string_view mode, std::string_view quant);

struct ThumbSize {
    int width = 0;
    int height = 0;
};

// False when the picture is smaller than the largest size in both
// directions (it gets no thumbnail); else the size that keeps its shape
// within the largest one, never below 1 x 1.
bool ThumbnailSize(int width, int height, const ThumbSettings& s, ThumbSize& out);

} // namespace iconembed
