/*
 * Forwards the dialog calls to a library that is looked up by entry name on each call, passing
 * along the instance stored at start-up.
 */
#include "viewer/encoders/webpenc/quality_dialog_binding.h"

#include "platform/kernel/module.h"
#include "viewer/encoders/common/library_on_demand.h"
#include "viewer/encoders/webpenc/quality_dialog.h"

namespace {

HINSTANCE g_instance = 0;
ts::enc::LibraryOnDemand g_dialog("webpquality.dll");

} // namespace

BOOL WEBPQUALITYPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto proc = ts::ProcAs<QUALITYDIALOGPROC>(g_dialog.Proc("WEBPQUALITYPROC"));
    return proc ? proc(dialog, message, wParam, lParam) : FALSE;
}

namespace ts::webpenc {

void SetQualityDialogInstance(HINSTANCE instance) { g_instance = instance; }

int ChooseWebpQuality(HWND owner)
{
    const auto choose = ts::ProcAs<CHOOSEWEBPQUALITYPROC>(g_dialog.Proc("CHOOSEWEBPQUALITY"));
    // The instance has to be set before this call. A missing entry gives kDialogFailed, which
    // callers can tell from a cancel.
    return choose ? choose(g_instance, owner) : kDialogFailed;
}

void ReleaseQualityDialog() { g_dialog.Release(); }

} // namespace ts::webpenc
