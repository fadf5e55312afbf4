// Registration with the class library's stream manager, reduced to what the
// editor's classes use: a name, a build function and read/write hooks that
// move nothing. Images are never persisted through streams.
#pragma once

#include <cstring>

class ipstream {};
class opstream {};

class TStreamable {
public:
    virtual ~TStreamable() = default;
    virtual const char* streamableName() const = 0;
    virtual void* read(ipstream&) = 0;
    virtual void write(opstream&) = 0;
};

using TStreamableBuild = TStreamable* (*)();

// One registration: the class name and the function that builds an empty
// object of it. Registrations form a list that FindStreamable searches.
class TStreamableClass {
public:
    TStreamableClass(const char* name, TStreamableBuild build);
    const char* name;
    TStreamableBuild build;
    TStreamableClass* next;
};

// The registration of `name`, or null.
const TStreamableClass* FindStreamable(const char* name);
