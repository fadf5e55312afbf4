// The two-operand channel calculations: A (ops[0]) and B (ops[1]) meet pixel
// by pixel in this image, which has the richer format of the two. The pair
// of formats is chosen once per call; grey and colour operands are brought
// to the destination's bytes (in its memory order) before f is applied.
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "editor/core/TDib.h"
#include "editor/core/pixel_walk.h"
#include "editor/core/progress_text.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"

using namespace ts::dib;

namespace {

// Inks of a colour in the pixel order K, Y, M, C.
inline void InksOf(BYTE r, BYTE g, BYTE b, BYTE* out)
{
    BYTE cmyk[4];
    KvtRgbToCmyk(cmyk, r, g, b);
    out[0] = cmyk[3], out[1] = cmyk[2], out[2] = cmyk[1], out[3] = cmyk[0];
}

// How an operand's pixel becomes the destination's bytes.
enum class Load { Same, GreyToRgb, GreyToInks, RgbToInks };

struct Operand {
    Load load;
    std::array<std::array<BYTE, 4>, 256> greyInks;  // for GreyToInks
};

template <Load L>
inline const BYTE* Fetch(const BYTE* p, const Operand& o, BYTE* tmp)
{
    if constexpr (L == Load::Same) {
        return p;
    } else if constexpr (L == Load::GreyToRgb) {
        tmp[0] = tmp[1] = tmp[2] = p[0];
        return tmp;
    } else if constexpr (L == Load::GreyToInks) {
        return o.greyInks[p[0]].data();
    } else {
        InksOf(p[2], p[1], p[0], tmp);
        return tmp;
    }
}

// One pass over the destination's rows from the top, with a stepping
// pointer per image; f(a, b, m) per byte, m the mask weight (or 0).
template <int N, Load LA, Load LB, class F>
int Walk(TDib& dst, Pixels& d, Pixels& a, Pixels& b, Pixels* m, const Operand& oa, const Operand& ob, const char* text,
         const F& f)
{
    RowProgress progress(dst, text, DWORD(d.height), true);
    for (LONG y = 0; y < d.height; ++y) {
        BYTE* q = d.row(y);
        const BYTE* pa = a.row(y);
        const BYTE* pb = b.row(y);
        const BYTE* pm = m ? m->row(y) : nullptr;
        for (LONG x = 0; x < d.width; ++x, q += N, pa += a.bytes, pb += b.bytes) {
            BYTE ta[4], tb[4];
            const BYTE* va = Fetch<LA>(pa, oa, ta);
            const BYTE* vb = Fetch<LB>(pb, ob, tb);
            unsigned w = pm ? *pm++ : 0;
            for (int k = 0; k < N; ++k) q[k] = f(va[k], vb[k], w);
        }
        if (!progress.step()) return 0;
    }
    return 1;
}

// How an operand of `bytes` meets a destination of `dstBytes`.
bool LoadFor(int bytes, int dstBytes, Operand& o)
{
    if (bytes == dstBytes) o.load = Load::Same;
    else if (bytes == 1 && dstBytes == 3) o.load = Load::GreyToRgb;
    else if (bytes == 1 && dstBytes == 4) {
        o.load = Load::GreyToInks;
        for (int v = 0; v < 256; ++v) InksOf(BYTE(v), BYTE(v), BYTE(v), o.greyInks[v].data());
    } else if (bytes == 3 && dstBytes == 4) o.load = Load::RgbToInks;
    else return false;
    return true;
}

template <int N, Load LA, class F>
int WalkB(TDib& dst, Pixels& d, Pixels& a, Pixels& b, Pixels* m, const Operand& oa, const Operand& ob, const char* t,
          const F& f)
{
    switch (ob.load) {
    case Load::Same: return Walk<N, LA, Load::Same>(dst, d, a, b, m, oa, ob, t, f);
    case Load::GreyToRgb: return Walk<N, LA, Load::GreyToRgb>(dst, d, a, b, m, oa, ob, t, f);
    case Load::GreyToInks: return Walk<N, LA, Load::GreyToInks>(dst, d, a, b, m, oa, ob, t, f);
    default: return Walk<N, LA, Load::RgbToInks>(dst, d, a, b, m, oa, ob, t, f);
    }
}

template <int N, class F>
int WalkN(TDib& dst, Pixels& d, Pixels& a, Pixels& b, Pixels* m, const Operand& oa, const Operand& ob, const char* t,
          const F& f)
{
    switch (oa.load) {
    case Load::Same: return WalkB<N, Load::Same>(dst, d, a, b, m, oa, ob, t, f);
    case Load::GreyToRgb: return WalkB<N, Load::GreyToRgb>(dst, d, a, b, m, oa, ob, t, f);
    case Load::GreyToInks: return WalkB<N, Load::GreyToInks>(dst, d, a, b, m, oa, ob, t, f);
    default: return WalkB<N, Load::RgbToInks>(dst, d, a, b, m, oa, ob, t, f);
    }
}

bool CoversDst(const Pixels& p, const Pixels& d) { return p.width >= d.width && p.height >= d.height; }

// Checks the operands (each at least the destination's size, the
// destination of the richer format, the mask grey) and runs f. 0 when
// refused or cancelled.
template <class F>
int TwoOperands(TDib& dst, TDib** ops, bool withMask, const char* text, const F& f)
{
    if (!ops || !ops[0] || !ops[1] || (withMask && !ops[2])) return 0;
    Pixels d(&dst), a(ops[0]), b(ops[1]);
    if (!d || !a || !b || !CoversDst(a, d) || !CoversDst(b, d)) return 0;
    if (d.bytes != std::max(a.bytes, b.bytes)) return 0;
    auto oa = std::make_unique<Operand>(), ob = std::make_unique<Operand>();
    if (!LoadFor(a.bytes, d.bytes, *oa) || !LoadFor(b.bytes, d.bytes, *ob)) return 0;
    std::optional<Pixels> m;
    if (withMask) {
        m.emplace(ops[2]);
        if (!*m || m->bytes != 1 || !CoversDst(*m, d)) return 0;
    }
    Pixels* pm = m ? &*m : nullptr;
    switch (d.bytes) {
    case 1: return WalkN<1>(dst, d, a, b, pm, *oa, *ob, text, f);
    case 3: return WalkN<3>(dst, d, a, b, pm, *oa, *ob, text, f);
    default: return WalkN<4>(dst, d, a, b, pm, *oa, *ob, text, f);
    }
}

BYTE ClampByte(double v) { return BYTE(v <= 0 ? 0 : v >= 255 ? 255 : int(v)); }

// clamp(trunc(n / scale) + offset) for every n from lo to lo + 510.
std::array<BYTE, 511> ScaledTable(int lo, double scale, int offset)
{
    std::array<BYTE, 511> t;
    for (int i = 0; i < 511; ++i) {
        double q = std::trunc(double(lo + i) / scale);
        t[size_t(i)] = ClampByte(q + offset);
    }
    return t;
}

} // namespace

int TDib::DibAdd(TDib** ops, double scale, int offset)
{
    if (scale == 0 || !std::isfinite(scale)) return 0;
    auto t = ScaledTable(0, scale, offset);
    return TwoOperands(*this, ops, false, kTextAdd, [&t](unsigned a, unsigned b, unsigned) { return t[a + b]; });
}

int TDib::DibSub(TDib** ops, double scale, int offset)
{
    if (scale == 0 || !std::isfinite(scale)) return 0;
    auto t = ScaledTable(-255, scale, offset);
    return TwoOperands(*this, ops, false, kTextSub,
                       [&t](unsigned a, unsigned b, unsigned) { return t[size_t(int(a) - int(b) + 255)]; });
}

int TDib::DibDiff(TDib** ops)
{
    return TwoOperands(*this, ops, false, kTextDiff,
                       [](unsigned a, unsigned b, unsigned) { return BYTE(a > b ? a - b : b - a); });
}

int TDib::DibLighter(TDib** ops)
{
    return TwoOperands(*this, ops, false, kTextLighter,
                       [](unsigned a, unsigned b, unsigned) { return BYTE(a > b ? a : b); });
}

int TDib::DibDarker(TDib** ops)
{
    return TwoOperands(*this, ops, false, kTextDarker,
                       [](unsigned a, unsigned b, unsigned) { return BYTE(a < b ? a : b); });
}

int TDib::DibMul(TDib** ops)
{
    return TwoOperands(*this, ops, false, kTextMul, [](unsigned a, unsigned b, unsigned) { return BYTE(a * b / 255); });
}

int TDib::DibScreen(TDib** ops)
{
    return TwoOperands(*this, ops, false, kTextScreen,
                       [](unsigned a, unsigned b, unsigned) { return BYTE(255 - (255 - a) * (255 - b) / 255); });
}

int TDib::DibBlend(TDib** ops, unsigned char percent)
{
    // Above 100 the weight of B would go negative and the bytes wrap.
    unsigned p = percent > 100 ? 100 : percent;
    return TwoOperands(*this, ops, false, kTextBlend,
                       [p](unsigned a, unsigned b, unsigned) { return BYTE((p * a + (100 - p) * b) / 100); });
}

int TDib::DibComposite(TDib** ops)
{
    return TwoOperands(*this, ops, true, kTextComposite,
                       [](unsigned a, unsigned b, unsigned m) { return BYTE((m * a + (255 - m) * b) / 255); });
}
