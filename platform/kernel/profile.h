// Private-profile (INI) files with the classic semantics.
//
// - Sections and keys compare without regard to case; the first of duplicate
//   keys wins on reading, and is the one rewritten.
// - A bare file name ("KvtApp.INI") lives in the Windows directory
//   (C:\WINDOWS); a path with a directory means that file.
// - A value is cut to the caller's buffer (size - 1 bytes, then the NUL),
//   never splitting a double-byte character.
// - A null key reads the section's key names (each NUL-terminated, then an
//   extra NUL); a null section reads the section names likewise.
// - Writing creates the file, the section and the key; a null value deletes
//   the key, a null key deletes the whole section.
// - A write never loses the file: the new content is written completely to a
//   temporary file beside it, flushed, then renamed over the old one.
#pragma once

#include "platform/kernel/types.h"

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// The same on WIN.INI.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);
