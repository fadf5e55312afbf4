// The editor's texts: written here in UTF-8 as "Japanese\x01English" and
// shown in the half the double-byte setting chooses, as code page 932; and
// the names of its bilingual resources (the English form of a named
// resource carries "_E").
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace tsedit {

bool JapaneseTexts();
std::string Text(const char* bilingualUtf8);
// The resource name in the current language ("Commands" or "Commands_E").
std::string ResourceName(const char* name);
// A message box owned by `owner` with a bilingual text and caption.
int ShowMessage(HWND owner, const char* textUtf8, const char* captionUtf8, UINT style);

} // namespace tsedit
