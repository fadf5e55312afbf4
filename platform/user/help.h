// Help requests. WinHelp records every request (the harness reads the log)
// and shows the topic in a help window of ours when a help text exists for
// the file: the same DOS name with the extension .TXT, code page 932 lines,
// topics headed "[number]" (the context, decimal or 0x hexadecimal); a topic
// in both languages holds the Japanese text, a line of the byte 0x01 and the
// English text, and shows the half of the system's language. Without
// a help text the window says that help is not installed. HELP_QUIT closes
// the window.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_MULTIKEY = 0x0201;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

namespace ts::user {
struct HelpRequest {
    HWND hwnd = 0;
    std::string file;
    UINT command = 0;
    DWORD data = 0;
    bool shown = false;  // a help text was found and shown
};
const std::vector<HelpRequest>& HelpRequests();
// The help window on the screen, or 0, and the text it shows.
HWND HelpWindow();
const std::string& HelpWindowText();
} // namespace ts::user
