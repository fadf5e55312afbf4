#include "editor/app/help_path.h"

namespace tsedit {

std::string HelpPath(const char* installDir, const std::string& helpFile, const std::string& programDir)
{
    // Built in a string of its own size: an install directory of any length
    // (the INI allows 255 characters) cannot run over.
    if (!installDir || !*installDir) return programDir + helpFile;
    std::string dir(installDir);
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + helpFile;
}

} // namespace tsedit
