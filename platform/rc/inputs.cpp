/*
 * Keeps one process-wide list of input paths, in order of first use and without duplicates, and
 * formats it as a make rule with one continued line per input.
 */
#include "platform/rc/inputs.h"

#include <algorithm>

namespace ts::rc {

namespace {

std::vector<std::string>& inputs()
{
    static std::vector<std::string> list;
    return list;
}

std::string escaped(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        // Make reads $ as the start of a variable, so a literal one is doubled.
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

} // namespace

void NoteInput(const std::string& path)
{
    auto& list = inputs();
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

const std::vector<std::string>& Inputs() { return inputs(); }

std::string DependencyText(const std::string& output)
{
    std::string text = escaped(output) + ":";
    for (const std::string& in : inputs()) text += " \\\n  " + escaped(in);
    return text + "\n";
}

} // namespace ts::rc
