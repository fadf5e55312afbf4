/*
 * Walks the line once, skipping blanks and collecting one name per round, quoted or bare.
 */
#include "editor/app/command_line.h"

namespace tsedit {

std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> names;
    if (!line) return names;
    const char* p = line;
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string name;
        if (*p == '"') {
            // A quoted name runs to the closing quote.
            for (++p; *p && *p != '"'; ++p) name += *p;
            // A missing closing quote ends the name at the end of the line.
            if (*p == '"') ++p;
        } else {
            while (*p && *p != ' ' && *p != '\t') name += *p++;
        }
        // An empty pair of quotes adds no name.
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

} // namespace tsedit
