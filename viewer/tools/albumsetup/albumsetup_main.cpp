// albumsetup: chooses the size of the album's thumbnails.
#include "viewer/tools/setup/setup_applet.h"

namespace {

constexpr setup::Choice kChoices[] = {
    {1000, "200,150"}, {1001, "160,120"}, {1002, "128,96"}, {1003, "100,75"}, {1004, "80,60"}};

// The stored icon size must match a button's value exactly, else 100 x 75;
// OK writes the icon size, then the layout "3,2".
constexpr setup::Applet kApplet{"list", "icon", 40, kChoices, 1003, "size", "3,2"};

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int)
{
    return setup::RunApplet(kApplet, instance, previous);
}

} // namespace

TS_PROGRAM_NO_EXPORTS("ALBUMSETUP", WinMain)
