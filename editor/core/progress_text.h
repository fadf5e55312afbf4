// The operation names shown in the progress dialogs (code page 932).
#pragma once

namespace ts::dib {

// Code page 932 mixes widths: a half-width kana takes one byte and a kanji two, so these six
// characters fill eight bytes. Text that is cut or measured by bytes can split a kanji.
inline constexpr char kTextFileRead[] = "\xcc\xa7\xb2\xd9\x93\xc7\x8d\x9e";   // ﾌｧｲﾙ読込
inline constexpr char kTextFileWrite[] = "\xcc\xa7\xb2\xd9\x8f\x91\x8d\x9e";  // ﾌｧｲﾙ書込
// Expand in rle.cpp hands this array to InitCursor through a const_cast. The array is a constant
// object, so nothing may write through that pointer.
inline constexpr char kTextConvert[] = "\xc3\xde\xb0\xc0\x95\xcf\x8a\xb7";    // ﾃﾞｰﾀ変換


inline constexpr char kTextGrey[] = "\xb8\xde\xda\xb2\xbd\xb9\xb0\xd9";              // ｸﾞﾚｲｽｹｰﾙ
inline constexpr char kTextMakeRgb[] = "RGB\x8d\xec\x90\xac";                          // RGB作成
inline constexpr char kTextMakeCmyk[] = "CMYK\x8d\xec\x90\xac";                        // CMYK作成
inline constexpr char kTextChannelGet[] = "\xc1\xac\xc8\xd9\x8e\xe6\x8fo";            // ﾁｬﾈﾙ取出
inline constexpr char kTextChannelPut[] = "\xc1\xac\xc8\xd9\x8f\x88\x97\x9d";        // ﾁｬﾈﾙ処理
// The literal is split after \x90 because a hex escape takes in every hex digit that follows.
// Unsplit, the F would join it as \x90F, which does not fit in a char. kTextMap, kTextAdd and
// kTextBlur are split for the same reason, before a or b.
inline constexpr char kTextInvert[] = "\x90" "F\x94\xbd\x93]";                         // 色反転
inline constexpr char kTextHistogram[] = "\xcb\xbd\xc4\x8cv\x8eZ";                     // ﾋｽﾄ計算
inline constexpr char kTextMean[] = "\x95\xbd\x8b\xcf\x92l";                          // 平均値
inline constexpr char kTextAdjust[] = "\x89\xe6\x91\x9c\x92\xb2\x90\xae";            // 画像調整
inline constexpr char kTextMap[] = "\x83}\x83" "b\x83v";                                // マップ
inline constexpr char kTextAdd[] = "\xc1\xac\xc8\xd9\x82\xcc\x98" "a";                // ﾁｬﾈﾙの和
inline constexpr char kTextSub[] = "\xc1\xac\xc8\xd9\x82\xcc\x8c\xb8\x8eZ";          // ﾁｬﾈﾙの減算
inline constexpr char kTextDiff[] = "\xc1\xac\xc8\xd9\x82\xcc\x8d\xb7";              // ﾁｬﾈﾙの差
inline constexpr char kTextLighter[] = "\x96\xbe\x82\xe9\x82\xa2\x93_";               // 明るい点
inline constexpr char kTextDarker[] = "\x88\xc3\x82\xa2\x93_";                        // 暗い点
inline constexpr char kTextMul[] = "\xc1\xac\xc8\xd9\x82\xcc\x90\xcf";               // ﾁｬﾈﾙの積
inline constexpr char kTextScreen[] = "\xbd\xb8\xd8\xb0\xdd";                         // ｽｸﾘｰﾝ
inline constexpr char kTextBlend[] = "\xcc\xde\xda\xdd\xc4\xde";                      // ﾌﾞﾚﾝﾄﾞ
inline constexpr char kTextComposite[] = "\x89\xe6\x91\x9c\x8d\x87\x90\xac";         // 画像合成
inline constexpr char kTextSeparate[] = "\xc1\xac\xc8\xd9\x95\xaa\x8a\x84";          // ﾁｬﾈﾙ分割
inline constexpr char kTextMerge[] = "\xc1\xac\xc8\xd9\x8c\x8b\x8d\x87";             // ﾁｬﾈﾙ結合
inline constexpr char kTextCut[] = "\x89\xe6\x91\x9c\x90\xd8\x8e\xe6";               // 画像切取
// The second byte of the third kanji is 0x5C, the code of a backslash. It is written as \x5c
// because a bare backslash in the source would start another escape.
inline constexpr char kTextPaste[] = "\x89\xe6\x91\x9c\x93\x5c\x95t";                  // 画像貼付
inline constexpr char kTextMask[] = "\x83}\x83X\x83N\x8f\x88\x97\x9d";                // マスク処理
inline constexpr char kTextFill[] = "\x93h\x82\xe8\x92\xd7\x82\xb5";                  // 塗り潰し
// The leading space is part of the text.
inline constexpr char kTextBlur[] = " \x83G\x83" "b\x83W\x82\xda\x82\xa9\x82\xb5";  // (space)エッジぼかし
inline constexpr char kTextTransform[] = "\x89\xe6\x91\x9c\x95\xcf\x8c`";            // 画像変形

} // namespace ts::dib
