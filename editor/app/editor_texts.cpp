/*
 * Turns the bilingual UTF-8 texts into Shift-JIS, keeps the half that fits the system's
 * double-byte setting, and picks resource names by the same test.
 */
#include "editor/app/editor_texts.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace tsedit {

bool JapaneseTexts() { return GetSystemMetrics(SM_DBCSENABLED) != 0; }

std::string Text(const char* bilingualUtf8)
{
    std::string sjis;
    ts::text::Utf8ToSjis(bilingualUtf8, sjis);
    // The chosen half is copied, so the result does not depend on the local sjis.
    return std::string(ts::text::BilingualText(sjis, JapaneseTexts()));
}

std::string ResourceName(const char* name) { return JapaneseTexts() ? std::string(name) : std::string(name) + "_E"; }

int ShowMessage(HWND owner, const char* textUtf8, const char* captionUtf8, UINT style)
{
    // Both temporary strings live until MessageBox returns, so their pointers stay valid while the
    // box is open.
    return MessageBox(owner, Text(textUtf8).c_str(), Text(captionUtf8).c_str(), style);
}

} // namespace tsedit
