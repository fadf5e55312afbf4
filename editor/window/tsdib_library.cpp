/*
 * Ties the library's load and unload to the image core, the progress dialogs and the statics of
 * TDibWindow. LibMain fills g_module and g_shared, and returns 0 if the module object or the core
 * does not start. WEP takes this down again, removing the dialogs before the module object they
 * were given is deleted.
 */
#include "editor/window/tsdib_library.h"

#include "editor/window/TDibWindow.h"
#include "editor/window/pattern_chooser.h"
#include "editor/window/wait_dialogs.h"

namespace {

TModule* g_module = nullptr;
ts::dib::LibraryShared g_shared;

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR cmdLine)
{
    auto* module = new TModule("DIBD", instance, cmdLine);
    if (module->Status != 0) {
        // The "DIBD" module error: the library refuses to load.
        delete module;
        return 0;
    }
    g_module = module;
    if (!ts::dib::StartTsdib(instance, g_shared)) {
        delete g_module;
        g_module = nullptr;
        return 0;
    }
    ts::dib::InstallWaitDialogs(g_module);
    // The document windows' display facts and frame brushes.
    const ts::dib::DisplayFacts& d = g_shared.display;
    TDibWindow::DevDepth = WORD(d.devDepth);
    TDibWindow::bPalette = d.palette;
    TDibWindow::NewFileData.wResolution = WORD(d.pixelsPerInch);
    for (int i = 0; i < 4; ++i) TDibWindow::hBr[i] = g_shared.brushes[i];
    return 1;
}

int WEP(int)
{
    // These are copies of the handles in g_shared, so they are cleared here without being deleted.
    for (HBRUSH& b : TDibWindow::hBr) b = 0;
    ts::dib::ReleasePatternPreview();
    ts::dib::RemoveWaitDialogs();
    ts::dib::StopTsdib(g_shared);
    delete g_module;
    g_module = nullptr;
    return 1;
}

} // namespace

namespace ts::dib {
TModule* TsdibModule() { return g_module; }
const LibraryShared& TsdibShared() { return g_shared; }
} // namespace ts::dib

namespace {
const ts::ModuleExport kExports[] = {{"KVTPATHOOKPROC", 0, reinterpret_cast<void*>(&KVTPATHOOKPROC)}};
} // namespace

TS_LIBRARY("TSDIB", kExports, &LibMain, &WEP)
