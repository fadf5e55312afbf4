// Global atoms: reference-counted strings shared by every task, compared
// without regard to case. Atoms are 0xC000 and above; "#123" names give the
// integer atom 123.
#pragma once

#include "platform/kernel/types.h"

ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
// Drops one reference. Returns 0 on success, the atom when it is not one.
ATOM GlobalDeleteAtom(ATOM atom);
// Copies the name cut to size - 1 bytes; returns its length.
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
