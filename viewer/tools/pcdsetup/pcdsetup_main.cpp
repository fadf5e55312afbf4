// pcdsetup: chooses the resolution the Photo CD decoder shows pictures at.
#include "viewer/tools/setup/setup_applet.h"

namespace {

constexpr setup::Choice kChoices[] = {{1000, "1"}, {1001, "2"}, {1002, "3"}};

// With no stored value (or any other one) 512 x 768 is checked.
constexpr setup::Applet kApplet{"photocd", "size", 20, kChoices, 1002, nullptr, nullptr};

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int)
{
    return setup::RunApplet(kApplet, instance, previous);
}

} // namespace

TS_PROGRAM_NO_EXPORTS("PCDSETUP", WinMain)
