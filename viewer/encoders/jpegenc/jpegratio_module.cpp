// jpegratio: jpegenc's compression ratio dialog, the part of the JPEG
// encoder that needs the window system.
#include "platform/kernel/module.h"
#include "viewer/encoders/jpegenc/ratio_dialog.h"

namespace {

int CHOOSEJPEGLEVEL(HINSTANCE resources, HWND owner) { return ts::jpegenc::ChooseJpegLevel(resources, owner); }

const ts::ModuleExport kExports[] = {
    {"JPEGRATIOPROC", 1, reinterpret_cast<void*>(&ts::jpegenc::RatioDialogProc)},
    {"CHOOSEJPEGLEVEL", 2, reinterpret_cast<void*>(&CHOOSEJPEGLEVEL)},
};

} // namespace

TS_LIBRARY("JPEGRATIO", kExports, nullptr, nullptr)
