// Asking for a file name: fileops' INPUTNAME when the library is installed,
// else the viewer's own small name dialog (resource 1010 + language).
#pragma once

#include "platform/win16.h"

namespace tesview {

// One entry of the extension list: a flag word (bit 0: checked) and the
// extension text; a null text ends the list.
struct FileTypeEntry {
    WORD flags;
    const char FAR* extension;
};
using INPUTNAMEPROC = std::int16_t (*)(HWND owner, LPCSTR title, LPSTR name, const FileTypeEntry FAR* list);

constexpr int kNameDialog = 1010;
constexpr int kNameEdit = 1002;
constexpr int kNameSize = 260;

struct Viewer;

// 0 with the name typed in `name` (kNameSize bytes), 1 when cancelled.
std::int16_t InputFileName(const Viewer& v, HWND owner, LPCSTR title, LPSTR name, const FileTypeEntry FAR* list);

} // namespace tesview
