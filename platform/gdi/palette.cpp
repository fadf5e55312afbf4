/*
 * Keeps one process-wide table of colours for screens of up to 8 bits and turns requested colours
 * into pixel values. ResetSystemPalette builds the table, RealizePalette places a DC's logical
 * palette in it and records in map where each entry landed, and ColourMapper reads that map while
 * drawing. SelectPalette only notes the choice, so it has to come before RealizePalette, and
 * edited entries need another realisation to reach the table. A generation counter lets repeated
 * realisations return early.
 */
#include "platform/gdi/palette.h"

#include <algorithm>

namespace ts::gdi {

namespace {

// Both flag lists run parallel to the colours. Static flags change only on a reset and protect
// their entries from realisation; claimed flags mark entries that realised palettes use. Above 8
// bits the pointer is null and both lists are empty.
struct SystemState {
    std::shared_ptr<Palette> colours;
    std::vector<std::uint8_t> isStatic;
    std::vector<std::uint8_t> claimed;
};

SystemState& System()
{
    static SystemState s;
    return s;
}

// Counts every change of the system palette's colours or claims; never 0.
std::uint64_t& Generation()
{
    static std::uint64_t g = 1;
    return g;
}

const std::vector<Rgb>& Vga16Table()
{
    static const std::vector<Rgb> v = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
        {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    return v;
}

std::vector<Rgb> EntriesAsRgb(const PaletteObj& p)
{
    std::vector<Rgb> v;
    v.reserve(p.entries.size());
    for (const PALETTEENTRY& e : p.entries) v.push_back(Rgb{e.peRed, e.peGreen, e.peBlue});
    return v;
}

} // namespace

const std::vector<Rgb>& StandardColours16() { return Vga16Table(); }

const std::vector<Rgb>& StaticColours()
{
    static const std::vector<Rgb> v = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    return v;
}

std::shared_ptr<Palette> SystemPalette() { return System().colours; }

void ResetSystemPalette(int bpp)
{
    SystemState& s = System();
    ++Generation();
    if (bpp > 8) {
        s = SystemState{};
        return;
    }
    const std::size_t n = 1u << bpp;
    auto colours = std::make_shared<Palette>(n);
    s.isStatic.assign(n, 0);
    s.claimed.assign(n, 0);
    if (bpp == 8) {
        const auto& st = StaticColours();
        // Ten static colours sit at each end, leaving the 236 entries from 10 to 245 for palettes;
        // i = 9 puts the last static colour, white, on 255.
        for (int i = 0; i < 10; ++i) {
            (*colours)[i] = st[i];
            (*colours)[246 + i] = st[10 + i];
            s.isStatic[i] = s.isStatic[246 + i] = 1;
        }
    } else if (bpp == 4) {
        for (std::size_t i = 0; i < 16; ++i) (*colours)[i] = Vga16Table()[i];
        // All sixteen colours are filled in, yet only black and white are protected, so realising
        // a palette may replace entries 1 to 14.
        s.isStatic[0] = s.isStatic[15] = 1;
    } else {
        (*colours)[1] = Rgb{255, 255, 255};
        s.isStatic[0] = s.isStatic[1] = 1;
    }
    // Bitmaps made for the old screen keep the old palette object.
    s.colours = colours;
}

// Compares the palette object, not its colours. The null test keeps a surface without a palette
// from matching the null system palette of a 24-bit screen.
bool SharesSystemPalette(const Surface& s) { return s.palette && s.palette == System().colours; }

// An empty list also gives 0, so callers that index with the result need at least one colour. For
// (200,200,200), light grey 192 scores 3 * 8 * 8 = 192 and white 3 * 55 * 55 = 9075, so the grey
// wins.
int NearestIndex(const std::vector<Rgb>& colours, Rgb c)
{
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const long dr = colours[i].r - c.r, dg = colours[i].g - c.g, db = colours[i].b - c.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

ColourMapper::ColourMapper(DcObj& dc, const Surface& s) : bpp_(s.bitsPerPixel)
{
    pal_ = FindPalette(dc.st.palette);
    if (!s.indexed() || bpp_ == 1) return;
    const Palette& sp = *s.palette;
    indices_.reserve(sp.size());
    colours_.reserve(sp.size());
    // Editing a palette clears realized, which sends it to the plain search below until it is
    // realised again. The size test lets value() index map with any entry number.
    if (SharesSystemPalette(s) && pal_ && pal_->realized && !pal_->stock && pal_->map.size() == pal_->entries.size()) {
        // The static colours and the entries the palette was realised to,
        // in system order.
        systemMapped_ = true;
        std::vector<std::uint8_t> reach = System().isStatic;
        for (std::uint8_t idx : pal_->map) reach[idx] = 1;
        for (std::size_t i = 0; i < sp.size(); ++i)
            if (reach[i]) {
                // A candidate's position is not its pixel value, hence the two parallel lists. On
                // an 8-bit screen with a palette mapped only to entry 10, position 11 stands for
                // pixel 246.
                indices_.push_back(static_cast<std::uint8_t>(i));
                colours_.push_back(sp[i]);
            }
    } else {
        for (std::size_t i = 0; i < sp.size(); ++i) {
            indices_.push_back(static_cast<std::uint8_t>(i));
            colours_.push_back(sp[i]);
        }
    }
}

std::uint32_t ColourMapper::nearest(std::uint32_t c)
{
    // Each colour hashes to one slot and a collision simply overwrites it. The first call makes 64
    // slots (shift 26); after 64 misses the next call swaps them for 4096 empty ones (shift 20),
    // and the shift test makes that happen once. The key 0xFFFFFFFF marks an empty slot, as RGB()
    // leaves the top byte zero.
    constexpr int kSmallBits = 6, kLargeBits = 12;
    if (cacheShift_ == 0 || (misses_ == 1 << kSmallBits && cacheShift_ == 32 - kSmallBits)) {
        const int bits = cacheShift_ == 0 ? kSmallBits : kLargeBits;
        cacheKey_.assign(std::size_t{1} << bits, 0xFFFFFFFFu);
        cacheVal_.assign(std::size_t{1} << bits, 0);
        cacheShift_ = 32 - bits;
    }
    const std::size_t slot = (c * 2654435761u) >> cacheShift_;
    if (cacheKey_[slot] == c) return cacheVal_[slot];
    ++misses_;
    const int i = NearestIndex(colours_, Rgb{GetRValue(c), GetGValue(c), GetBValue(c)});
    cacheKey_[slot] = c;
    cacheVal_[slot] = indices_[static_cast<std::size_t>(i)];
    return cacheVal_[slot];
}

std::uint32_t ColourMapper::rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (bpp_ == 24) return RGB(r, g, b);
    // The weights add up to 100, so the brightness stays within 0 to 255: pure green gives 150 and
    // becomes 1, pure red gives 76 and becomes 0.
    if (bpp_ == 1) return (30 * r + 59 * g + 11 * b) / 100 >= 128 ? 1u : 0u;
    return nearest(RGB(r, g, b));
}

std::uint32_t ColourMapper::value(COLORREF c)
{
    const std::uint32_t tag = c >> 24;
    // Tag 1 is PALETTEINDEX and tag 2 PALETTERGB. The test for entries keeps size() - 1 from
    // wrapping; index 300 in a palette of 16 becomes 15.
    if ((tag == 1 || tag == 2) && pal_ && !pal_->entries.empty()) {
        std::size_t i;
        if (tag == 1) {
            i = std::min<std::size_t>(c & 0xFFFF, pal_->entries.size() - 1);
        } else {
            i = static_cast<std::size_t>(
                NearestIndex(EntriesAsRgb(*pal_), Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}));
        }
        // The map gives the very entry the palette was realised to, even where another system
        // entry shows the same colour.
        if (systemMapped_) return pal_->map[i];
        const PALETTEENTRY& e = pal_->entries[i];
        return rgb(e.peRed, e.peGreen, e.peBlue);
    }
    return rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace ts::gdi

// ---- the classic palette calls --------------------------------------------
using namespace ts::gdi;

HPALETTE CreatePalette(const LOGPALETTE FAR* lp)
{
    if (!lp || lp->palNumEntries == 0) return 0;
    auto p = std::make_unique<PaletteObj>();
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return AddObject(std::move(p));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background)
{
    DcObj* dc = FindDC(hdc);
    PaletteObj* p = FindPalette(pal);
    if (!dc || !p) return 0;
    const HPALETTE old = dc->st.palette;
    // Selecting the palette already in the DC takes one off its count and adds it back, leaving it
    // unchanged.
    if (PaletteObj* o = FindPalette(old)) --o->selected;
    ++p->selected;
    dc->st.palette = pal;
    dc->st.paletteBackground = background != 0;
    return old;
}

UINT RealizePalette(HDC hdc)
{
    DcObj* dc = FindDC(hdc);
    if (!dc) return 0;
    PaletteObj* p = FindPalette(dc->st.palette);
    Surface* s = TargetOf(*dc);
    if (!p || !s) return 0;
    const bool background = dc->st.paletteBackground;
    std::shared_ptr<Palette> colours = ts::gdi::SystemPalette();
    if (!colours || !SharesSystemPalette(*s) || p->stock) {
        p->map.clear();
        p->realized = false;
        return 0;
    }
    // Realising the same palette again on a system palette it left as it
    // was gives the same result: nothing to do.
    if (p->realized && p->steadyAt == Generation() && p->steadyBackground == background) return 0;
    // Colours are written into the shared object itself, so existing pixels of every surface
    // holding it take on the new colours.
    Palette& sp = *colours;
    std::vector<std::uint8_t>& isStatic = System().isStatic;
    std::vector<std::uint8_t>& claimed = System().claimed;
    const Palette before = sp;
    const std::vector<std::uint8_t> claimedBefore = claimed;
    // A palette not yet realised compares as an empty map, so its first realisation can't pass for
    // a steady one.
    const std::vector<std::uint8_t> mapBefore = p->realized ? p->map : std::vector<std::uint8_t>{};
    // A foreground palette drops all claims and may overwrite any entry that isn't static; a
    // background one has to fit around the claims already there.
    if (!background) std::fill(claimed.begin(), claimed.end(), 0);
    p->map.assign(p->entries.size(), 0);
    // Claims are only added during the loop, so entries passed over stay taken and the search
    // never has to go back.
    std::size_t nextFree = 0;
    for (std::size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        const Rgb c{e.peRed, e.peGreen, e.peBlue};
        int found = -1;
        // PC_NOCOLLAPSE skips the sharing, so the colour gets an entry of its own while free ones
        // last. After a reset to 8 bits, pure red shares static entry 249, (10,20,30) takes 10,
        // and a black with the flag takes 11 instead of sharing 0.
        if (!(e.peFlags & PC_NOCOLLAPSE)) {
            for (std::size_t k = 0; k < sp.size() && found < 0; ++k)
                if ((isStatic[k] || claimed[k]) && sp[k] == c) found = static_cast<int>(k);
            // A free entry that already shows the colour is taken as it is,
            // so a palette of standard colours leaves the screen alone (on
            // a 4-bit screen the caption and desktop colours stay).
            for (std::size_t k = 0; k < sp.size() && found < 0; ++k)
                if (!isStatic[k] && !claimed[k] && sp[k] == c) {
                    claimed[k] = 1;
                    found = static_cast<int>(k);
                }
        }
        if (found < 0) {
            while (nextFree < sp.size() && (isStatic[nextFree] || claimed[nextFree])) ++nextFree;
            if (nextFree < sp.size()) {
                sp[nextFree] = c;
                claimed[nextFree] = 1;
                found = static_cast<int>(nextFree);
            }
        }
        // With no entry free, the colour settles for the nearest one in use. Static entries exist
        // at each depth, so the list has something to find, and idx turns its positions back into
        // system indices.
        if (found < 0) {
            std::vector<Rgb> taken;
            std::vector<int> idx;
            for (std::size_t k = 0; k < sp.size(); ++k)
                if (isStatic[k] || claimed[k]) {
                    taken.push_back(sp[k]);
                    idx.push_back(static_cast<int>(k));
                }
            found = idx[static_cast<std::size_t>(NearestIndex(taken, c))];
        }
        p->map[i] = static_cast<std::uint8_t>(found);
    }
    p->realized = true;
    UINT changed = 0;
    for (std::size_t k = 0; k < sp.size(); ++k)
        if (!(sp[k] == before[k])) ++changed;
    // Claims count as a change too, because they decide what other palettes can get. Steadiness
    // takes a second run to prove: if the first moves the counter to 6 and the second alters
    // nothing and yields the same map, steadyAt becomes 6 and the third returns at once.
    if (changed || claimed != claimedBefore) {
        ++Generation();
    } else if (p->map == mapBefore) {
        p->steadyAt = Generation();
        p->steadyBackground = background;
    }
    return changed;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY FAR* out)
{
    PaletteObj* p = FindPalette(pal);
    if (!p) return 0;
    if (!out) return static_cast<UINT>(p->entries.size());
    if (start >= p->entries.size()) return 0;
    // Cuts the request at the end of the palette: start 12 and count 10 on 16 entries copy 4.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size() - start));
    std::copy_n(p->entries.begin() + start, n, out);
    return n;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY FAR* in)
{
    PaletteObj* p = FindPalette(pal);
    if (!p || !in || p->stock || start >= p->entries.size()) return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size() - start));
    std::copy_n(in, n, p->entries.begin() + start);
    // Stops RealizePalette from returning early and ColourMapper from using a map made for the old
    // colours.
    p->realized = false;
    return n;
}

BOOL ResizePalette(HPALETTE pal, UINT count)
{
    PaletteObj* p = FindPalette(pal);
    if (!p || p->stock || count == 0) return FALSE;
    p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    p->realized = false;
    return TRUE;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY FAR* out)
{
    std::shared_ptr<Palette> sp = ts::gdi::SystemPalette();
    if (!sp || !FindDC(hdc)) return 0;
    if (!out) return static_cast<UINT>(sp->size());
    if (start >= sp->size()) return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(sp->size() - start));
    for (UINT i = 0; i < n; ++i) {
        const Rgb& c = (*sp)[start + i];
        out[i] = PALETTEENTRY{c.r, c.g, c.b, 0};
    }
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c)
{
    PaletteObj* p = FindPalette(pal);
    if (!p || p->entries.empty()) return 0;
    // The result numbers an entry of the logical palette, not a pixel value of the screen.
    return static_cast<UINT>(NearestIndex(EntriesAsRgb(*p), Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}));
}
