// The log a test program keeps of what it was asked and what it did, one
// line an event. The program exports NAMELOG (the lines so far) and may
// export NAMECLEAR; a test binds them by the module's name once the program
// runs, then asks for lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/module.h"

namespace tstest {

class ProgramLog {
public:
    // Binds NAMELOG and NAMECLEAR of the running module `name` ("DLGDEMO");
    // false when the module or its log is not there.
    bool Bind(const std::string& name)
    {
        HINSTANCE module = GetModuleHandle(name.c_str());
        if (!module) return false;
        read_ = ts::ProcAs<const char* (*)()>(GetProcAddress(module, (name + "LOG").c_str()));
        clear_ = ts::ProcAs<void (*)()>(GetProcAddress(module, (name + "CLEAR").c_str()));
        return read_ != nullptr;
    }

    std::string Text() const { return read_ ? read_() : ""; }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(Text());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    // How many lines are `line`.
    int Count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : Lines()) n += l == line;
        return n;
    }
    // How many lines start with `prefix`.
    int CountStarting(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& l : Lines()) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // The last line that starts with `prefix`, or "".
    std::string Last(const std::string& prefix) const
    {
        std::string last;
        for (const std::string& l : Lines())
            if (l.rfind(prefix, 0) == 0) last = l;
        return last;
    }
    // Empties the log; false when the program has no NAMECLEAR.
    bool Clear() const
    {
        if (!clear_) return false;
        clear_();
        return true;
    }

private:
    const char* (*read_)() = nullptr;
    void (*clear_)() = nullptr;
};

} // namespace tstest
