// webpdec: the WebP decoder library.
#include "platform/kernel/module.h"
#include "viewer/decoders/webpdec/webp_decode.h"

namespace {
// Each entry gives a procedure's name, number and address; the table is handed to TS_LIBRARY
// below.
const ts::ModuleExport kExports[] = {
    {"IMAGEDECODE", 1, reinterpret_cast<void*>(&IMAGEDECODE)},
    {"WEP", 2, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("WEBPDEC", kExports, nullptr, WEP)
