// The brush dialog's 185-byte block: what the window put there, read with
// every value held to its range, and the edited values written back.
#include <algorithm>
#include <cstring>

#include "editor/outside/kvtutl/brush_tip.h"

namespace ts::kvtutl {
namespace {

// Fields sit at odd offsets such as 139 and 183, so the two bytes are copied instead of read
// through a WORD pointer. The result is never negative: a stored FFFF reads as 65535, which a
// range of 0 to 100 cuts to 100.
int Word(const BYTE* p, std::size_t at)
{
    WORD v;
    std::memcpy(&v, p + at, 2);
    return v;
}
void PutWord(BYTE* p, std::size_t at, int v)
{
    WORD w = WORD(v);
    std::memcpy(p + at, &w, 2);
}

// A text of at most `size` bytes: up to its NUL, or cut at the field's end.
std::string Text(const BYTE* p, std::size_t at, std::size_t size)
{
    const char* s = reinterpret_cast<const char*>(p + at);
    return std::string(s, strnlen(s, size));
}

struct ValueField {
    std::size_t shown, value, low, high, label, labelSize;
};
// Row i serves values[i], so the order here must stay the one SettingsOf relies on: spacing,
// pressure, stamps.
constexpr ValueField kValues[3] = {
    {139, 151, 161, 163, 13, 42},
    {143, 155, 169, 171, 55, 21},
    {149, 157, 173, 175, 76, 42},
};

} // namespace

BrushDialogState ReadBrushBlock(const BYTE* block, const TipSettings& tip)
{
    BrushDialogState st;
    st.tip = tip;
    st.tip.shape = Word(block, 0);
    st.tip.size = Word(block, 2);
    st.tip.softness = Word(block, 183);
    st.tip = Clamped(st.tip);
    st.pressureInverted = Word(block, 145) != 0;
    for (int i = 0; i < 3; ++i) {
        const ValueField& f = kValues[i];
        BrushValue& v = st.values[i];
        v.shown = Word(block, f.shown) != 0;
        v.label = Text(block, f.label, f.labelSize);
        v.low = std::clamp(Word(block, f.low), 0, 100);
        // The upper limit is held to at least the lower one, since std::clamp needs ordered
        // bounds. A block giving 20 and 5 ends as 20 to 20, and the value becomes 20.
        v.high = std::clamp(Word(block, f.high), v.low, 100);
        v.value = std::clamp(Word(block, f.value), v.low, v.high);
    }
    return st;
}

TipSettings SettingsOf(const BrushDialogState& st)
{
    TipSettings s = st.tip;
    const BrushValue* v = st.values;
    // A hidden value leaves the tip's own setting in force.
    if (v[0].shown) s.spacing = std::clamp(v[0].value, v[0].low, v[0].high);
    if (v[1].shown) {
        const int p = std::clamp(v[1].value, v[1].low, v[1].high);
        // With the inverted flag set, a field showing 70 stands for pressure setting 30.
        s.pressure = st.pressureInverted ? 100 - p : p;
    }
    if (v[2].shown) s.maxStamps = std::clamp(v[2].value, v[2].low, v[2].high);
    return Clamped(s);
}

void WriteBrushBlock(const BrushDialogState& st, BYTE* block)
{
    const TipSettings s = Clamped(st.tip);
    PutWord(block, 0, s.shape);
    PutWord(block, 2, s.size);
    PutWord(block, 183, s.softness);
    // Taken through SettingsOf because st.tip.pressure still holds the setting from before the
    // edit; setting 30 gives 179.
    block[10] = StrengthOf(SettingsOf(st).pressure);
    for (int i = 0; i < 3; ++i) PutWord(block, kValues[i].value, st.values[i].value);
}

} // namespace ts::kvtutl
