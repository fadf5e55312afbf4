// The setup applets' harness fixture: a private program directory whose
// tesview.ini the test writes (or leaves out), the applet started in a
// session, its dialog read back and its buttons clicked.
#pragma once

#include "tests/viewer/tools/tool_fixtures.h"

namespace tools_test {

struct Applet {
    ProgramDir program;
    ts::harness::Session session;
    // `ini` is written as the program directory's tesview.ini; null leaves
    // no file there.
    Applet(const char* ini, int dbcs = 1) : program(), session(program.options(dbcs))
    {
        fs::remove(program.ini());
        if (ini) WriteHost(program.ini(), Bytes(ini, ini + std::char_traits<char>::length(ini)));
    }
    bool start(const char* name) { return session.Start(name) >= 32 && ts::harness::FrontDialog() != 0; }
    void click(int id) { ts::harness::ClickItem(session, ts::harness::FrontDialog(), id); }
    // The radio buttons first..last that are checked.
    std::vector<int> checked(int first, int last) const
    {
        std::vector<int> on;
        for (int id = first; id <= last; ++id)
            if (Item(id).check == 1) on.push_back(id);
        return on;
    }
    std::string ini() const { return fs::exists(program.ini()) ? ReadText(program.ini()) : std::string("<none>"); }
    std::string value(const char* section, const char* key) const
    {
        char buffer[128] = {};
        GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, "P:\\TESVIEW.INI");
        return buffer;
    }
};

} // namespace tools_test
