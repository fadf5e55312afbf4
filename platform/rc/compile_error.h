// The one error the resource compiler reports: "file:line: message". The
// compiler stops at the first one; main prints it and exits non-zero.
#pragma once

#include <stdexcept>
#include <string>

namespace ts::rc {

struct SourcePos {
    std::string file;
    int line = 0;
};

class CompileError : public std::runtime_error {
public:
    CompileError(const SourcePos& pos, const std::string& message)
        : std::runtime_error(pos.file + (pos.line > 0 ? ":" + std::to_string(pos.line) : std::string()) + ": " + message)
    {
    }
};

} // namespace ts::rc
