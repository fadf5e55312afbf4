/*
 * Renders CP932 text with FreeType into a single 8-bit coverage image, in rows or in vertical
 * columns. SetOutlineText decodes the bytes into lines of code points; a Setter then renders and
 * places the glyphs while growing a bounding box. Last, the placed bitmaps are merged into an
 * image the size of that box, shifted so its top-left corner is at 0. The faces are opened once
 * and shared. Because a Setter changes the size and transform of the shared face, it must be
 * created and used while the Faces lock is held.
 */
#include "platform/gdi/outline_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <iconv.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

#include "platform/kernel/text.h"

namespace ts::gdi {

namespace {

// The order must match the values of OutlineFace, because face() uses the enum value as the index.
constexpr const char* kFacePaths[kOutlineFaceCount] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
};
constexpr int kMaxSide = 32767;
// 64 << 20 is 67108864 pixels, at one byte each. The side limit alone would still allow an image
// of about a gigabyte.
constexpr std::size_t kMaxPixels = std::size_t(64) << 20;

// The faces, opened once; FreeType objects are used under the lock.
class Faces {
public:
    // A failure leaves a null pointer or an invalid converter instead of throwing, so one font
    // that cannot be opened disables just that face.
    Faces()
    {
        if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
        for (int i = 0; i < kOutlineFaceCount; ++i)
            if (lib_ && FT_New_Face(lib_, kFacePaths[i], 0, &faces_[i]) != 0) faces_[i] = nullptr;
        toUnicode_ = iconv_open("UTF-32LE", "CP932");
    }
    ~Faces()
    {
        if (toUnicode_ != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode_);
        // Faces go before the library, since FT_Done_FreeType also destroys the faces that belong
        // to it.
        for (FT_Face f : faces_)
            if (f) FT_Done_Face(f);
        if (lib_) FT_Done_FreeType(lib_);
    }
    FT_Face face(OutlineFace f) const { return faces_[static_cast<int>(f)]; }
    std::mutex& lock() { return lock_; }

    // Returns 0 for bytes that cannot be converted, which Lines then drops.
    char32_t unicodeOf(const char* sjis, std::size_t length)
    {
        // ASCII skips iconv and so works even when the converter could not be opened.
        if (length == 1 && static_cast<unsigned char>(sjis[0]) < 0x80) return static_cast<unsigned char>(sjis[0]);
        if (toUnicode_ == reinterpret_cast<iconv_t>(-1)) return 0;
        char in[2] = {sjis[0], length > 1 ? sjis[1] : '\0'};
        char* ip = in;
        char32_t out = 0;
        char* op = reinterpret_cast<char*>(&out);
        std::size_t inLeft = length, outLeft = sizeof out;
        // Resets the shared descriptor, so that state left by an earlier failed conversion cannot
        // affect this character.
        iconv(toUnicode_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toUnicode_, &ip, &inLeft, &op, &outLeft) == static_cast<std::size_t>(-1)) return 0;
        return out;
    }

private:
    FT_Library lib_ = nullptr;
    std::array<FT_Face, kOutlineFaceCount> faces_{};
    iconv_t toUnicode_ = reinterpret_cast<iconv_t>(-1);
    std::mutex lock_;
};

Faces& TheFaces()
{
    static Faces f;
    return f;
}

// How a character stands in a vertical column.
enum class Upright { Plain, Turned, Comma, Small };

// Sorts characters by the treatment column() gives them: upright, turned a quarter, or upright but
// shifted.
Upright VerticalForm(char32_t u)
{
    if (u >= 0x20 && u < 0x7F) return Upright::Turned; // Latin letters lie on their side
    switch (u) {
    // Ideographic and fullwidth commas and full stops, which sit in the upper right of their cell
    // in vertical text.
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E: return Upright::Comma;
    // Long vowel marks, dashes, leaders, brackets and signs such as the fullwidth colon must run
    // along the column, so they are turned.
    case 0x30FC:
    case 0xFF0D:
    case 0xFF5E:
    case 0x301C:
    case 0x2026:
    case 0x2025:
    case 0x2014:
    case 0x2015:
    case 0x2010:
    case 0xFF08:
    case 0xFF09:
    case 0x300C:
    case 0x300D:
    case 0x300E:
    case 0x300F:
    case 0x3010:
    case 0x3011:
    case 0x3014:
    case 0x3015:
    case 0xFF3B:
    case 0xFF3D:
    case 0xFF5B:
    case 0xFF5D:
    case 0x3008:
    case 0x3009:
    case 0x300A:
    case 0x300B:
    case 0xFF1C:
    case 0xFF1E:
    case 0xFF1D:
    case 0xFF1A:
    case 0xFF1B: return Upright::Turned;
    default: break;
    }
    // Small kana: ぁぃぅぇぉっゃゅょゎ and their katakana, ヵヶ.
    static constexpr char32_t kSmall[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
        0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
    for (char32_t s : kSmall)
        if (u == s) return Upright::Small;
    return Upright::Plain;
}

// cover holds width bytes per row, without padding. The position is relative to the glyph's origin
// after render(), and to the whole text once row() or column() has shifted it.
struct Placed {
    int x = 0, y = 0; // top-left of the bitmap
    int width = 0, height = 0;
    std::vector<std::uint8_t> cover;
};

// right and bottom are exclusive. The empty flag makes the first rectangle replace the zeros;
// without it the box would always include the origin.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
    void add(int l, int t, int r, int b)
    {
        if (r <= l || b <= t) return;
        if (empty) {
            *this = Box{l, t, r, b, false};
            return;
        }
        left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
    }
};

class Setter {
public:
    Setter(FT_Face face, const OutlineTextStyle& style) : face_(face), style_(style)
    {
        em_ = std::clamp(style.pixelSize, 4, 1000);
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(em_));
        // FreeType metrics are in 1/64 pixel, and adding 63 rounds up: 1300 gives 1363 >> 6 = 21.
        // The descender is negative below the baseline, hence the minus sign.
        ascent_ = int((face_->size->metrics.ascender + 63) >> 6);
        descent_ = int((-face_->size->metrics.descender + 63) >> 6);
        lead_ = std::max(1, em_ / 8);
        // Stroke gain in 1/64 pixel, an eighteenth of the em but at least one pixel: an em of 36
        // gives 128, or 2 pixels, and an em of 12 is raised to 64.
        bold_ = style.bold ? std::max<FT_Pos>(64, FT_Pos(em_) * 64 / 18) : 0;
    }

    // One line (or column) of characters.
    void line(const std::vector<char32_t>& chars, int index)
    {
        if (style_.vertical)
            column(chars, index);
        else
            row(chars, index);
    }

    const std::vector<Placed>& placed() const { return placed_; }
    const Box& box() const { return box_; }

private:
    void row(const std::vector<char32_t>& chars, int index)
    {
        const int top = index * (ascent_ + descent_ + lead_);
        const int baseline = top + ascent_;
        int pen = 0;
        for (char32_t u : chars) {
            Placed p;
            const int advance = render(u, false, p);
            p.x += pen, p.y += baseline;
            keep(std::move(p));
            pen += advance;
        }
        // Adds the full height of the line, not just its ink, so blank lines and trailing spaces
        // keep their room.
        box_.add(0, top, std::max(pen, 1), top + ascent_ + descent_);
    }

    // Upright characters advance by a whole em whatever their own width, while turned ones advance
    // by their rendered length.
    void column(const std::vector<char32_t>& chars, int index)
    {
        // Columns run right to left: column 0 is placed at x = 0 and the
        // later ones at negative x; the box is moved to 0 at the end.
        const int left = -index * (em_ + lead_);
        int pen = 0;
        for (char32_t u : chars) {
            const Upright form = VerticalForm(u);
            Placed p;
            int advance;
            // With em 24, ascent 21 and descent 3, a turned baseline lies (24 - 24) / 2 + 3 = 3
            // pixels from the column's left edge, with descenders to its left.
            if (form == Upright::Turned) {
                advance = render(u, true, p);
                // The turned line's height (ascent + descent) is centred in
                // the column; its baseline becomes a vertical line.
                p.x += left + (em_ - (ascent_ + descent_)) / 2 + descent_;
                p.y += pen;
            } else {
                render(u, false, p);
                advance = em_;
                // Positive dx is right and negative dy is up. At an em of 24, commas move by 15
                // pixels each way and small kana by 3.
                int dx = 0, dy = 0;
                if (form == Upright::Comma) dx = em_ * 5 / 8, dy = -em_ * 5 / 8;
                if (form == Upright::Small) dx = em_ / 8, dy = -em_ / 8;
                p.x += left + dx;
                p.y += pen + ascent_ + dy;
            }
            keep(std::move(p));
            pen += std::max(advance, 1);
        }
        box_.add(left, 0, left + em_, std::max(pen, 1));
    }

    // Renders one character with its origin at (0, 0); its advance.
    int render(char32_t u, bool turned, Placed& p)
    {
        // Maps (x, y) to (y, -x), a quarter turn clockwise with FreeType's y axis pointing up.
        FT_Matrix turn{0, 0x10000, -0x10000, 0};
        // The transform stays on the face, so upright characters have to clear what a turned one
        // left behind.
        FT_Set_Transform(face_, turned ? &turn : nullptr, nullptr);
        const FT_UInt gi = FT_Get_Char_Index(face_, u);
        // A fallback for a glyph that fails to load: half an em for ASCII, a full em otherwise. p
        // then stays empty and keep() drops it.
        int advance = em_ / (u < 0x80 ? 2 : 1);
        // Embedded bitmaps are skipped because turning and emboldening need an outline.
        if (FT_Load_Glyph(face_, gi, FT_LOAD_NO_BITMAP) != 0) return advance;
        FT_GlyphSlot slot = face_->glyph;
        if (bold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, bold_);
        // A turned glyph advances downward, which is negative y in FreeType.
        const FT_Pos travel = turned ? -slot->advance.y : slot->advance.x;
        advance = int((travel + bold_ + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return advance;
        const FT_Bitmap& bm = slot->bitmap;
        p.width = int(bm.width), p.height = int(bm.rows);
        // bitmap_top counts upward from the baseline, while y here grows downward.
        p.x = slot->bitmap_left, p.y = -slot->bitmap_top;
        p.cover.resize(std::size_t(p.width) * std::size_t(p.height));
        for (int y = 0; y < p.height; ++y) {
            // pitch is the distance between source rows and may exceed the width, so rows are
            // copied one by one.
            const unsigned char* src = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            std::copy(src, src + p.width, p.cover.begin() + std::ptrdiff_t(y) * p.width);
        }
        return advance;
    }

    // Characters without ink, such as spaces, are not stored; their advance has already been
    // returned by render().
    void keep(Placed p)
    {
        if (p.width <= 0 || p.height <= 0) return;
        box_.add(p.x, p.y, p.x + p.width, p.y + p.height);
        placed_.push_back(std::move(p));
    }

    FT_Face face_;
    OutlineTextStyle style_;
    int em_ = 24, ascent_ = 21, descent_ = 3, lead_ = 3;
    FT_Pos bold_ = 0;
    std::vector<Placed> placed_;
    Box box_;
};

// The text cut into lines of characters.
std::vector<std::vector<char32_t>> Lines(std::string_view sjis, Faces& faces)
{
    std::vector<std::vector<char32_t>> lines(1);
    for (std::size_t i = 0; i < sjis.size();) {
        const unsigned char b = static_cast<unsigned char>(sjis[i]);
        if (b == '\r' || b == '\n') {
            // CR LF counts as one break, and a lone CR or LF as one too.
            i += (b == '\r' && i + 1 < sjis.size() && sjis[i + 1] == '\n') ? 2 : 1;
            lines.emplace_back();
            continue;
        }
        // A lead byte that ends the text is passed alone, fails to convert and is dropped.
        const std::size_t length = text::IsLeadByte(b) && i + 1 < sjis.size() ? 2 : 1;
        const char32_t u = faces.unicodeOf(sjis.data() + i, length);
        // Leaves out control characters, tabs included, along with the 0 that marks a failed
        // conversion.
        if (u >= 0x20) lines.back().push_back(u);
        i += length;
    }
    return lines;
}

} // namespace

bool OutlineFaceAvailable(OutlineFace face) { return TheFaces().face(face) != nullptr; }

const char* OutlineFaceName(OutlineFace face, bool japanese)
{
    if (face == OutlineFace::Mincho) return japanese ? "IPA\x96\xbe\x92\xa9" : "IPA Mincho"; // IPA明朝
    return japanese ? "IPA\x83\x53\x83\x56\x83\x62\x83\x4e" : "IPA Gothic"; // IPAゴシック
}

// Returns false when the face is not available or the image would be too large. Text with nothing
// to draw is a success with an empty image. In each of these cases out has been reset.
bool SetOutlineText(std::string_view sjis, const OutlineTextStyle& style, CoverageImage& out)
{
    out = CoverageImage{};
    Faces& faces = TheFaces();
    FT_Face face = faces.face(style.face);
    if (!face) return false;
    const auto lines = Lines(sjis, faces);
    bool any = false;
    for (const auto& l : lines) any = any || !l.empty();
    if (!any) return true;

    // Held until the return, as the Setter works on the shared face.
    std::lock_guard<std::mutex> hold(faces.lock());
    Setter setter(face, style);
    for (std::size_t i = 0; i < lines.size(); ++i) setter.line(lines[i], int(i));
    const Box& box = setter.box();
    const long width = long(box.right) - box.left, height = long(box.bottom) - box.top;
    if (width > kMaxSide || height > kMaxSide || std::size_t(width) * std::size_t(height) > kMaxPixels) return false;
    out.width = int(width), out.height = int(height);
    out.cover.assign(std::size_t(width) * std::size_t(height), 0);
    for (const Placed& p : setter.placed())
        for (int y = 0; y < p.height; ++y) {
            // Subtracting the box corner keeps indexes from going negative: with em 24 and lead 3,
            // column 1 starts at x = -27, which becomes 0 when box.left is -27. keep() has put
            // every stored bitmap inside the box.
            std::uint8_t* row = &out.cover[std::size_t(p.y + y - box.top) * out.width + (p.x - box.left)];
            const std::uint8_t* src = &p.cover[std::size_t(y) * p.width];
            // Taking the maximum lets overlapping glyphs merge without overflowing a byte or
            // erasing each other.
            for (int x = 0; x < p.width; ++x) row[x] = std::max(row[x], src[x]);
        }
    return true;
}

} // namespace ts::gdi
