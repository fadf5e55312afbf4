// The file names of the editor's command line. The launcher gives each host
// argument as one name, quoted when it holds blanks; unquoted names are the
// runs of non-blank characters, so extra blanks between names add nothing.
#pragma once

#include <string>
#include <vector>

namespace tsedit {

std::vector<std::string> SplitCommandLine(const char* line);

} // namespace tsedit
