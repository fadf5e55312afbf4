// Where the editor's help file is: in the install directory of the INI file
// when one is set, else beside the program.
#pragma once

#include <string>

namespace tsedit {

// installDir may be null or empty; programDir ends with a backslash.
std::string HelpPath(const char* installDir, const std::string& helpFile, const std::string& programDir);

} // namespace tsedit
