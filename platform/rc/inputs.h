// The files a compilation read (the script, its includes, pictures and data
// files), for the build's dependency file.
#pragma once

#include <string>
#include <vector>

namespace ts::rc {

void NoteInput(const std::string& path);
const std::vector<std::string>& Inputs();
// "OUT: IN IN ..." in the make form a build tool reads, blanks escaped.
std::string DependencyText(const std::string& output);

} // namespace ts::rc
