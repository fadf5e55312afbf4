// gifdec: the GIF decoder library.
#include "platform/kernel/module.h"
#include "viewer/decoders/gifdec/gif_decode.h"

namespace {
// WEP is both exported by name here and passed to TS_LIBRARY below as its last argument.
const ts::ModuleExport kExports[] = {
    {"IMAGEDECODE", 1, reinterpret_cast<void*>(&IMAGEDECODE)},
    {"WEP", 2, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("GIFDEC", kExports, nullptr, WEP)
