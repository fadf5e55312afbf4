// The document window's own texts (code page 932).
#pragma once

#include <initializer_list>
#include <string>

#include "platform/kernel/text.h"
#include "platform/kernel/types.h"

namespace ts::dib {

// A text written here in UTF-8 as "Japanese\x01English" (or Japanese
// alone), in code page 932 and the half the double-byte setting shows.
std::string WindowText(const char* bilingualUtf8);
// The resource name in the current language ("GRADATION" or "GRADATION_E").
std::string WindowResource(const char* name);
// A file dialog's filter list from bilingual texts and patterns: each as
// WindowText, ended by NUL, the list by a second NUL.
std::string WindowFilters(std::initializer_list<const char*> parts);

// ファイルはビットマップに変換されています。\r ビットマップとして保存しますか？
inline constexpr char kTextAskConverted[] = "\x83t\x83@\x83"
                                            "C\x83\x8b\x82\xcd\x83r\x83"
                                            "b\x83g\x83}\x83"
                                            "b\x83v\x82\xc9\x95\xcf\x8a\xb7\x82\xb3\x82\xea"
                                            "\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
                                            "B\r \x83r\x83"
                                            "b\x83g\x83}\x83"
                                            "b\x83v\x82\xc6\x82\xb5\x82\xc4\x95\xdb"
                                            "\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// "<name>"は変更されています。保存しますか？ (the part after the name)
inline constexpr char kTextAskChangedNamed[] =
    "\"\x82\xcd\x95\xcf\x8dX\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\x95\xdb\x91\xb6\x82\xb5\x82\xdc"
    "\x82\xb7\x82\xa9\x81H";
// ファイルは変更されています。保存しますか？
inline constexpr char kTextAskChanged[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x82\xcd\x95\xcf\x8dX\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\x95\xdb"
    "\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// ファイルの保存
inline constexpr char kTextSaveCaption[] = "\x83t\x83@\x83"
                                           "C\x83\x8b\x82\xcc\x95\xdb\x91\xb6";
// ﾃﾞｨｻﾞ処理中
inline constexpr char kTextDither[] = "\xc3\xde\xa8\xbb\xde\x8f\x88\x97\x9d\x92\x86";
// "<name>"の読込に失敗しました。 (the part after the name)
inline constexpr char kTextReadFailed[] =
    "\"\x82\xcc\x93\xc7\x8d\x9e\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";

// "<name>"の書込に失敗しました。 (the part after the name)
inline constexpr char kTextWriteFailed[] =
    "\"\x82\xcc\x8f\x91\x8d\x9e\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";

// The message of a file that could not be read or written: the name in
// quotes, then the text, warning icon, the application's name as caption.
void ShowFileFailure(HWND owner, LPCSTR name, const char* textAfterName);
// The application's name (the caption of the document's messages).
LPCSTR ApplicationCaption();

} // namespace ts::dib
