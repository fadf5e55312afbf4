// The painting tools' texts (code page 932).
#pragma once

namespace ts::dib {

// 間隔(&S):
inline constexpr char kTextSpacing[] = "\x8a\xd4\x8au(&S):";
// 圧力(&P):
inline constexpr char kTextPressure[] = "\x88\xb3\x97\xcd(&P):";
// 直線の設定
inline constexpr char kTextLineCaption[] = "\x92\xbc\x90\xfc\x82\xcc\x90\xdd\x92\xe8";
// 直線の幅( 1 - 10 ):
inline constexpr char kTextLinePrompt[] = "\x92\xbc\x90\xfc\x82\xcc\x95\x9d( 1 - 10 ):";
// 始点と終点が近過ぎます。
inline constexpr char kTextTooClose[] =
    "\x8en\x93_\x82\xc6\x8fI\x93_\x82\xaa\x8b\xdf\x89\xdf\x82\xac\x82\xdc\x82\xb7\x81"
    "B";
// エラー
inline constexpr char kTextError[] = "\x83G\x83\x89\x81[";

} // namespace ts::dib
