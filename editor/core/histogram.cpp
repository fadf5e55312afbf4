// Histograms and means per channel, over the whole image or over the pixels
// of a rectangle that the selection mask marks (value 128 or more).
#include <array>
#include <cmath>
#include <optional>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"

using namespace ts::dib;

namespace {

using Counts = std::array<std::array<DWORD, 256>, 5>;

// Records an image fills: 1 for grey and the HSL and HSB views (the
// luminance), 4 for RGB, 5 for CMYK.
int RecordsOf(const TDib& d)
{
    switch (d.Header.biBitCount) {
    case 8: return 1;
    case 24: return d.Mode == MODE_RGB ? 4 : 1;
    case 32: return 5;
    default: return 0;
    }
}

// Adds one pixel to the local counts: record 0 the level or luminance, then
// the channels in record order.
inline void CountPixel(const BYTE* p, int bytes, int records, Counts& c)
{
    if (bytes == 1) {
        ++c[0][p[0]];
    } else if (bytes == 3) {
        ++c[0][TDib::GetGreyVal(p[2], p[1], p[0])];
        if (records == 4) ++c[1][p[2]], ++c[2][p[1]], ++c[3][p[0]];
    } else {
        ++c[0][TDib::GetGreyVal(p[3], p[2], p[1], p[0])];
        ++c[1][p[3]], ++c[2][p[2]], ++c[3][p[1]], ++c[4][p[0]];
    }
}

// Counts the image (rect null) or the masked rectangle into hist; the
// number of records filled, 0 when nothing could be counted.
int Count(TDib& img, HISTDATA* hist, const RECT* rect, TDib* mask, const char* text, bool withMax)
{
    int records = RecordsOf(img);
    if (!hist || !records) return 0;
    for (int r = 0; r < records; ++r)
        if (!hist[r].counts) return 0;
    Pixels p(&img);
    if (!p) return 0;
    std::optional<Pixels> m;
    RECT area{0, 0, std::int16_t(p.width), std::int16_t(p.height)};
    if (rect) {
        if (!IsMaskFor(mask, p.width, p.height)) return 0;
        m.emplace(mask);
        if (!*m) return 0;
        area = ClipToImage(*rect, p.width, p.height);
    }
    for (int r = 0; r < records; ++r) hist[r].max = 0, hist[r].total = 0;
    Counts c{};
    RowProgress progress(img, text, DWORD(area.bottom - area.top), false);
    for (LONG y = area.top; y < area.bottom; ++y) {
        const BYTE* q = p.at(area.left, y);
        if (!m) {
            for (LONG x = area.left; x < area.right; ++x, q += p.bytes) CountPixel(q, p.bytes, records, c);
        } else {
            const BYTE* w = m->at(area.left, y);
            for (LONG x = area.left; x < area.right; ++x, q += p.bytes, ++w)
                if (*w >= 128) CountPixel(q, p.bytes, records, c);
        }
        progress.step();
    }
    for (int r = 0; r < records; ++r) {
        for (int v = 0; v < 256; ++v) {
            if (!c[r][v]) continue;
            hist[r].counts[v] += c[r][v];
            hist[r].total += LONG(c[r][v]);
            if (withMax) hist[r].max = BYTE(v);
        }
    }
    return records;
}

// Σ v x counts[v] and Σ v² x counts[v].
void Sums(const HISTDATA& h, double& s1, double& s2)
{
    s1 = s2 = 0;
    for (int v = 0; v < 256; ++v) {
        double c = h.counts ? double(h.counts[v]) : 0.0;
        s1 += v * c;
        s2 += double(v) * v * c;
    }
}

} // namespace

void TDib::CalcHist(int n, HISTDATA* hist)
{
    for (int r = 0; hist && r < n; ++r) {
        HISTDATA& h = hist[r];
        h.mean = h.deviation = 0;
        if (h.total <= 1) continue;
        double s1, s2, total = double(h.total);
        Sums(h, s1, s2);
        h.mean = s1 / total;
        // Rounding can take the variance of a uniform picture just below 0.
        double variance = (s2 - s1 * s1 / total) / (total - 1);
        h.deviation = variance > 0 ? std::sqrt(variance) : 0.0;
    }
}

void TDib::CalcMean(int n, HISTDATA* hist)
{
    for (int r = 0; hist && r < n; ++r) {
        HISTDATA& h = hist[r];
        h.mean = 0;
        if (h.total == 0) continue;
        double s1, s2;
        Sums(h, s1, s2);
        h.mean = s1 / double(h.total);
    }
}

int TDib::GetHist(HISTDATA* hist)
{
    int n = Count(*this, hist, nullptr, nullptr, kTextHistogram, true);
    if (n) CalcHist(n, hist);
    return n ? 1 : 0;
}

int TDib::GetHist(HISTDATA* hist, RECT* rect, TDib* mask)
{
    if (!rect) return 0;
    int n = Count(*this, hist, rect, mask, kTextHistogram, true);
    if (n) CalcHist(n, hist);
    return n ? 1 : 0;
}

int TDib::GetMean(HISTDATA* hist)
{
    int n = Count(*this, hist, nullptr, nullptr, kTextMean, false);
    if (n) CalcMean(n, hist);
    return n ? 1 : 0;
}

int TDib::GetMean(HISTDATA* hist, RECT* rect, TDib* mask)
{
    if (!rect) return 0;
    int n = Count(*this, hist, rect, mask, kTextMean, false);
    if (n) CalcMean(n, hist);
    return n ? 1 : 0;
}
