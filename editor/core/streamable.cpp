/*
 * Links registrations through their own next pointers and searches them by name, newest first, so
 * both the objects and their names must outlive the list.
 */
#include "editor/core/streamable.h"

namespace {
TStreamableClass*& Registrations()
{
    // A local static is ready on first use, whatever order the files' static constructors run in.
    static TStreamableClass* head = nullptr;
    return head;
}
} // namespace

TStreamableClass::TStreamableClass(const char* n, TStreamableBuild b) : name(n), build(b), next(Registrations())
{
    Registrations() = this;
}

const TStreamableClass* FindStreamable(const char* name)
{
    for (const TStreamableClass* c = Registrations(); c; c = c->next)
        if (std::strcmp(c->name, name) == 0) return c;
    return nullptr;
}
