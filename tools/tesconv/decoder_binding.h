// Finds the decoder library of a file as the viewer does: the file's
// extension looked up in section "dec" of tesview.ini, the first word of the
// value loaded from the program directory, its "ImageDecode" bound.
#pragma once

#include <string>

#include "tools/tesconv/row_target.h"
#include "viewer/decoders/decode_contract.h"

// The text after the last "." of the base name of a DOS path ("" if none).
std::string ExtensionOf(const std::string& dosPath);

struct DecoderBinding {
    HINSTANCE library = 0;
    IMAGEDECODEPROC decode = nullptr;
    ROWDECODEPROC decodeRows = nullptr; // the same reader filling rows in place, when it can
    std::string libraryName;  // as the INI names it
    std::string error;        // why binding failed, in English
};

// False with binding.error set when no decoder can be had.
bool BindDecoder(const std::string& dosInputPath, const std::string& iniPath, DecoderBinding& binding);
void UnbindDecoder(DecoderBinding& binding);
