// Pasting an image into this one at a corner, converting its format once
// per call, optionally weighted by a mask of the pasted image's size.
#include <array>
#include <optional>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

using namespace ts::dib;

namespace {

// A template argument below, so the conversion is chosen once per paste and not tested at each
// pixel.
enum class Conv { Same, GreyToRgb, GreyToInks, RgbToGrey, RgbToInks, InksToGrey, InksToRgb };

struct GreyInks {
    std::array<std::array<BYTE, 4>, 256> k;  // K, Y, M, C of each level
};

// Colour pixels lie in memory as B, G, R and ink pixels as K, Y, M, C, which is why the arguments
// are passed in reverse index order. Only Same reads `bytes`; the other cases write the fixed size
// of their target format.
template <Conv C>
inline void ConvertPixel(const BYTE* s, BYTE* out, int bytes, const GreyInks& t)
{
    if constexpr (C == Conv::Same) {
        for (int i = 0; i < bytes; ++i) out[i] = s[i];
    } else if constexpr (C == Conv::GreyToRgb) {
        out[0] = out[1] = out[2] = s[0];
    } else if constexpr (C == Conv::GreyToInks) {
        const BYTE* k = t.k[s[0]].data();
        out[0] = k[0], out[1] = k[1], out[2] = k[2], out[3] = k[3];
    } else if constexpr (C == Conv::RgbToGrey) {
        out[0] = TDib::GetGreyVal(s[2], s[1], s[0]);
    } else if constexpr (C == Conv::RgbToInks) {
        BYTE cmyk[4];
        KvtRgbToCmyk(cmyk, s[2], s[1], s[0]);
        out[0] = cmyk[3], out[1] = cmyk[2], out[2] = cmyk[1], out[3] = cmyk[0];
    } else if constexpr (C == Conv::InksToGrey) {
        out[0] = TDib::GetGreyVal(s[3], s[2], s[1], s[0]);
    } else {
        DWORD rgb = KvtCmykToRgb(s[3], s[2], s[1], s[0]);
        // The packed colour has red in its low byte, so blue comes from bits 16 to 23 and is
        // stored first.
        out[0] = BYTE(rgb >> 16), out[1] = BYTE(rgb >> 8), out[2] = BYTE(rgb);
    }
}

struct Placement {
    RECT src;   // the overlap in the pasted image
    LONG x, y;  // its corner in this image
};

// Walks the overlap in the pasted image's coordinates and shifts each row to its target: with
// src.top 5 and at.y 0, source row 7 lands on row 2. The mask is read at the source position, not
// the target's.
template <Conv C>
void PasteRows(TDib& self, Pixels& d, Pixels& s, Pixels* m, const Placement& at, const GreyInks& t)
{
    RowProgress progress(self, kTextPaste, DWORD(at.src.bottom - at.src.top), false);
    for (LONG y = at.src.top; y < at.src.bottom; ++y) {
        const BYTE* p = s.at(at.src.left, y);
        BYTE* q = d.at(at.x, at.y + (y - at.src.top));
        const BYTE* w = m ? m->at(at.src.left, y) : nullptr;
        for (LONG x = at.src.left; x < at.src.right; ++x, p += s.bytes, q += d.bytes) {
            if (!w) {
                ConvertPixel<C>(p, q, d.bytes, t);
                continue;
            }
            unsigned weight = *w++;
            if (weight == 0) continue;
            // Converted aside first, since the blend still needs the old target bytes. Weight 128
            // with new 200 over old 100 gives (25600 + 12700) / 255 = 150.
            BYTE c[4];
            ConvertPixel<C>(p, c, d.bytes, t);
            for (int k = 0; k < d.bytes; ++k) q[k] = weight == 255 ? c[k] : Mix(c[k], q[k], weight);
        }
        progress.step();
    }
}

// Returns 0 for missing or unusable images, but 1 when there is simply nothing to paste.
int Paste(TDib& self, RECT* pos, TDib* src, TDib* mask, bool withMask)
{
    if (!pos || !src) return 0;
    Pixels d(&self), s(src);
    if (!d || !s) return 0;
    std::optional<Pixels> m;
    if (withMask) {
        // A larger mask is accepted, a smaller one refused, because PasteRows reads it without a
        // bounds check.
        if (!mask || mask->Header.biBitCount != 8 || mask->Header.biWidth < s.width ||
            mask->Header.biHeight < s.height)
            return 0;
        m.emplace(mask);
        if (!*m) return 0;
    }
    RECT srcRect, dstRect;
    self.GetCalcRect(pos, src, &srcRect, &dstRect);
    // The overlap is also cut on the right and bottom of this image, and
    // a placement wholly outside it does nothing.
    Placement at{srcRect, dstRect.left, dstRect.top};
    if (IsEmpty(srcRect) || at.x >= d.width || at.y >= d.height) return 1;
    GreyInks t{};
    Pixels* pm = m ? &*m : nullptr;
    // The modes run as 3 x source + target, with grey 0, RGB 1 and inks 2: RGB to inks is 3 + 2 =
    // 5. The default takes 7 and any other value.
    switch (self.GetCalcMode(src)) {
    case 0: case 4: case 8: PasteRows<Conv::Same>(self, d, s, pm, at, t); break;
    case 1: PasteRows<Conv::GreyToRgb>(self, d, s, pm, at, t); break;
    case 2:
        // Filled only for this mode: 256 ink conversions up front replace one per pixel.
        for (int v = 0; v < 256; ++v) {
            BYTE cmyk[4];
            KvtRgbToCmyk(cmyk, BYTE(v), BYTE(v), BYTE(v));
            t.k[size_t(v)] = {cmyk[3], cmyk[2], cmyk[1], cmyk[0]};
        }
        PasteRows<Conv::GreyToInks>(self, d, s, pm, at, t);
        break;
    case 3: PasteRows<Conv::RgbToGrey>(self, d, s, pm, at, t); break;
    case 5: PasteRows<Conv::RgbToInks>(self, d, s, pm, at, t); break;
    case 6: PasteRows<Conv::InksToGrey>(self, d, s, pm, at, t); break;
    default: PasteRows<Conv::InksToRgb>(self, d, s, pm, at, t); break;
    }
    return 1;
}

} // namespace

int TDib::PasteDIB(RECT* pos, TDib* src) { return Paste(*this, pos, src, nullptr, false); }

// A null mask here makes the paste fail with 0; it does not fall back to an unmasked paste.
int TDib::PasteDIB(RECT* pos, TDib* src, TDib* mask) { return Paste(*this, pos, src, mask, true); }
