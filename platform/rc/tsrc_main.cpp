// tsrc: compiles a resource script into the C++ source of a module's
// resource table.
//   tsrc SCRIPT.rc -o OUT.cpp [-d OUT.d]
//   tsrc --empty -o OUT.cpp
// -d writes the files the script read (includes, pictures, data) as a
// dependency file, so the build sees changes anywhere they live.
// Errors go to stderr as "file:line: message" and the exit status is 1; the
// output file is then left untouched.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/rc/emit_table.h"
#include "platform/rc/inputs.h"
#include "platform/rc/script_parser.h"

namespace {

int Usage()
{
    std::cerr << "usage: tsrc SCRIPT.rc -o OUT.cpp [-d OUT.d]\n       tsrc --empty -o OUT.cpp\n";
    return 2;
}

bool WriteAtomically(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string script, output, depfile;
    bool empty = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (a == "-d" && i + 1 < argc)
            depfile = argv[++i];
        else if (a == "--empty")
            empty = true;
        else if (!a.empty() && a[0] != '-' && script.empty())
            script = a;
        else
            return Usage();
    }
    if (output.empty() || empty == !script.empty()) return Usage();

    std::vector<ts::rc::CompiledResource> resources;
    if (!empty) {
        try {
            resources = ts::rc::CompileScript(script);
        } catch (const ts::rc::CompileError& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }
    std::ostringstream text;
    ts::rc::EmitTable(text, resources, empty ? std::string("no script") : script.substr(script.find_last_of('/') + 1));
    if (!WriteAtomically(output, text.str())) {
        std::cerr << output << ": cannot write the output\n";
        return 1;
    }
    if (!depfile.empty() && !WriteAtomically(depfile, ts::rc::DependencyText(output))) {
        std::cerr << depfile << ": cannot write the dependency file\n";
        return 1;
    }
    return 0;
}
