/*
 * ParseSettings turns the stored texts into limits that are at least 1, and ThumbnailSize relies
 * on that when it scales a picture to them. Neither reports a bad setting: the default simply
 * stays.
 */
#include "viewer/tools/iconembed/thumb_settings.h"

#include <algorithm>

namespace iconembed {
namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A plain decimal number within lo..hi.
bool Number(std::string_view s, int lo, int hi, int& out)
{
    s = Trim(s);
    // Six digits at most keep v below 1000000, so it can't overflow.
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace

ThumbSettings ParseSettings(std::string_view size, std::string_view mode, std::string_view quant)
{
    ThumbSettings s;
    std::size_t comma = size.find(',');
    int w = 0, h = 0;
    // Width and height are taken together or not at all.
    if (comma != std::string_view::npos && Number(size.substr(0, comma), 1, 32767, w) &&
        Number(size.substr(comma + 1), 1, 32767, h)) {
        s.largestWidth = w;
        s.largestHeight = h;
    }
    // Number leaves its target untouched on failure, which keeps the default.
    Number(mode, 0, 3, s.mode);
    Number(quant, 1, 32767, s.quant);
    return s;
}

bool ThumbnailSize(int width, int height, const ThumbSettings& s, ThumbSize& out)
{
    if (width <= 0 || height <= 0) return false;
    if (width < s.largestWidth && height < s.largestHeight) return false;
    const std::int64_t w = width, h = height, lw = s.largestWidth, lh = s.largestHeight;
    // Compares the shapes without dividing. For 1600 x 1200 within 200 x 160, 256000 >= 240000, so
    // the width becomes 200 and the height 1200 * 200 / 1600 = 150.
    if (w * lh >= h * lw) {
        out.width = s.largestWidth;
        out.height = static_cast<int>(h * lw / w);
    } else {
        out.height = s.largestHeight;
        out.width = static_cast<int>(lh * w / h);
    }
    // A very flat picture can round to zero: 10000 x 20 gives 20 * 200 / 10000 = 0.
    out.width = std::max(out.width, 1);
    out.height = std::max(out.height, 1);
    return true;
}

} // namespace iconembed
