// Text in code page 932 (Shift-JIS), the only encoding inside the system.
//
// - Lead bytes are 0x81-0x9F and 0xE0-0xFC; half-width katakana (0xA1-0xDF)
//   are single bytes.
// - AnsiUpper and AnsiLower change ASCII letters only and leave both bytes
//   of a double-byte character alone.
// - wsprintf knows %s %c %d %i %u %x %X %ld %lu %lx %lX with flags "-", "0",
//   width and precision (for strings); output is limited to 1024 bytes.
// - A bilingual text is "Japanese\x01English": BilingualText picks the half
//   by the double-byte setting.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

BOOL IsDBCSLeadByte(BYTE b);
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size);  // at most size - 1 bytes, DBCS-safe
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrlen(LPCSTR s);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);

namespace ts::text {

bool IsLeadByte(unsigned char b);
// Upper-cases ASCII letters, leaving double-byte characters whole.
std::string Upper(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
// Cuts to at most `maxBytes`, never in the middle of a double-byte character.
std::string_view CutDbcsSafe(std::string_view s, std::size_t maxBytes);

// Conversions for the backends and tools; false when a character has no
// counterpart (the output then holds what converted before it).
bool SjisToUtf8(std::string_view sjis, std::string& utf8);
bool Utf8ToSjis(std::string_view utf8, std::string& sjis);

// The half of "Japanese\x01English" the double-byte setting shows; a text
// without 0x01 is returned whole.
std::string_view BilingualText(std::string_view text);
std::string_view BilingualText(std::string_view text, bool dbcs);

} // namespace ts::text
