// The operation names shown in the progress dialogs (code page 932).
#pragma once

namespace ts::dib {

inline constexpr char kTextFileRead[] = "\xcc\xa7\xb2\xd9\x93\xc7\x8d\x9e";   // ﾌｧｲﾙ読込
inline constexpr char kTextFileWrite[] = "\xcc\xa7\xb2\xd9\x8f\x91\x8d\x9e";  // ﾌｧｲﾙ書込
inline constexpr char kTextConvert[] = "\xc3\xde\xb0\xc0\x95\xcf\x8a\xb7";    // ﾃﾞｰﾀ変換

} // namespace ts::dib
