// The outside programs the tests compare with (djpeg, cjpeg, ImageMagick,
// the libtiff tools, pdftoppm), run through the host's shell.
#pragma once

#include <string>

namespace tstest {

// Whether `name` is a program on the PATH.
bool HaveTool(const std::string& name);
// Runs a command line with its output and errors discarded; true on exit
// status 0.
bool RunQuiet(const std::string& command);
// A command's standard output, without its trailing blanks and newlines.
std::string CommandOutput(const std::string& command);

} // namespace tstest
