// A filter library for the tests of the calling protocol: what it answers
// is chosen by the scenario in C:\SCENARIO.TXT, and every message it gets
// is written to C:\SCRIPTLIB.LOG, a line each ("start", "step N visible",
// "end WORD"). Registered as one item (style 0) of the Filter popup.
//   0: the start shows the progress dialog, the first step says done
//   1: the start keeps the dialog hidden; steps answer 10, 20, ... then done
//   2: the steps answer 50; at the third, the library presses the progress
//      dialog's Cancel button as a user would (a click on it), and goes on
//      answering 50 until the editor stops calling
#include <cstdio>
#include <string>

#include "editor/plugins/common/plugin_block.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"

namespace {

int g_scenario = 0;

void Log(const std::string& line)
{
    HFILE f = _lopen("C:\\SCRIPTLIB.LOG", OF_WRITE);
    if (f == HFILE_ERROR) f = _lcreat("C:\\SCRIPTLIB.LOG", 0);
    if (f == HFILE_ERROR) return;
    _llseek(f, 0, 2);
    const std::string text = line + "\n";
    _lwrite(f, text.c_str(), UINT(text.size()));
    _lclose(f);
}

int ReadScenario()
{
    char c = '0';
    const HFILE f = _lopen("C:\\SCENARIO.TXT", OF_READ);
    if (f != HFILE_ERROR) {
        _lread(f, &c, 1);
        _lclose(f);
    }
    return c - '0';
}

std::int16_t Entry(HWND dialog, UINT message, HGLOBAL, WORD word, void FAR* pointer)
{
    switch (message) {
    case ts::plugin::kStart:
        g_scenario = ReadScenario();
        Log("start");
        return g_scenario == 1 ? 0 : ts::plugin::kShowProgress;
    case ts::plugin::kStep:
        Log("step " + std::to_string(word) + (IsWindowVisible(dialog) ? " visible" : " hidden"));
        if (g_scenario == 0) return ts::plugin::kDone;
        if (g_scenario == 1) return word >= 4 ? ts::plugin::kDone : std::int16_t(10 * (word + 1));
        if (word == 2) {
            const HWND cancel = GetDlgItem(dialog, 2);
            PostMessage(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            PostMessage(cancel, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        }
        return 50;
    case ts::plugin::kEnd:
        Log("end " + std::to_string(word));
        if (pointer) *static_cast<WORD*>(pointer) = 0;
        return 0;
    default: return ts::plugin::kFailed;
    }
}

int WEP(int) { return 1; }

const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&Entry)},
    {"WEP", 3, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("SCRIPTLIB", kExports, nullptr, WEP)
