#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/surface_dc.h"
#include "platform/user/system.h"

namespace ts::backend {

namespace {

std::string Setting(const char* key, const char* fallback)
{
    char buffer[64];
    GetProfileString("tessera", key, fallback, buffer, sizeof buffer);
    return buffer;
}

bool IsScreenDepth(int depth) { return depth == 24 || depth == 8 || depth == 4; }

// A setting the screen cannot have must not keep every program from
// starting: it is reported once and the default is used.
int SettingDepth()
{
    const std::string value = Setting("ScreenDepth", "24");
    char* end = nullptr;
    const long depth = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() && *end == 0 && IsScreenDepth(static_cast<int>(depth))) return static_cast<int>(depth);
    std::fprintf(stderr, "WIN.INI: ScreenDepth=%s is not 24, 8 or 4; using 24\n", value.c_str());
    return 24;
}

} // namespace

std::string ResolveBackend(const std::string& requested)
{
    // An explicit choice wins; "auto" asks the setting, and a setting of
    // "auto" (or none) looks for a display.
    std::string b = requested.empty() || requested == "auto" ? Setting("Backend", "auto") : requested;
    // Other names pass through unchecked; Run refuses those it does not know.
    if (b != "auto") return b;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wl && *wl) ? "sdl" : "headless";
}

int Run(const RunOptions& options)
{
    RunOptions o = options;
    o.backend = ResolveBackend(options.backend);
    if (o.depth == 0) o.depth = SettingDepth();
    if (!IsScreenDepth(o.depth)) {
        std::fprintf(stderr, "unsupported screen depth %d\n", o.depth);
        return 2;
    }
    if (o.backend == "headless") return RunHeadless(o);
    if (o.backend == "sdl") return RunSdl(o);
    std::fprintf(stderr, "unknown backend '%s'\n", o.backend.c_str());
    return 2;
}

} // namespace ts::backend
