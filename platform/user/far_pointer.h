// Pointers in message parameters. LPARAM holds 32 bits, as the programs
// pack it, but our addresses are 64 bits wide; a pointer travels in lParam as
// a 32-bit token from one session-wide table. The same address always gets
// the same token and null stays 0, so comparisons of lParam keep working.
// Tokens have bit 30 set and never look like a packed pair of small words.
#pragma once

#include "platform/kernel/types.h"

LPARAM PtrToLParam(const void* p);
void* LParamToVoidPtr(LPARAM lParam);
template <typename T>
T* LParamToPtr(LPARAM lParam)
{
    return static_cast<T*>(LParamToVoidPtr(lParam));
}
