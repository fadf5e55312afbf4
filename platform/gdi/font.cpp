/*
 * Turns character codes into one-byte-per-pixel glyph bitmaps and font measures, using FreeType
 * for the faces and iconv for the character codes. GlyphOf and MetricsOf send a request to one
 * shared Fonts object, which takes either the fixed-size system faces or the scalable outline
 * faces. Each glyph is rendered at its first request and kept in a cache, so callers receive
 * references into that cache. System glyphs are looked up by JIS code, outline glyphs by Unicode.
 * A face that cannot be opened leaves blank glyphs or estimated measures instead of an error.
 */
#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_OUTLINE_H

#include <iconv.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/system.h"

namespace ts::gdi {

// Shift JIS packs two JIS rows into one lead byte, and the trail byte tells which of them is
// meant. Example: 0x889F gives row (0x88 - 0x81) * 2 + 0x21 = 0x2F, raised to 0x30 since 0x9F is
// in the upper half, and column 0x9F - 0x7E = 0x21, so 0x3021. Codes outside the valid byte ranges
// return 0.
std::uint16_t SjisToJis(std::uint16_t sjis)
{
    unsigned s1 = sjis >> 8, s2 = sjis & 0xFF;
    if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF))) return 0;
    if (s2 < 0x40 || s2 == 0x7F || s2 > 0xFC) return 0;
    // Closes the gap between the two lead byte ranges, so that 0xE0 follows directly on 0x9F.
    if (s1 >= 0xE0) s1 -= 0x40;
    unsigned row = (s1 - 0x81) * 2 + 0x21;
    unsigned col;
    if (s2 >= 0x9F) {
        ++row;
        col = s2 - 0x7E;
    } else {
        // Trail byte 0x7F is not used, so the bytes after it move down by one more: 0x7E gives
        // column 0x5F and 0x80 gives 0x60.
        col = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    }
    return static_cast<std::uint16_t>((row << 8) | col);
}

namespace {

class Fonts {
public:
    Fonts()
    {
        // With a null library open() returns null for every path, and the methods below work
        // without faces.
        if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
        const FontPaths paths;
        single_ = open(paths.singleByte);
        latin_ = open(paths.latin);
        double_ = open(paths.doubleByte);
        outline_ = open(paths.outline);
        mincho_ = open(paths.mincho);
        for (FT_Face f : {single_, latin_, double_})
            if (f) {
                // The system faces are looked up by JIS codes, so their first character map is
                // chosen explicitly instead of relying on FreeType's preference for a Unicode one.
                if (f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
                FT_Set_Pixel_Sizes(f, 0, kSystemFontHeight);
            }
        toUnicode_ = iconv_open("UTF-32LE", "CP932");
    }
    ~Fonts()
    {
        if (toUnicode_ != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode_);
        // Faces go before the library that owns them. Closing a face also frees the sizes made on
        // it, so sizes_ needs no clean-up of its own.
        for (FT_Face f : {single_, latin_, double_, outline_, mincho_})
            if (f) FT_Done_Face(f);
        if (lib_) FT_Done_FreeType(lib_);
    }

    // The Latin face is optional: without it system() takes the single-byte face for those two
    // characters.
    bool systemAvailable() const { return single_ && double_; }

    const Glyph& system(std::uint16_t code, bool bold)
    {
        // Without double-byte support the two characters where JIS X 0201
        // differs from ASCII (yen sign and overline) are the backslash and
        // the tilde.
        const bool ascii = (code == 0x5C || code == 0x7E) && latin_ && !kernel::DbcsEnabled();
        // The flags sit above the 16 bits of the code, so the variants never share an entry: a
        // bold backslash from the Latin face has the key 0x3005C.
        const std::uint32_t key = code | (ascii ? 0x10000u : 0u) | (bold ? 0x20000u : 0u);
        auto it = systemGlyphs_.find(key);
        if (it != systemGlyphs_.end()) return it->second;
        Glyph g;
        const bool dbcs = code > 0xFF;
        // The advance comes from the code's width and not from the face, so text keeps its columns
        // even where a glyph is missing.
        g.advance = dbcs ? 2 * kSystemFontWidth : kSystemFontWidth;
        FT_Face face = dbcs ? double_ : ascii ? latin_ : single_;
        const unsigned charCode = dbcs ? SjisToJis(code) : code;
        if (face && charCode) {
            const FT_UInt gi = FT_Get_Char_Index(face, charCode);
            // Index 0 means that the face lacks the character; the glyph then stays blank.
            if (gi) render(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, g, false);
        }
        if (bold) Overstrike(g);
        // Blank results are cached too. A std::map keeps its entries in place when others are
        // added, so references handed out earlier stay valid.
        return systemGlyphs_.emplace(key, std::move(g)).first->second;
    }

    const Glyph& outline(const FontObj& font, std::uint16_t code)
    {
        const bool bold = font.lf.lfWeight >= FW_BOLD;
        const bool mincho = Mincho(font);
        // The sign of lfHeight belongs to the key, because the same pixel height scales
        // differently as a cell height and as an em height.
        const Key key{font.pixelHeight, font.lf.lfHeight < 0, bold, mincho, code};
        auto it = outlineGlyphs_.find(key);
        if (it != outlineGlyphs_.end()) return it->second;
        Glyph g;
        FT_Size size = sizeFor(font);
        const char32_t u = unicodeOf(code);
        if (size && u) {
            // One face serves many sizes, so the wanted one is made current before each load.
            FT_Activate_Size(size);
            FT_Face face = FaceOf(font);
            const FT_UInt gi = FT_Get_Char_Index(face, u);
            if (bold)
                renderBold(face, gi, g);
            else
                render(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, g, true);
        }
        // Covers a missing face, a failed conversion and a failed load: at height 16 a single-byte
        // code advances 8 pixels and a double-byte one 16.
        if (g.advance == 0) g.advance = (code > 0xFF ? 2 : 1) * font.pixelHeight / 2;
        return outlineGlyphs_.emplace(key, std::move(g)).first->second;
    }

    FontMetrics outlineMetrics(const FontObj& font)
    {
        FontMetrics m;
        FT_Size size = sizeFor(font);
        if (!size) {
            // Estimates for when no face can be used: height 16 gives ascent 14, descent 2,
            // average width 8 and maximum width 16.
            m.height = font.pixelHeight;
            m.ascent = font.pixelHeight * 7 / 8;
            m.descent = m.height - m.ascent;
            m.aveWidth = font.pixelHeight / 2;
            m.maxWidth = font.pixelHeight;
            return m;
        }
        // FreeType measures in 64ths of a pixel; adding 63 rounds up, so 13.25 pixels (848) become
        // 14 and no row is cut off.
        m.ascent = static_cast<int>((size->metrics.ascender + 63) >> 6);
        // The descender is negative below the baseline, hence the sign change.
        m.descent = static_cast<int>((-size->metrics.descender + 63) >> 6);
        m.height = m.ascent + m.descent;
        m.maxWidth = static_cast<int>((size->metrics.max_advance + 63) >> 6);
        m.aveWidth = static_cast<int>(size->metrics.x_ppem / 2);
        return m;
    }

private:
    struct Key {
        int height;
        bool em;
        bool bold;
        bool mincho;
        std::uint16_t code;
        bool operator<(const Key& o) const
        {
            // Each field that changes the picture must be compared here, or two different glyphs
            // would share one cache entry.
            return std::tie(height, em, bold, mincho, code) < std::tie(o.height, o.em, o.bold, o.mincho, o.code);
        }
    };

    // The serif face for the names of a Mincho font ("IPA Mincho", "ＭＳ 明朝"
    // and the like), when it is installed; else the Gothic one.
    bool Mincho(const FontObj& font) const
    {
        const std::string face = font.lf.lfFaceName;
        return mincho_ &&
            (face.find("Mincho") != std::string::npos || face.find("mincho") != std::string::npos ||
                face.find("\x96\xBE\x92\xA9") != std::string::npos); // 明朝
    }
    FT_Face FaceOf(const FontObj& font) const { return Mincho(font) ? mincho_ : outline_; }

    // Bold from the bitmap font: each row inked again one pixel to the
    // right, the cell one pixel wider (as raster fonts are made bold).
    static void Overstrike(Glyph& g)
    {
        if (g.width > 0) {
            // A new buffer is needed, since the rows get longer while the old pixels are still
            // being read.
            std::vector<std::uint8_t> bits(static_cast<std::size_t>(g.width + 1) * g.height, 0);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x <= g.width; ++x) {
                    const auto at = [&](int xx) {
                        return xx >= 0 && xx < g.width ? g.bits[static_cast<std::size_t>(y * g.width + xx)] : 0;
                    };
                    // A pixel is set if it or its left neighbour was: the row 0 1 0 becomes 0 1 1
                    // 0.
                    bits[static_cast<std::size_t>(y * (g.width + 1) + x)] = at(x) | at(x - 1);
                }
            g.bits = std::move(bits);
            ++g.width;
        }
        // Outside the test above, so that blanks such as the space widen like the other bold
        // characters.
        ++g.advance;
    }

    // Bold from the outline: the outline thickened by a 24th of the em
    // before it is rendered, the advance wider by as much.
    static void renderBold(FT_Face face, FT_UInt gi, Glyph& g)
    {
        // Loaded without rendering and without embedded bitmaps, because only an outline can be
        // thickened.
        if (FT_Load_Glyph(face, gi, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return;
        const FT_GlyphSlot slot = face->glyph;
        // In 64ths of a pixel and at least one whole pixel: 48 pixels per em give 48 * 64 / 24 =
        // 128, which is two pixels.
        const FT_Pos strength = std::max<FT_Pos>(64, face->size->metrics.y_ppem * 64 / 24);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, strength);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
        Copy(slot, g, true);
        // Thickening the outline leaves the slot's advance as it was, so the extra width is added
        // by hand.
        g.advance += static_cast<int>(strength >> 6);
    }

    FT_Face open(const char* path)
    {
        FT_Face f = nullptr;
        if (!lib_ || FT_New_Face(lib_, path, 0, &f) != 0) return nullptr;
        return f;
    }

    // Returns the FreeType size for a font, made once for each height, height kind and face. Null
    // when there is no face or the size cannot be made; that failure is not cached.
    FT_Size sizeFor(const FontObj& font)
    {
        FT_Face face = FaceOf(font);
        if (!face) return nullptr;
        const std::tuple<int, bool, bool> key{font.pixelHeight, font.lf.lfHeight < 0, face == mincho_};
        auto it = sizes_.find(key);
        if (it != sizes_.end()) return it->second;
        FT_Size size = nullptr;
        if (FT_New_Size(face, &size) != 0) return nullptr;
        // FT_Request_Size works on the face's current size, so the new one has to be active first.
        FT_Activate_Size(size);
        // A positive height is the cell height, a negative one the em height.
        FT_Size_RequestRec req{};
        req.type = std::get<1>(key) ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_CELL;
        req.height = static_cast<FT_Long>(font.pixelHeight) << 6;
        FT_Request_Size(face, &req);
        sizes_[key] = size;
        return size;
    }

    // Converts a single- or double-byte CP932 code to Unicode; 0 means that no conversion was
    // possible, and outline() then draws nothing.
    char32_t unicodeOf(std::uint16_t code)
    {
        if (code < 0x80) return code;
        if (toUnicode_ == reinterpret_cast<iconv_t>(-1)) return 0;
        char in[2];
        std::size_t inLen;
        if (code > 0xFF) {
            // The lead byte goes first, as in the text itself.
            in[0] = static_cast<char>(code >> 8);
            in[1] = static_cast<char>(code & 0xFF);
            inLen = 2;
        } else {
            in[0] = static_cast<char>(code);
            inLen = 1;
        }
        char32_t out = 0;
        char* ip = in;
        char* op = reinterpret_cast<char*>(&out);
        std::size_t outLen = sizeof out;
        // Puts the converter back in its initial state, so that an earlier failed call cannot
        // affect this one.
        iconv(toUnicode_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toUnicode_, &ip, &inLen, &op, &outLen) == static_cast<std::size_t>(-1)) return 0;
        return out;
    }

    static void render(FT_Face face, FT_UInt gi, FT_Int32 flags, Glyph& g, bool takeAdvance)
    {
        // On failure the glyph keeps what the caller gave it: no pixels, and the advance already
        // set.
        if (FT_Load_Glyph(face, gi, flags) != 0) return;
        Copy(face->glyph, g, takeAdvance);
    }

    static void Copy(const FT_GlyphSlot slot, Glyph& g, bool takeAdvance)
    {
        // Rounds 64ths to the nearest pixel: 7.5 pixels are 480, and (480 + 32) >> 6 = 8. System
        // glyphs skip this and keep their fixed advance.
        if (takeAdvance) g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            // Rows are stepped by the bitmap's pitch, which may include padding beyond the pixels.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Monochrome rows hold eight pixels per byte, leftmost in the highest bit: x = 10
                // is bit 5 of byte 1. Other bitmaps are taken as one grey byte per pixel and cut
                // at half intensity.
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                                     : row[x] >= 128;
                g.bits[static_cast<std::size_t>(y * g.width + x)] = on ? 1 : 0;
            }
        }
    }

    FT_Library lib_ = nullptr;
    FT_Face single_ = nullptr, latin_ = nullptr, double_ = nullptr, outline_ = nullptr, mincho_ = nullptr;
    iconv_t toUnicode_ = reinterpret_cast<iconv_t>(-1);
    std::map<std::uint32_t, Glyph> systemGlyphs_;
    std::map<Key, Glyph> outlineGlyphs_;
    std::map<std::tuple<int, bool, bool>, FT_Size> sizes_;
};

// Faces are opened at the first call and shared by all later ones.
Fonts& TheFonts()
{
    static Fonts f;
    return f;
}

} // namespace

// The reference stays good for as long as the shared cache exists, as entries are not removed from
// it.
const Glyph& GlyphOf(const FontObj& font, std::uint16_t code)
{
    if (font.system) return TheFonts().system(code, font.lf.lfWeight >= FW_BOLD);
    return TheFonts().outline(font, code);
}

FontMetrics MetricsOf(const FontObj& font)
{
    if (font.system) return FontMetrics{};
    return TheFonts().outlineMetrics(font);
}

bool SystemFontAvailable() { return TheFonts().systemAvailable(); }

} // namespace ts::gdi
