// A program for the scheduler tests. Its command line says what to do:
//   "echo"      serve sent messages until a message 0x7FFF arrives
//   "child"     record that it ran, yield once, record again, end
//   "sendback"  send 0x0401 to the task in the first posted message, which
//               must answer while it is itself waiting in a send
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"

extern "C" __attribute__((visibility("default"))) std::string* tsTestProgramLog();

namespace {

std::string& log()
{
    static std::string l;
    return l;
}

bool hasQuit()
{
    MSG m;
    return ts::kernel::PeekTaskMessage(m, [](const MSG& x) { return x.message == 0x7FFF; }, false);
}

int WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show)
{
    std::string c = cmd;
    if (c == "echo") {
        log() += prev ? "echo2;" : "echo;";
        ts::kernel::WaitUntil(hasQuit);
        log() += "echo-end;";
    } else if (c == "child") {
        log() += "child-start;";
        Yield();
        log() += "child-after-yield;";
    } else if (c == "sendback") {
        MSG m;
        ts::kernel::WaitUntil([&] { return ts::kernel::PeekTaskMessage(m, nullptr, false); });
        ts::kernel::PeekTaskMessage(m, nullptr, true);
        MSG ask{};
        ask.message = 0x0401;
        ask.wParam = static_cast<WPARAM>(GetCurrentTask());
        LRESULT r = ts::kernel::SendTaskMessage(static_cast<HTASK>(m.wParam), ask);
        log() += "sendback-got-" + std::to_string(r) + ";";
    }
    return 0;
}

const ts::ModuleExport kExports[] = {{"tsTestProgramLog", 0, reinterpret_cast<void*>(&tsTestProgramLog)}};

} // namespace

std::string* tsTestProgramLog() { return &log(); }

TS_PROGRAM("KPROG", kExports, WinMain)
