// The commands that run the editor's function libraries on the active
// document: the tone libraries (invert, equalise, threshold, posterize), the
// gradient tool's blend and the pattern fills as one filter step, the flips
// and rotations as a floating result the document places, the rotation
// tool's line, and the histogram window (which changes nothing).
#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/plugin_call.h"

using namespace tsedit;

namespace {

const char* ToneLibrary(WPARAM id)
{
    switch (id) {
    case CMD_INVERT: return "INVERT.DLL";
    case CMD_EQUALIZE: return "HIST.DLL";
    case CMD_THRESHOLD: return "THRES.DLL";
    case CMD_POSTERIZE: return "POST.DLL";
    default: return nullptr;
    }
}

// The centre a rotation turns about: the selection's box, else the picture.
POINT RotationCentre(const TDibWindow& doc)
{
    if (!IsRectEmpty(&doc.rcMask))
        return POINT{std::int16_t((doc.rcMask.left + doc.rcMask.right) / 2),
            std::int16_t((doc.rcMask.top + doc.rcMask.bottom) / 2)};
    return POINT{std::int16_t(doc.rcImage.right / 2), std::int16_t(doc.rcImage.bottom / 2)};
}

} // namespace

void TEditorFrame::CMToneLibrary(RTMessage msg)
{
    TDibWindow* doc = ActiveDocument();
    const char* library = ToneLibrary(msg.WParam);
    if (!doc || !library) return;
    doc->FixChange();
    PluginCall call;
    call.library = FunctionLibraryPath(lpszInstallDir, library);
    const PluginResult r = CallLibrary(*this, *doc, call);
    if (r.image) doc->Filter(r.image);
    RefreshMenu();
}

void TEditorFrame::CMHistogram(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    PluginCall call;
    call.library = FunctionLibraryPath(lpszInstallDir, "HISTO.DLL");
    const PluginResult r = CallLibrary(*this, *doc, call);
    if (r.image) GlobalFree(r.image);
    RefreshMenu();
}

void TEditorFrame::CMPatternFill(RTMessage msg)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    doc->FixChange();
    PluginCall call;
    call.library = FunctionLibraryPath(lpszInstallDir, "PATFIL.DLL");
    // Background colour: mode 0 without a pattern; the pattern fitted to the
    // area (mode 0) or at its own size (mode 1).
    if (msg.WParam != CMD_FILL_BACK) {
        call.value = msg.WParam == CMD_FILL_PATTERN_PLAIN ? 1 : 0;
        call.pattern = TDibWindow::PatDib ? TDibWindow::PatDib->hDib : 0;
    }
    const PluginResult r = CallLibrary(*this, *doc, call);
    if (r.image) doc->Filter(r.image);
    RefreshMenu();
}

void TEditorFrame::WMGradientReady(RTMessage)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    doc->FixChange();
    PluginCall call;
    call.library = FunctionLibraryPath(lpszInstallDir, "BLEND.DLL");
    call.value = 1;
    call.quadPoints = 3;
    const PluginResult r = CallLibrary(*this, *doc, call);
    if (r.image) doc->Filter(r.image);
    RefreshMenu();
}

void TEditorFrame::CMFlip(RTMessage msg)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    doc->FixChange();
    PluginCall call;
    call.library = FunctionLibraryPath(lpszInstallDir, "FLIP.DLL");
    call.value = WORD(msg.WParam);
    call.form = BlockForm::FlipRotate;
    const PluginResult r = CallLibrary(*this, *doc, call);
    doc->Flip(r.image, r.mask);
    RefreshMenu();
}

void TEditorFrame::CMRotate(RTMessage msg)
{
    TDibWindow* doc = ActiveDocument();
    if (!doc) return;
    doc->FixChange();
    PluginCall call;
    call.library = FunctionLibraryPath(lpszInstallDir, "ROTA.DLL");
    call.value = WORD(msg.WParam);
    call.form = BlockForm::FlipRotate;
    const PluginResult r = CallLibrary(*this, *doc, call);
    doc->Rotate(RotationCentre(*doc), r.image, r.mask);
    RefreshMenu();
}

void TEditorFrame::WMRotationReady(RTMessage)
{
    if (TDibWindow* doc = ActiveDocument()) {
        doc->FixChange();
        PluginCall call;
        call.library = FunctionLibraryPath(lpszInstallDir, "ROTA.DLL");
        call.value = 4;
        call.form = BlockForm::FlipRotate;
        call.quadPoints = 2;
        const PluginResult r = CallLibrary(*this, *doc, call);
        if (r.image) doc->Rotate(RotationCentre(*doc), r.image, r.mask);
        RefreshMenu();
    }
    SelectTool(iSavedTool);
}
