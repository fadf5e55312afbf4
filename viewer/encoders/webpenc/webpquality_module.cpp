// webpquality: webpenc's quality dialog, the part of the WebP encoder that
// needs the window system.
#include "platform/kernel/module.h"
#include "viewer/encoders/webpenc/quality_dialog.h"

namespace {

int CHOOSEWEBPQUALITY(HINSTANCE resources, HWND owner) { return ts::webpenc::ChooseWebpQuality(resources, owner); }

const ts::ModuleExport kExports[] = {
    {"WEBPQUALITYPROC", 1, reinterpret_cast<void*>(&ts::webpenc::QualityDialogProc)},
    {"CHOOSEWEBPQUALITY", 2, reinterpret_cast<void*>(&CHOOSEWEBPQUALITY)},
};

} // namespace

TS_LIBRARY("WEBPQUALITY", kExports, nullptr, nullptr)
