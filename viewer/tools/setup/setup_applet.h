// The setup applets' common part: one modal dialog of radio buttons that
// sets one value in tesview.ini in the program's own directory.
#pragma once

#include <span>
#include <string>

#include "platform/win16.h"

namespace setup {

struct Choice {
    int id;             // the radio button
    const char* value;  // what it stands for in the INI file
};

struct Applet {
    const char* section;
    const char* key;
    int readLimit;  // characters of the stored value read
    std::span<const Choice> choices;
    int fallback;  // the button checked when the stored value matches none
    // A second key written after the first (may be null).
    const char* extraKey;
    const char* extraValue;
};

// The button whose value equals the stored text exactly, else the fallback.
int Preselection(const Applet& applet, const std::string& stored);

// The program: ends at once when another copy runs; else runs the dialog
// (1000 Japanese, 1001 English) and writes the checked value on OK.
int RunApplet(const Applet& applet, HINSTANCE instance, HINSTANCE previous);

} // namespace setup
