// The document window's own texts (code page 932).
#pragma once

namespace ts::dib {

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

} // namespace ts::dib
