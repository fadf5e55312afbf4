// The tone commands: open the dialog over the active document, then commit
// the document's pending edit, run the operation on the whole picture or on
// the selection's box under the mask, and hand the result to the document
// as one undoable step.
#include "editor/app/adjust_commands.h"

#include <array>

#include "editor/app/adjust_dialogs.h"
#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/tone_rules.h"

namespace tsedit {

namespace {

// The five channels' histograms over one zeroed block of counts.
struct Histograms {
    std::array<DWORD, 5 * 256> counts{};
    HISTDATA hist[5];
    Histograms()
    {
        // Channel k counts into its own 256 entries, so k = 2 starts at count 512. The pointers
        // refer to this object's block, and a copy would still point at the original's.
        for (int k = 0; k < 5; ++k) hist[k].counts = counts.data() + 256 * k;
    }
};

// Runs the dialog with the frame pointing at its data; true on OK.
bool Ask(TEditorFrame& frame, void* data, TDialog* dialog)
{
    // The data is a local of the calling command, so the frame's pointer is cleared as soon as the
    // dialog ends.
    frame.pDlgData = data;
    bool ok = frame.GetModule()->ExecDialog(dialog) == IDOK;
    frame.pDlgData = nullptr;
    return ok;
}

// `op(rect, mask)` on the document's picture: rect and mask null for the
// whole picture. The result becomes the document's undoable step.
template <typename Op>
void ApplyToDocument(TDibWindow* doc, Op op)
{
    // An empty box means there is no selection. The operations fetch doc->Dib only when called,
    // which is after FixChange, so they work on the picture as the committed edit leaves it. A
    // null result adds no step, but the pending edit stays committed.
    RECT box = doc->rcMask;
    doc->FixChange();
    TDib* result = IsRectEmpty(&box) ? op(nullptr, nullptr) : op(&box, doc->MaskDib);
    if (!result) return;
    doc->Filter(result->hDib);
    delete result; // the block now belongs to the document
}

// Null unless the active document has a picture with a bitmap handle, which lets the commands use
// doc->Dib without testing it.
TDibWindow* DocumentWithImage(TEditorFrame& frame)
{
    TDibWindow* doc = frame.ActiveDocument();
    return doc && doc->Dib && doc->Dib->hDib ? doc : nullptr;
}

// Counts the same area ApplyToDocument will change: the selection's box under the mask, or the
// whole picture when the box is empty.
void CountHistograms(TDibWindow* doc, Histograms& h)
{
    RECT box = doc->rcMask;
    if (IsRectEmpty(&box))
        doc->Dib->GetHist(h.hist);
    else
        doc->Dib->GetHist(h.hist, &box, doc->MaskDib);
}

// The dialog reaches the histograms and records through pointers in data, so h and map must
// outlive it. The records it leaves in map go straight to AdjustHist, with a brightness offset of
// 0.
void Levels(TEditorFrame& frame, TDibWindow* doc)
{
    Histograms h;
    CountHistograms(doc, h);
    MAPDATA map[5];
    TToneDialogData data;
    data.wMode = WORD(doc->Dib->Mode);
    for (int k = 0; k < 5; ++k) {
        map[k] = IdentityLevels();
        data.hist[k] = &h.hist[k];
        data.map[k] = &map[k];
    }
    if (!Ask(frame, &data, new TLevelDialog(&frame, &data))) return;
    ApplyToDocument(
        doc, [&](RECT* r, TDib* m) { return r ? doc->Dib->AdjustHist(map, 0, r, m) : doc->Dib->AdjustHist(map, 0); });
}

// Works like Levels but counts no histograms, so data.hist stays null, and the records are applied
// by AdjustHist2.
void Gradation(TEditorFrame& frame, TDibWindow* doc)
{
    MAPDATA map[5];
    TToneDialogData data;
    data.wMode = WORD(doc->Dib->Mode);
    for (int k = 0; k < 5; ++k) {
        map[k] = IdentityGradation();
        data.map[k] = &map[k];
    }
    if (!Ask(frame, &data, new TGradationDialog(&frame, &data))) return;
    ApplyToDocument(
        doc, [&](RECT* r, TDib* m) { return r ? doc->Dib->AdjustHist2(map, r, m) : doc->Dib->AdjustHist2(map); });
}

void BrightnessContrast(TEditorFrame& frame, TDibWindow* doc)
{
    TBrightnessData data;
    if (!Ask(frame, &data, new TBrightnessDialog(&frame, &data))) return;
    // With both values at 0 nothing would change, so no undoable step is made and the pending edit
    // is not committed.
    if (data.brightness == 0 && data.contrast == 0) return;
    Histograms h;
    RECT box = doc->rcMask;
    if (IsRectEmpty(&box))
        doc->Dib->GetMean(h.hist);
    else
        doc->Dib->GetMean(h.hist, &box, doc->MaskDib);
    // All five records are built from the mean in entry 0, so the channels share one contrast
    // curve. Brightness is not part of the records; it goes to AdjustHist as the offset.
    MAPDATA map[5];
    for (MAPDATA& m : map) m = ContrastLevels(h.hist[0].mean, data.contrast);
    int offset = data.brightness;
    ApplyToDocument(doc, [&](RECT* r, TDib* m) {
        return r ? doc->Dib->AdjustHist(map, offset, r, m) : doc->Dib->AdjustHist(map, offset);
    });
}

void ColorBalance(TEditorFrame& frame, TDibWindow* doc)
{
    // Pictures of one byte per pixel are turned away before the dialog opens; RunAdjustCommand
    // still reports the command as its own.
    if (doc->wBytesPerPixel == 1) return;
    TColorBalanceData data;
    if (!Ask(frame, &data, new TColorBalanceDialog(&frame, &data))) return;
    MAPDATA map[5];
    // Turns the nine slider values into the five level records AdjustHist takes; the flag tells it
    // whether the channels are CMYK.
    BalanceLevels(data.v, doc->Dib->Mode == MODE_CMYK, map);
    ApplyToDocument(
        doc, [&](RECT* r, TDib* m) { return r ? doc->Dib->AdjustHist(map, 0, r, m) : doc->Dib->AdjustHist(map, 0); });
}

void HueSaturation(TEditorFrame& frame, TDibWindow* doc)
{
    if (doc->wBytesPerPixel == 1) return;
    // Zeroed, so the dialog starts with no shift in any of the seven ranges, and it is this array
    // that AdjustHue later reads.
    HUESAT ranges[7] = {};
    THueSatDialogData data;
    data.wMode = WORD(doc->Dib->Mode);
    for (int i = 0; i < 7; ++i) data.range[i] = &ranges[i];
    if (!Ask(frame, &data, new THueSatDialog(&frame, &data))) return;
    ApplyToDocument(
        doc, [&](RECT* r, TDib* m) { return r ? doc->Dib->AdjustHue(ranges, r, m) : doc->Dib->AdjustHue(ranges); });
}

void ToneMap(TEditorFrame& frame, TDibWindow* doc)
{
    std::array<char, 5 * 256> tables{};
    TMapDialogData data;
    data.wMode = WORD(doc->Dib->Mode);
    for (int k = 0; k < 5; ++k) {
        // Each table starts as the identity, entry i holding i. Where char is signed, 200 is
        // stored as -56, but the dialog reads it as 200 through the BYTE pointers.
        for (int i = 0; i < 256; ++i) tables[std::size_t(256 * k + i)] = char(i);
        data.table[k] = reinterpret_cast<BYTE*>(tables.data() + 256 * k);
    }
    if (!Ask(frame, &data, new TMapDialog(&frame, &data))) return;
    ApplyToDocument(doc,
        [&](RECT* r, TDib* m) { return r ? doc->Dib->DibMap(tables.data(), r, m) : doc->Dib->DibMap(tables.data()); });
}

} // namespace

// The result tells whether the id belongs here, not whether anything changed: a known id gives
// true even with no picture open or after Cancel.
bool RunAdjustCommand(TEditorFrame& frame, UINT id)
{
    void (*run)(TEditorFrame&, TDibWindow*) = nullptr;
    switch (id) {
    case CMD_LEVEL: run = Levels; break;
    case CMD_DENSITY: run = Gradation; break;
    case CMD_BRIGHTNESS: run = BrightnessContrast; break;
    case CMD_COLOR_BALANCE: run = ColorBalance; break;
    case CMD_HUE_SATURATION: run = HueSaturation; break;
    case CMD_CUSTOM_MAP: run = ToneMap; break;
    default: return false;
    }
    if (TDibWindow* doc = DocumentWithImage(frame)) run(frame, doc);
    return true;
}

} // namespace tsedit

// The command id arrives in WParam and picks the dialog; the result is dropped, so an unknown id
// does nothing.
void TEditorFrame::CMAdjust(RTMessage msg) { tsedit::RunAdjustCommand(*this, msg.WParam); }
void TEditorFrame::CMChannel(RTMessage msg) { tsedit::RunChannelCommand(*this, msg.WParam); }
