// Conversion of script texts from UTF-8 to code page 932 (glibc iconv).
#pragma once

#include <string>
#include <string_view>

namespace ts::rc {

// Converts `utf8` to code page 932 into `out`. On failure returns false and
// sets `error` to a description naming the character ("U+1F600 has no code
// page 932 form"). Half-width katakana become the single bytes 0xA1-0xDF.
bool Utf8ToCp932(std::string_view utf8, std::string& out, std::string& error);

} // namespace ts::rc
