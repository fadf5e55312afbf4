/*
 * Keeps one viewer record per thread and shows the viewer's messages. Texts written in the source
 * go from UTF-8 to code page 932 before one half is picked, while decoder messages are already in
 * that code page and skip the conversion.
 */
#include <cstdio>

#include "viewer/app/tesview/viewer_state.h"

namespace tesview {

Viewer& TaskViewer()
{
    thread_local Viewer viewer;
    return viewer;
}

std::string Text(int language, const char* bilingualUtf8)
{
    std::string sjis;
    ts::text::Utf8ToSjis(bilingualUtf8, sjis);
    return std::string(ts::text::BilingualText(sjis, language == 0));
}

namespace {

void ShowSjis(const std::string& sjis)
{
    HWND owner = GetFocus();
    MessageBox(owner, sjis.c_str(), "Error", MB_OK | MB_ICONINFORMATION);
}

} // namespace

void ShowMessage(int language, const char* bilingualUtf8) { ShowSjis(Text(language, bilingualUtf8)); }

void ShowResult(int language, std::int16_t code)
{
    // Neither outcome is an error to report, so no box opens.
    if (code == DEC_OK || code == DEC_CANCELLED) return;
    if (const char* m = DecodeResultMessage(code)) {
        ShowSjis(std::string(ts::text::BilingualText(m, language == 0)));
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "Error %d", code);
    ShowSjis(text);
}

} // namespace tesview
