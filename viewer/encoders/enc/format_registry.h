// The formats of the installed encoder libraries, in a fixed order: the
// libraries jpegenc, dibenc, rgbenc, pngenc and webpenc of the program directory, each
// asked for its table through IMAGEENCODETBL, their formats in table
// order. A library that is missing or has no table is left out.
#pragma once

#include <string_view>
#include <vector>

#include "viewer/encoders/encode_contract.h"

namespace ts::encmgr {

struct Format {
    const char* extension;
    const char* name;  // bilingual
    ENCODEPROC encode;
};

class FormatRegistry {
public:
    // Loads the libraries on first use.
    const std::vector<Format>& Formats();
    // Frees the libraries (the manager's exit).
    void Release();

    // Indices of the formats whose extension is `extension` (any case).
    std::vector<int> WithExtension(std::string_view extension);

private:
    bool loaded_ = false;
    std::vector<HINSTANCE> libraries_;
    std::vector<Format> formats_;
};

FormatRegistry& Registry();

// The extension of a file name: what follows the last dot of its last
// component, "" when there is none.
std::string_view ExtensionOf(std::string_view name);

} // namespace ts::encmgr
