// An access library that lacks PCDfreePalette: pcddec must refuse to load
// beside it.
#include "outside/pcdlib/pcdlib.h"
#include "platform/kernel/module.h"

namespace {
const ts::ModuleExport kExports[] = {
    {"PCDopen", 0, reinterpret_cast<void*>(&PCDopen)},
    {"PCDsetResolution", 0, reinterpret_cast<void*>(&PCDsetResolution)},
    {"PCDgetSize", 0, reinterpret_cast<void*>(&PCDgetSize)},
    {"PCDsetFormat", 0, reinterpret_cast<void*>(&PCDsetFormat)},
    {"PCDloadImage", 0, reinterpret_cast<void*>(&PCDloadImage)},
    {"PCDclose", 0, reinterpret_cast<void*>(&PCDclose)},
};
} // namespace

TS_LIBRARY("PCDLIB", kExports, nullptr, nullptr)
