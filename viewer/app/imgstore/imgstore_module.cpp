// img: the image store library ("img.dll").
#include "platform/kernel/module.h"
#include "viewer/app/imgstore/image_entries.h"

namespace {
// The casts drop the signatures, so the compiler cannot compare these functions with the pointer
// types in image_store.h. Whoever changes a parameter list must change the matching type there
// too, along with the declaration in image_entries.h.
const ts::ModuleExport kExports[] = {
    {"ImageInit", 1, reinterpret_cast<void*>(&ImageInit)},
    {"ImageQuit", 2, reinterpret_cast<void*>(&ImageQuit)},
    {"ImageLock", 3, reinterpret_cast<void*>(&ImageLock)},
    {"ImageUnlock", 4, reinterpret_cast<void*>(&ImageUnlock)},
    {"ImagePut", 5, reinterpret_cast<void*>(&ImagePut)},
    {"ImageGet", 6, reinterpret_cast<void*>(&ImageGet)},
    {"ImageEdit", 7, reinterpret_cast<void*>(&ImageEdit)},
    {"ImageResize", 8, reinterpret_cast<void*>(&ImageResize)},
    {"ImageCount", 9, reinterpret_cast<void*>(&ImageCount)},
};
} // namespace

TS_LIBRARY("IMG", kExports, nullptr, ImageExit)
