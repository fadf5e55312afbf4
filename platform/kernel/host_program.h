// Programs that are not modules of the suite (the media player) stand for a
// host program named in the platform settings: C:\WINDOWS\TESSERA.INI,
// section [programs], key = the program's file name as the suite starts it,
// value = the host program and any fixed arguments, e.g.
//   [programs]
//   mplayer.exe=xdg-open
// Without an entry, mplayer.exe stands for xdg-open. The host program is
// started with an argument vector, never through a shell: its fixed
// arguments, then each argument of the command line that names a DOS path
// (converted to the host path); the old program's slash options are dropped.
// When the session does not start host programs (headless runs), the start
// is only recorded.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace ts::kernel {

// Returns 33 (a handle above 32) when the program stands for a host program
// and was started or recorded; 2 when no host program stands for it.
UINT StartHostProgram(const std::string& program, const std::string& args, bool reallyStart);

} // namespace ts::kernel
