#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <iconv.h>

#include <map>
#include <memory>
#include <tuple>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/system.h"

namespace ts::gdi {

std::uint16_t SjisToJis(std::uint16_t sjis)
{
    unsigned s1 = sjis >> 8, s2 = sjis & 0xFF;
    if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF))) return 0;
    if (s2 < 0x40 || s2 == 0x7F || s2 > 0xFC) return 0;
    if (s1 >= 0xE0) s1 -= 0x40;
    unsigned row = (s1 - 0x81) * 2 + 0x21;
    unsigned col;
    if (s2 >= 0x9F) {
        ++row;
        col = s2 - 0x7E;
    } else {
        col = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    }
    return static_cast<std::uint16_t>((row << 8) | col);
}

namespace {

class Fonts {
public:
    Fonts()
    {
        if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
        const FontPaths paths;
        single_ = open(paths.singleByte);
        latin_ = open(paths.latin);
        double_ = open(paths.doubleByte);
        outline_ = open(paths.outline);
        for (FT_Face f : {single_, latin_, double_})
            if (f) {
                if (f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
                FT_Set_Pixel_Sizes(f, 0, kSystemFontHeight);
            }
        toUnicode_ = iconv_open("UTF-32LE", "CP932");
    }
    ~Fonts()
    {
        if (toUnicode_ != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode_);
        for (FT_Face f : {single_, latin_, double_, outline_})
            if (f) FT_Done_Face(f);
        if (lib_) FT_Done_FreeType(lib_);
    }

    bool systemAvailable() const { return single_ && double_; }

    const Glyph& system(std::uint16_t code)
    {
        // Without double-byte support the two characters where JIS X 0201
        // differs from ASCII (yen sign and overline) are the backslash and
        // the tilde.
        const bool ascii = (code == 0x5C || code == 0x7E) && latin_ && !kernel::DbcsEnabled();
        const std::uint32_t key = code | (ascii ? 0x10000u : 0u);
        auto it = systemGlyphs_.find(key);
        if (it != systemGlyphs_.end()) return it->second;
        Glyph g;
        const bool dbcs = code > 0xFF;
        g.advance = dbcs ? 2 * kSystemFontWidth : kSystemFontWidth;
        FT_Face face = dbcs ? double_ : ascii ? latin_ : single_;
        const unsigned charCode = dbcs ? SjisToJis(code) : code;
        if (face && charCode) {
            const FT_UInt gi = FT_Get_Char_Index(face, charCode);
            if (gi) render(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, g, false);
        }
        return systemGlyphs_.emplace(key, std::move(g)).first->second;
    }

    const Glyph& outline(const FontObj& font, std::uint16_t code)
    {
        const Key key{font.pixelHeight, font.lf.lfHeight < 0, code};
        auto it = outlineGlyphs_.find(key);
        if (it != outlineGlyphs_.end()) return it->second;
        Glyph g;
        FT_Size size = sizeFor(font);
        const char32_t u = unicodeOf(code);
        if (size && u) {
            FT_Activate_Size(size);
            const FT_UInt gi = FT_Get_Char_Index(outline_, u);
            render(outline_, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, g, true);
        }
        if (g.advance == 0) g.advance = (code > 0xFF ? 2 : 1) * font.pixelHeight / 2;
        return outlineGlyphs_.emplace(key, std::move(g)).first->second;
    }

    FontMetrics outlineMetrics(const FontObj& font)
    {
        FontMetrics m;
        FT_Size size = sizeFor(font);
        if (!size) {
            m.height = font.pixelHeight;
            m.ascent = font.pixelHeight * 7 / 8;
            m.descent = m.height - m.ascent;
            m.aveWidth = font.pixelHeight / 2;
            m.maxWidth = font.pixelHeight;
            return m;
        }
        m.ascent = static_cast<int>((size->metrics.ascender + 63) >> 6);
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
        std::uint16_t code;
        bool operator<(const Key& o) const
        {
            return std::tie(height, em, code) < std::tie(o.height, o.em, o.code);
        }
    };

    FT_Face open(const char* path)
    {
        FT_Face f = nullptr;
        if (!lib_ || FT_New_Face(lib_, path, 0, &f) != 0) return nullptr;
        return f;
    }

    FT_Size sizeFor(const FontObj& font)
    {
        if (!outline_) return nullptr;
        const std::pair<int, bool> key{font.pixelHeight, font.lf.lfHeight < 0};
        auto it = sizes_.find(key);
        if (it != sizes_.end()) return it->second;
        FT_Size size = nullptr;
        if (FT_New_Size(outline_, &size) != 0) return nullptr;
        FT_Activate_Size(size);
        // A positive height is the cell height, a negative one the em height.
        FT_Size_RequestRec req{};
        req.type = key.second ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_CELL;
        req.height = static_cast<FT_Long>(font.pixelHeight) << 6;
        FT_Request_Size(outline_, &req);
        sizes_[key] = size;
        return size;
    }

    char32_t unicodeOf(std::uint16_t code)
    {
        if (code < 0x80) return code;
        if (toUnicode_ == reinterpret_cast<iconv_t>(-1)) return 0;
        char in[2];
        std::size_t inLen;
        if (code > 0xFF) {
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
        iconv(toUnicode_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toUnicode_, &ip, &inLen, &op, &outLen) == static_cast<std::size_t>(-1)) return 0;
        return out;
    }

    static void render(FT_Face face, FT_UInt gi, FT_Int32 flags, Glyph& g, bool takeAdvance)
    {
        if (FT_Load_Glyph(face, gi, flags) != 0) return;
        const FT_GlyphSlot slot = face->glyph;
        if (takeAdvance) g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                                     : row[x] >= 128;
                g.bits[static_cast<std::size_t>(y * g.width + x)] = on ? 1 : 0;
            }
        }
    }

    FT_Library lib_ = nullptr;
    FT_Face single_ = nullptr, latin_ = nullptr, double_ = nullptr, outline_ = nullptr;
    iconv_t toUnicode_ = reinterpret_cast<iconv_t>(-1);
    std::map<std::uint32_t, Glyph> systemGlyphs_;
    std::map<Key, Glyph> outlineGlyphs_;
    std::map<std::pair<int, bool>, FT_Size> sizes_;
};

Fonts& TheFonts()
{
    static Fonts f;
    return f;
}

} // namespace

const Glyph& GlyphOf(const FontObj& font, std::uint16_t code)
{
    if (font.system) return TheFonts().system(code);
    return TheFonts().outline(font, code);
}

FontMetrics MetricsOf(const FontObj& font)
{
    if (font.system) return FontMetrics{};
    return TheFonts().outlineMetrics(font);
}

bool SystemFontAvailable() { return TheFonts().systemAvailable(); }

} // namespace ts::gdi
