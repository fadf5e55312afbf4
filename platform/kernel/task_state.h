// Per-task state that lower kernel parts keep on the running task.
#pragma once

#include <array>
#include <string>

namespace ts::kernel {

// Current drive (1 = A:) and the current directory of each drive, stored
// without the drive and the leading backslash ("PIC\NEW"; "" is the root).
struct DosCwd {
    int drive = 3;
    std::array<std::string, 26> dir{};
};

// The running task's, or the session's own when no task runs (tests that
// call the kernel directly, the system thread).
DosCwd& CurrentDosCwd();

} // namespace ts::kernel
