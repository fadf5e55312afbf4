// Text output: TextOut, extents, metrics and DrawText on Shift-JIS bytes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/surface_dc.h"

using namespace ts::gdi;

namespace {

// Shift-JIS lead bytes come in two ranges; the gap from 0xA0 to 0xDF is left out because
// half-width katakana there are single bytes.
bool Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Characters of a byte string: single bytes, or lead byte + trail byte.
template <typename F>
void ForEachChar(const char* s, int n, F&& f)
{
    // The callback gets the byte index, the byte length and the code, with the lead byte in the
    // high half. Bytes 82 A0 41 give (0, 2, 0x82A0) and then (2, 1, 0x41). A lead byte with
    // nothing after it inside `n` is passed as a single byte, so the trail byte is never read past
    // the end.
    for (int i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (Lead(b) && i + 1 < n) {
            f(i, 2, static_cast<std::uint16_t>((b << 8) | static_cast<unsigned char>(s[i + 1])));
            i += 2;
        } else {
            f(i, 1, static_cast<std::uint16_t>(b));
            ++i;
        }
    }
}

// Falls back to the system font when the handle in the DC finds no font. The result is
// dereferenced unchecked, so the stock system font must be findable whenever text is measured or
// drawn.
const FontObj& FontOf(DcObj& dc)
{
    const FontObj* f = FindFont(dc.st.font);
    if (!f) f = FindFont(Stock(SYSTEM_FONT));
    return *f;
}

// Sums glyph advances, so the width is in device pixels. Callers that answer in logical units
// convert it afterwards.
int Extent(const FontObj& font, const char* s, int n)
{
    int w = 0;
    ForEachChar(s, n, [&](int, int, std::uint16_t c) { w += GlyphOf(font, c).advance; });
    return w;
}

// A negative count means the text ends at its NUL; zero or more is taken as a byte count, not a
// character count.
int TextLength(LPCSTR text, int count) { return count < 0 ? static_cast<int>(std::strlen(text)) : count; }

// Draws text with its cell top-left at surface point (x, y), clipped to
// `clip`; underlines the character starting at byte `underline` (or none).
void PaintText(DcObj& dc, Surface& s, const Region& clip, int x, int y, const char* text, int n, int underline)
{
    const FontObj& font = FontOf(dc);
    const FontMetrics fm = MetricsOf(font);
    ColourMapper m(dc, s);
    const int width = Extent(font, text, n);
    // The background is filled once for the whole string before any glyph is drawn, since filling
    // it later would cover the ink.
    if (dc.st.bkMode == OPAQUE && width > 0) {
        Painter bg(s, clip, R2_COPYPEN);
        bg.setInk(SolidInk(m, dc.st.bkColor));
        bg.rect(IntRect{x, y, x + width, y + fm.height});
    }
    Painter ink(s, clip, R2_COPYPEN);
    ink.setInk(SolidInk(m, dc.st.textColor));
    const bool underlineAll = font.lf.lfUnderline != 0;
    int pen = x;
    ForEachChar(text, n, [&](int at, int, std::uint16_t c) {
        const Glyph& g = GlyphOf(font, c);
        // The pen and the baseline place the glyph: `left` shifts it from the pen, and `top`
        // counts upwards from the baseline, which lies `ascent` below the cell top.
        const int gx = pen + g.left, gy = y + fm.ascent - g.top;
        for (int row = 0; row < g.height; ++row) {
            // Glyph bits hold one byte per pixel, `width` bytes to a row.
            const std::uint8_t* bits = g.bits.data() + static_cast<std::size_t>(row) * g.width;
            for (int col = 0; col < g.width;) {
                if (!bits[col]) {
                    ++col;
                    continue;
                }
                // Set pixels are gathered into runs, so that each run costs one span call. A row 0
                // 1 1 0 1 gives the runs [1, 3) and [4, 5), the end being the first column not
                // set.
                int end = col;
                while (end < g.width && bits[end]) ++end;
                ink.span(gy + row, gx + col, gx + end);
                col = end;
            }
        }
        // The rule covers the whole advance, not just the inked part, so the rules of neighbouring
        // characters join. `at` is a byte index, which is why -1 underlines nothing.
        if (underlineAll || at == underline) ink.span(y + fm.ascent + 1, pen, pen + g.advance);
        pen += g.advance;
    });
}

} // namespace

// Maps the reference point to device pixels first and applies the alignment after that, because
// the font's width and heights are device pixels too. Without a target surface nothing is painted,
// but the call still succeeds and the current position can still move.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !text) return FALSE;
    const int n = TextLength(text, count);
    Surface* s = TargetOf(*dc);
    const FontObj& font = FontOf(*dc);
    const FontMetrics fm = MetricsOf(font);
    const int width = Extent(font, text, n);
    // With TA_UPDATECP the x and y arguments are ignored and the current position, kept in logical
    // units, is used instead.
    const bool updateCp = (dc->st.textAlign & TA_UPDATECP) != 0;
    int px = MapX(*dc, updateCp ? dc->st.curX : x), py = MapY(*dc, updateCp ? dc->st.curY : y);
    // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask for the whole horizontal
    // field and the result must be compared for equality, not tested as a flag. With a width of
    // 40, a point at 100 starts the text at 80 when centred and at 60 when right-aligned.
    const UINT h = dc->st.textAlign & TA_CENTER;
    if (h == TA_CENTER)
        px -= width / 2;
    else if (h == TA_RIGHT)
        px -= width;
    // TA_BASELINE likewise covers the bit of TA_BOTTOM. PaintText wants the top of the cell, so
    // the point is moved up by the ascent or by the full height.
    const UINT v = dc->st.textAlign & TA_BASELINE;
    if (v == TA_BASELINE)
        py -= fm.ascent;
    else if (v == TA_BOTTOM)
        py -= fm.height;
    if (s) PaintText(*dc, *s, ClipOf(*dc), px, py, text, n, -1);
    // `px` is in device pixels, so the end of the text is mapped back before it is stored as the
    // logical current position.
    if (updateCp && h == TA_LEFT) dc->st.curX = UnmapX(*dc, px + width);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE FAR* size)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !text || !size) return FALSE;
    const FontObj& font = FontOf(*dc);
    // Fonts are realised in device pixels; the answer is in logical units.
    size->cx = static_cast<std::int16_t>(UnscaleX(*dc, Extent(font, text, TextLength(text, count))));
    size->cy = static_cast<std::int16_t>(UnscaleY(*dc, MetricsOf(font).height));
    return TRUE;
}

// Packs the extent with the width in the low word and the height in the high word: 40 by 16 gives
// 0x00100028. Failure gives 0.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count)
{
    SIZE sz{};
    if (!GetTextExtentPoint(hdc, text, count, &sz)) return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(sz.cx), static_cast<WORD>(sz.cy)));
}

// The structure is cleared first, so fields not assigned below read as zero. Heights and widths
// are scaled to logical units like the answers of GetTextExtentPoint, which keeps the two
// consistent for layout.
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC FAR* tm)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !tm) return FALSE;
    const FontObj& font = FontOf(*dc);
    const FontMetrics fm = MetricsOf(font);
    *tm = TEXTMETRIC{};
    // Device pixels of the realised font, answered in logical units.
    tm->tmHeight = static_cast<std::int16_t>(UnscaleY(*dc, fm.height));
    tm->tmAscent = static_cast<std::int16_t>(UnscaleY(*dc, fm.ascent));
    // Taken as a difference rather than scaled by itself, so that ascent and descent add up to the
    // height whatever the scaling rounds off.
    tm->tmDescent = static_cast<std::int16_t>(tm->tmHeight - tm->tmAscent);
    tm->tmAveCharWidth = static_cast<std::int16_t>(UnscaleX(*dc, fm.aveWidth));
    tm->tmMaxCharWidth = static_cast<std::int16_t>(UnscaleX(*dc, fm.maxWidth));
    // A weight of 0 in the LOGFONT means no preference, so the normal weight is reported.
    tm->tmWeight = static_cast<std::int16_t>(font.lf.lfWeight ? font.lf.lfWeight : FW_NORMAL);
    tm->tmItalic = font.lf.lfItalic;
    tm->tmUnderlined = font.lf.lfUnderline;
    tm->tmStruckOut = font.lf.lfStrikeOut;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFC;
    tm->tmDefaultChar = 0x81;
    tm->tmBreakChar = 0x20;
    tm->tmPitchAndFamily = font.system ? 0x30 : 0x31;
    tm->tmCharSet = SHIFTJIS_CHARSET;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}

// Answers the name of the face actually used, not the one asked for in the LOGFONT. The name is
// cut to fit: a `size` of 4 gives "Sys" and returns 3, the length without the NUL.
int GetTextFace(HDC hdc, int size, LPSTR face)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !face || size <= 0) return 0;
    const FontObj& font = FontOf(*dc);
    const char* name = font.system ? "System" : "IPA Gothic";
    std::strncpy(face, name, static_cast<std::size_t>(size - 1));
    // strncpy writes no NUL when the name fills the space, so the last byte is set here.
    face[size - 1] = 0;
    return static_cast<int>(std::strlen(face));
}

// ---- DrawText ---------------------------------------------------------------

namespace {

struct Line {
    std::string text;       // prefix marks removed, tabs expanded
    int underline = -1;     // byte index of the underlined character
    std::string right;      // the part after a 0x08
};

// Removes "&" marks ("&&" is one "&") and notes which character follows the
// last single "&".
void StripPrefix(std::string& s, int& underline)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
                continue;
            }
            // The mark itself is not copied, so the current length of `out` is the index of the
            // character that follows: "E&xit" becomes "Exit" with underline 1.
            underline = static_cast<int>(out.size());
            continue;
        }
        out += s[i];
        // A lead byte takes its trail byte along, so that the second half of a character is not
        // examined by itself.
        if (Lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) out += s[++i];
    }
    s = std::move(out);
}

// Replaces each tab with blanks until the text reaches the next multiple of `tabWidth`, which must
// be above zero. With stops every 64 pixels, text 70 wide aims for 128; blanks of 8 pixels then
// reach 134, since only whole blanks are added.
void ExpandTabs(std::string& s, const FontObj& font, int tabWidth)
{
    std::string out;
    for (char c : s) {
        if (c != '\t') {
            out += c;
            continue;
        }
        const int w = Extent(font, out.data(), static_cast<int>(out.size()));
        // The added 1 makes a tab that stands exactly on a stop move on to the next one.
        const int target = (w / tabWidth + 1) * tabWidth;
        int cur = w;
        while (cur < target) {
            out += ' ';
            cur += GlyphOf(font, ' ').advance;
        }
    }
    s = std::move(out);
}

// Breaks one paragraph into lines no wider than `width`: before a word
// that does not fit, or between two double-byte characters.
void WrapParagraph(const std::string& p, const FontObj& font, int width, std::vector<std::string>& out)
{
    std::size_t start = 0;
    while (start < p.size()) {
        int w = 0;
        std::size_t i = start, lastBreak = std::string::npos;
        while (i < p.size()) {
            const auto b = static_cast<unsigned char>(p[i]);
            const std::size_t len = (Lead(b) && i + 1 < p.size()) ? 2 : 1;
            const std::uint16_t code = len == 2 ? static_cast<std::uint16_t>((b << 8) | static_cast<unsigned char>(p[i + 1])) : b;
            const int adv = GlyphOf(font, code).advance;
            if (p[i] == ' ') lastBreak = i;
            // A double-byte character may start a line, so its own position is a break; `i` only
            // grows, so the maximum is the latest one.
            if (len == 2 && i > start) lastBreak = std::max(lastBreak == std::string::npos ? 0 : lastBreak, i);
            // The break is noted before this test, so a blank or double-byte character that does
            // not fit can itself be the cut. Requiring `i > start` places at least one character
            // on a line, however narrow the width; otherwise the outer loop would not advance.
            if (w + adv > width && i > start) break;
            w += adv;
            i += len;
        }
        if (i >= p.size()) {
            out.push_back(p.substr(start));
            return;
        }
        // A word wider than the line has no break after `start` and is cut at the character that
        // did not fit. Otherwise the cut goes back to the last break, and the blanks there are
        // dropped from the start of the next line.
        std::size_t cut = (lastBreak != std::string::npos && lastBreak > start) ? lastBreak : i;
        out.push_back(p.substr(start, cut - start));
        start = cut;
        while (start < p.size() && p[start] == ' ') ++start;
    }
}

} // namespace

// Cuts the text into paragraphs and then lines, measures them all, and then either reports the
// size or paints. Measuring and painting share the same lines, so a DT_CALCRECT call with the same
// flags and width breaks the text as the drawing does.
int DrawText(HDC hdc, LPCSTR text, int count, RECT FAR* rc, UINT format)
{
    DcObj* dc = FindDC(hdc);
    if (!dc || !text || !rc) return 0;
    const int n = TextLength(text, count);
    const FontObj& font = FontOf(*dc);
    const FontMetrics fm = MetricsOf(font);
    const IntRect box = MapRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
    // At least 8, even for a font with no average width, because ExpandTabs divides by it.
    const int tabWidth = 8 * std::max(1, fm.aveWidth);

    // Paragraphs, then lines.
    std::vector<std::string> paragraphs;
    std::string all(text, static_cast<std::size_t>(n));
    // Line ends are removed, not turned into blanks, so "a\r\nb" is drawn as "ab".
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : all)
            if (c != '\r' && c != '\n') one += c;
        paragraphs.push_back(one);
    } else {
        std::string cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\r' || all[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                // CR LF counts as one line end. A line end at the very end of the text still
                // leaves an empty last paragraph, so "A\n" makes two lines.
                if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
                continue;
            }
            cur += all[i];
        }
        paragraphs.push_back(cur);
    }
    std::vector<Line> lines;
    for (std::string& p : paragraphs) {
        Line base;
        // The 0x08 is split off before prefixes and wrapping, so the right-hand part takes no
        // share in line breaking.
        const std::size_t tab = p.find('\x08');
        if (tab != std::string::npos) {
            base.right = p.substr(tab + 1);
            p.resize(tab);
        }
        if (!(format & DT_NOPREFIX)) {
            StripPrefix(p, base.underline);
            int ignored = -1;
            StripPrefix(base.right, ignored);
        }
        if (format & DT_EXPANDTABS) ExpandTabs(p, font, tabWidth);
        std::vector<std::string> wrapped;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            WrapParagraph(p, font, box.right - box.left, wrapped);
        else
            wrapped.push_back(p);
        // WrapParagraph adds nothing for an empty paragraph, yet a blank line must still take up
        // its height.
        if (wrapped.empty()) wrapped.emplace_back();
        std::size_t consumed = 0;
        for (std::size_t k = 0; k < wrapped.size(); ++k) {
            Line l;
            l.text = wrapped[k];
            if (base.underline >= static_cast<int>(consumed) &&
                base.underline < static_cast<int>(consumed + l.text.size()) + 1)
                l.underline = base.underline - static_cast<int>(consumed);
            consumed += l.text.size();
            // In a wrapped paragraph the right-hand part goes with the last line only.
            if (k + 1 == wrapped.size()) l.right = base.right;
            lines.push_back(std::move(l));
        }
    }
    const int height = fm.height * static_cast<int>(lines.size());
    int maxWidth = 0;
    for (const Line& l : lines) {
        int w = Extent(font, l.text.data(), static_cast<int>(l.text.size()));
        // Two average characters are kept between the parts. With an average width of 8, parts of
        // 32 and 48 pixels need 32 + 16 + 48 = 96.
        if (!l.right.empty()) w += fm.aveWidth * 2 + Extent(font, l.right.data(), static_cast<int>(l.right.size()));
        maxWidth = std::max(maxWidth, w);
    }
    // Only the right and bottom edges are changed; the caller's left and top stay, and nothing is
    // painted.
    if (format & DT_CALCRECT) {
        rc->right = static_cast<std::int16_t>(UnmapX(*dc, box.left + maxWidth));
        rc->bottom = static_cast<std::int16_t>(UnmapY(*dc, box.top + height));
        return UnmapY(*dc, box.top + height) - UnmapY(*dc, box.top);
    }
    Surface* s = TargetOf(*dc);
    if (!s) return height;
    Region clip = ClipOf(*dc);
    if (!(format & DT_NOCLIP)) clip = Region::Combine(clip, Region::FromRect(box), RegionOp::And);
    int y = box.top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single-line text only; otherwise lines start at the top.
        // In a box 40 high, a font 16 high starts 12 below the top.
        if (format & DT_VCENTER)
            y = box.top + (box.bottom - box.top - fm.height) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - fm.height;
    }
    for (const Line& l : lines) {
        const int w = Extent(font, l.text.data(), static_cast<int>(l.text.size()));
        int x = box.left;
        // Text wider than the box gets a negative offset and sticks out on both sides, where the
        // clip cuts it unless DT_NOCLIP is given.
        if (format & DT_CENTER)
            x = box.left + (box.right - box.left - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right - w;
        PaintText(*dc, *s, clip, x, y, l.text.data(), static_cast<int>(l.text.size()), l.underline);
        if (!l.right.empty()) {
            const int rw = Extent(font, l.right.data(), static_cast<int>(l.right.size()));
            // The right-hand part ends at the box's right edge whatever the alignment of the main
            // text.
            PaintText(*dc, *s, clip, box.right - rw, y, l.right.data(), static_cast<int>(l.right.size()), -1);
        }
        y += fm.height;
    }
    return height;
}
