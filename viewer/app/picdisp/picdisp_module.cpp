// pic: the display library ("pic.dll").
#include "platform/kernel/module.h"
#include "viewer/app/picdisp/pic_entries.h"

namespace {
// Each row ties a name and an ordinal to a function. The ordinals don't follow the header's order:
// PicInitOn is 11 although it is declared right after PicInit. Renumbering a row would break a
// caller that binds by ordinal.
const ts::ModuleExport kExports[] = {
    {"PicEntry", 1, reinterpret_cast<void*>(&PicEntry)},
    {"PicInitPal", 2, reinterpret_cast<void*>(&PicInitPal)},
    {"PicInit", 3, reinterpret_cast<void*>(&PicInit)},
    {"PicLock", 4, reinterpret_cast<void*>(&PicLock)},
    {"PicUnlock", 5, reinterpret_cast<void*>(&PicUnlock)},
    {"PicPut", 6, reinterpret_cast<void*>(&PicPut)},
    {"PicRedraw", 7, reinterpret_cast<void*>(&PicRedraw)},
    {"PicRedrawBox", 8, reinterpret_cast<void*>(&PicRedrawBox)},
    {"PicPalette", 9, reinterpret_cast<void*>(&PicPalette)},
    {"PicQuit", 10, reinterpret_cast<void*>(&PicQuit)},
    {"PicInitOn", 11, reinterpret_cast<void*>(&PicInitOn)},
};
} // namespace

// PicExit is handed over here and has no row in kExports, so the table gives it neither a name nor
// an ordinal.
TS_LIBRARY("PIC", kExports, nullptr, PicExit)
