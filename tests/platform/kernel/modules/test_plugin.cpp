// A plug-in for the module loader tests: exports by name and by ordinal,
// counts its start and exit routine calls, and can refuse to start.
#include <cstdlib>

#include "platform/kernel/kernel.h"

namespace {
int starts = 0;
int exits = 0;
}

extern "C" int PlugAdd(int a, int b) { return a + b; }
extern "C" int PlugCounts() { return starts * 100 + exits; }
static int byOrdinalOnly() { return 42; }

static int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    ++starts;
    return std::getenv("TS_TEST_PLUGIN_REFUSE") ? 0 : 1;
}

static int WEP(int)
{
    ++exits;
    return 1;
}

static const ts::ModuleExport kExports[] = {
    {"PLUGADD", 1, reinterpret_cast<void*>(&PlugAdd)},
    {"PlugCounts", 3, reinterpret_cast<void*>(&PlugCounts)},
    {nullptr, 2, reinterpret_cast<void*>(&byOrdinalOnly)},
    {"WEP", 0, reinterpret_cast<void*>(&WEP)},
};
TS_LIBRARY("TESTPLUG", kExports, LibMain, WEP)
