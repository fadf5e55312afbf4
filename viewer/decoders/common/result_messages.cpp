// The message a host shows for a decoder, encoder or host result. Texts are
// code page 932 bytes: the Japanese half, the byte 0x01, the English half.
#include "viewer/decoders/decode_contract.h"

namespace {

// ファイルが正しく読めません / Error reading file.
constexpr char kErrorReading[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x90\xb3\x82\xb5\x82\xad\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1"
    "\x01"
    "Error reading file.";
// メモリが足りません / No sufficient memory.
constexpr char kNoMemory[] =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
    "\x01"
    "No sufficient memory.";
// マーカが間違っています / Invalid marker.
constexpr char kInvalidMarker[] =
    "\x83\x7d\x81\x5b\x83\x4a\x82\xaa\x8a\xd4\x88\xe1\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7"
    "\x01"
    "Invalid marker.";
// サポートしていない形式です / Unsupported file format
constexpr char kUnsupported[] =
    "\x83\x54\x83\x7c\x81\x5b\x83\x67\x82\xb5\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8c\x60\x8e\xae\x82\xc5\x82\xb7"
    "\x01"
    "Unsupported file format";
// ディスクの空き領域が足りません / No disk space.
constexpr char kNoDiskSpace[] =
    "\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xcc\x8b\xf3\x82\xab\x97\xcc\x88\xe6\x82\xaa\x91\xab\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1"
    "\x01"
    "No disk space.";
// ファイルがオープンできません / Error Opening file.
constexpr char kOpenFailed[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1"
    "\x01"
    "Error Opening file.";
// ＧＤＩの領域が足りません / No GDI area.
constexpr char kNoGdiArea[] =
    "\x82\x66\x82\x63\x82\x68\x82\xcc\x97\xcc\x88\xe6\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
    "\x01"
    "No GDI area.";

} // namespace

const char* DecodeResultMessage(std::int16_t code)
{
    switch (code) {
    case DEC_BAD_MODE:
    case DEC_BAD_TAG:
    case DEC_EARLY_END:
    case DEC_TOO_MANY_TABLES:
    case DEC_LINE_TOO_LONG:
    case DEC_BUSY:
        return kErrorReading;
    case DEC_NO_MEMORY:
        return kNoMemory;
    case DEC_BAD_MARKER:
        return kInvalidMarker;
    case DEC_UNSUPPORTED:
        return kUnsupported;
    case DEC_DISK_FULL:
        return kNoDiskSpace;
    case DEC_OPEN_FAILED:
        return kOpenFailed;
    case DEC_NO_PROC_INSTANCE:
        return kNoGdiArea;
    default: return nullptr; // DEC_OK, DEC_CANCELLED and unknown codes show nothing
    }
}
