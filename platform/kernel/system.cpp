// Version, processor flags, system metrics and the double-byte setting.
#include "platform/kernel/system.h"

#include <array>
#include <atomic>

namespace {

// Metrics of the default 1024 x 768 screen and the 8 x 16 system font; the
// window system and the graphics engine overwrite what they own.
std::array<int, SM_CMETRICS> defaultMetrics()
{
    std::array<int, SM_CMETRICS> m{};
    m[SM_CXSCREEN] = 1024;
    m[SM_CYSCREEN] = 768;
    m[SM_CXVSCROLL] = 17;
    m[SM_CYHSCROLL] = 17;
    m[SM_CYCAPTION] = 20;
    m[SM_CXBORDER] = 1;
    m[SM_CYBORDER] = 1;
    m[SM_CXDLGFRAME] = 4;
    m[SM_CYDLGFRAME] = 4;
    m[SM_CYVTHUMB] = 17;
    m[SM_CXHTHUMB] = 17;
    m[SM_CXICON] = 32;
    m[SM_CYICON] = 32;
    m[SM_CXCURSOR] = 32;
    m[SM_CYCURSOR] = 32;
    m[SM_CYMENU] = 19;
    m[SM_CXFULLSCREEN] = 1024;
    m[SM_CYFULLSCREEN] = 768 - 20;
    m[SM_MOUSEPRESENT] = 1;
    m[SM_CYVSCROLL] = 17;
    m[SM_CXHSCROLL] = 17;
    m[SM_CXMIN] = 100;
    m[SM_CYMIN] = 24;
    m[SM_CXSIZE] = 18;
    m[SM_CYSIZE] = 18;
    m[SM_CXFRAME] = 4;
    m[SM_CYFRAME] = 4;
    m[SM_CXMINTRACK] = 100;
    m[SM_CYMINTRACK] = 24;
    m[SM_CXDOUBLECLK] = 4;
    m[SM_CYDOUBLECLK] = 4;
    m[SM_CXICONSPACING] = 68;
    m[SM_CYICONSPACING] = 72;
    m[SM_DBCSENABLED] = 1;
    return m;
}

std::array<int, SM_CMETRICS>& metrics()
{
    static std::array<int, SM_CMETRICS> m = defaultMetrics();
    return m;
}

std::atomic<bool> dbcs{true};

} // namespace

DWORD GetVersion()
{
    // Low word: major 3 in the low byte, minor 10 in the high byte; high word: DOS 6.20.
    return 0x0A03u | (0x0614u << 16);
}

DWORD GetWinFlags()
{
    return WF_PMODE | WF_ENHANCED | WF_CPU486 | WF_80x87;
}

int GetSystemMetrics(int index)
{
    if (index < 0 || index >= SM_CMETRICS) return 0;
    if (index == SM_DBCSENABLED) return dbcs.load() ? 1 : 0;
    return metrics()[static_cast<std::size_t>(index)];
}

namespace ts::kernel {

void SetSystemMetric(int index, int value)
{
    if (index >= 0 && index < SM_CMETRICS) metrics()[static_cast<std::size_t>(index)] = value;
}

void SetDbcsEnabled(bool on) { dbcs = on; }
bool DbcsEnabled() { return dbcs.load(); }

} // namespace ts::kernel
