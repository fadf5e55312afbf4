/*
 * Picks Japanese or English by SM_DBCSENABLED on each call, for texts and resource names alike.
 */
#include "editor/window/window_texts.h"

#include "platform/kernel/system.h"

namespace ts::dib {

std::string WindowText(const char* bilingualUtf8)
{
    std::string sjis;
    ts::text::Utf8ToSjis(bilingualUtf8, sjis);
    return std::string(ts::text::BilingualText(sjis, GetSystemMetrics(SM_DBCSENABLED) != 0));
}

std::string WindowResource(const char* name)
{
    return GetSystemMetrics(SM_DBCSENABLED) ? std::string(name) : std::string(name) + "_E";
}

std::string WindowFilters(std::initializer_list<const char*> parts)
{
    std::string f;
    for (const char* part : parts) {
        f += WindowText(part);
        // Appended as a char, the NUL counts in the length: parts A and B give A NUL B NUL NUL.
        f += '\0';
    }
    f += '\0';
    return f;
}

} // namespace ts::dib
