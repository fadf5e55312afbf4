// Binary layouts of the resource entries, with bounded parsers for the layers
// above (dialog manager, menus, accelerators, cursors and icons) and the
// writers the resource compiler uses.
//
// Every layout is little-endian and packed; texts are code page 932 bytes
// ending in a NUL. A parser never reads outside the blob it is given: a
// truncated or corrupt entry returns false with a short reason.
//
// Name-or-id fields (a dialog's menu and class, a control's text):
//   0xFF, WORD id        a numeric id
//   bytes..., 0          a name (an empty name is a single 0)
//
// Dialog template:
//   DWORD style; WORD controlCount; INT16 x, y, cx, cy   (dialog units)
//   name-or-id menu; name-or-id class; caption, 0
//   if style has DS_SETFONT: WORD pointSize; face name, 0
//   then per control:
//     INT16 x, y, cx, cy; WORD id; DWORD style
//     class: one byte 0x80-0x85 for a predefined class, else a name, 0
//     text: name-or-id (an icon control names its icon)
//
// Menu template:
//   WORD version (0); WORD headerSize (0)
//   then items: WORD flags; WORD id (absent for MF_POPUP); text, 0
//   A popup's items follow it directly; MF_END marks the last item of a level.
//
// Accelerator table: entries of BYTE flags (FVIRTKEY, FSHIFT, FCONTROL, FALT,
//   FNOINVERT), WORD key, WORD command; 0x80 in the flags marks the last entry.
//
// Cursor and icon image:
//   WORD width, height; WORD hotX, hotY; WORD bitCount (1, 4, 8 or 24);
//   WORD paletteSize (entries of B, G, R, 0; 0 for 24 bits)
//   AND mask: top-down rows of ceil(width / 8) bytes padded to 4, most
//     significant bit first; 1 keeps the screen pixel
//   XOR image: top-down rows of width * bitCount bits padded to 4 bytes
//   A pixel shows its colour where the mask bit is 0; where it is 1 the
//   colour is XORed onto the screen (black leaves it, white inverts it).
//
// Bitmaps are packed DIBs: the 40-byte BITMAPINFOHEADER, the colour table and
// bottom-up rows padded to 4 bytes, exactly as in a BMP file after its 14-byte
// file header. Strings are their bytes without a NUL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ts::rc {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Codes of the predefined control classes in a dialog template.
enum class ControlClass : std::uint8_t {
    None = 0,  // a class given by name
    Button = 0x80,
    Edit = 0x81,
    Static = 0x82,
    ListBox = 0x83,
    ScrollBar = 0x84,
    ComboBox = 0x85,
};

// The predefined class for a class name ("button", "EDIT"...), or None.
ControlClass ControlClassFromName(std::string_view name);
// "BUTTON", "EDIT", ... for a predefined class; "" for None.
const char* ControlClassName(ControlClass c);

struct NameOrId {
    std::uint16_t id = 0;  // used when name is empty and isId
    std::string name;
    bool isId = false;

    static NameOrId Id(std::uint16_t v) { return {v, {}, true}; }
    static NameOrId Name(std::string s) { return {0, std::move(s), false}; }
    bool operator==(const NameOrId&) const = default;
};

struct DialogControl {
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::uint32_t style = 0;
    ControlClass classCode = ControlClass::Static;
    std::string className;  // when classCode is None
    NameOrId text;
    bool operator==(const DialogControl&) const = default;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrId menu;
    NameOrId className;
    std::string caption;
    std::uint16_t pointSize = 0;  // with DS_SETFONT
    std::string faceName;
    std::vector<DialogControl> controls;
    bool operator==(const DialogTemplate&) const = default;
};

struct MenuItem {
    std::uint16_t flags = 0;  // MF_ bits, without MF_END
    std::uint16_t id = 0;     // 0 for popups and separators
    std::string text;
    std::vector<MenuItem> items;  // a popup's items
    bool operator==(const MenuItem&) const = default;
};

struct MenuTemplate {
    std::vector<MenuItem> items;
    bool operator==(const MenuTemplate&) const = default;
};

struct Accelerator {
    std::uint8_t flags = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    std::uint16_t key = 0;   // a virtual key with FVIRTKEY, else a character code
    std::uint16_t command = 0;
    bool operator==(const Accelerator&) const = default;
};

// A cursor or icon, unpacked to one value per pixel, top row first.
struct CursorImage {
    std::uint16_t width = 0, height = 0;
    std::uint16_t hotX = 0, hotY = 0;
    std::vector<std::uint8_t> andMask;  // 0 or 1 per pixel
    std::vector<std::uint32_t> xorColor;  // 0x00RRGGBB per pixel
    bool operator==(const CursorImage&) const = default;
};

// Limits the parsers and the compiler enforce.
constexpr int kMaxMenuDepth = 16;
constexpr int kMaxCursorSide = 256;

bool ParseDialog(ByteSpan data, DialogTemplate& out, std::string& error);
bool ParseMenu(ByteSpan data, MenuTemplate& out, std::string& error);
bool ParseAccelerators(ByteSpan data, std::vector<Accelerator>& out, std::string& error);
bool ParseCursor(ByteSpan data, CursorImage& out, std::string& error);

// Writers: the exact inverse of the parsers. WriteCursor stores 24-bit pixels,
// or a palette of 1, 4 or 8 bits when the colours fit in one.
Bytes WriteDialog(const DialogTemplate& d);
Bytes WriteMenu(const MenuTemplate& m);
Bytes WriteAccelerators(const std::vector<Accelerator>& table);
Bytes WriteCursor(const CursorImage& c);

// Packed DIBs (bitmaps).
struct DibInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows bottom-up
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorCount = 0;  // entries in the colour table
    std::size_t bitsOffset = 0;    // from the start of the packed DIB
    std::size_t rowStride = 0;
};
// Checks the header, colour table and that every row is inside the blob
// (uncompressed 1, 4, 8, 24 and 32 bits).
bool ParseDib(ByteSpan data, DibInfo& out, std::string& error);
// The 0x00RRGGBB colour of pixel (x, y), y counted from the top.
std::uint32_t DibPixel(ByteSpan data, const DibInfo& info, int x, int y);

} // namespace ts::rc
