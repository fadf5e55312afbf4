/*
 * Forwards the dialog's two entries to the dialog library, looking the entry up by name through
 * the shared g_dialog on each call and answering with a fixed result when the lookup gives null.
 */
#include "viewer/encoders/jpegenc/ratio_dialog_binding.h"

#include "platform/kernel/module.h"
#include "viewer/encoders/common/library_on_demand.h"
#include "viewer/encoders/jpegenc/ratio_dialog.h"

namespace {

HINSTANCE g_instance = 0;
ts::enc::LibraryOnDemand g_dialog("jpegratio.dll");

} // namespace

BOOL JPEGRATIOPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto proc = ts::ProcAs<RATIODIALOGPROC>(g_dialog.Proc("JPEGRATIOPROC"));
    return proc ? proc(dialog, message, wParam, lParam) : FALSE;
}

namespace ts::jpegenc {

void SetRatioDialogInstance(HINSTANCE instance) { g_instance = instance; }

int ChooseJpegLevel(HWND owner)
{
    const auto choose = ts::ProcAs<CHOOSEJPEGLEVELPROC>(g_dialog.Proc("CHOOSEJPEGLEVEL"));
    // SetRatioDialogInstance must have run first, or the dialog gets a zero instance.
    return choose ? choose(g_instance, owner) : kDialogFailed;
}

void ReleaseRatioDialog() { g_dialog.Release(); }

} // namespace ts::jpegenc
