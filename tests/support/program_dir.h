// A program directory of a test's own, made from the build's: the programs
// and modules are found there by their names, as in the real one.
#pragma once

#include <string>
#include <vector>

namespace tstest {

// Each file of the program directory `from` linked into the folder `to`
// (made as needed), except those named in `copies`, which are copied (a
// module finds its directory, and the editor its INI file, from the file it
// was loaded from, links followed), and those in `leaveOut`. False when a
// file could not be placed.
bool MirrorProgramDir(const std::string& from, const std::string& to, const std::vector<std::string>& copies,
    const std::vector<std::string>& leaveOut = {});

} // namespace tstest
