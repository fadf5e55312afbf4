// Style words of windows, dialogs and controls, menu item flags and
// accelerator flags, with the classic numeric values.
//
// Both the resource compiler (which turns the words of a script into numbers)
// and the window system include this header, so a style written in a script
// means the same bits at run time. Each list is an X-macro: X(NAME, VALUE).
#pragma once

#include <cstdint>

// Window styles.
#define TS_WINDOW_STYLES(X)              \
    X(WS_OVERLAPPED, 0x00000000u)        \
    X(WS_POPUP, 0x80000000u)             \
    X(WS_CHILD, 0x40000000u)             \
    X(WS_MINIMIZE, 0x20000000u)          \
    X(WS_VISIBLE, 0x10000000u)           \
    X(WS_DISABLED, 0x08000000u)          \
    X(WS_CLIPSIBLINGS, 0x04000000u)      \
    X(WS_CLIPCHILDREN, 0x02000000u)      \
    X(WS_MAXIMIZE, 0x01000000u)          \
    X(WS_CAPTION, 0x00C00000u)           \
    X(WS_BORDER, 0x00800000u)            \
    X(WS_DLGFRAME, 0x00400000u)          \
    X(WS_VSCROLL, 0x00200000u)           \
    X(WS_HSCROLL, 0x00100000u)           \
    X(WS_SYSMENU, 0x00080000u)           \
    X(WS_THICKFRAME, 0x00040000u)        \
    X(WS_GROUP, 0x00020000u)             \
    X(WS_TABSTOP, 0x00010000u)           \
    X(WS_MINIMIZEBOX, 0x00020000u)       \
    X(WS_MAXIMIZEBOX, 0x00010000u)       \
    X(WS_TILED, 0x00000000u)             \
    X(WS_ICONIC, 0x20000000u)            \
    X(WS_SIZEBOX, 0x00040000u)           \
    X(WS_CHILDWINDOW, 0x40000000u)       \
    X(WS_OVERLAPPEDWINDOW, 0x00CF0000u)  \
    X(WS_TILEDWINDOW, 0x00CF0000u)       \
    X(WS_POPUPWINDOW, 0x80880000u)

// Dialog styles.
#define TS_DIALOG_STYLES(X)   \
    X(DS_ABSALIGN, 0x0001u)   \
    X(DS_SYSMODAL, 0x0002u)   \
    X(DS_LOCALEDIT, 0x0020u)  \
    X(DS_SETFONT, 0x0040u)    \
    X(DS_MODALFRAME, 0x0080u) \
    X(DS_NOIDLEMSG, 0x0100u)

// Button, edit, static, list box, combo box and scroll bar styles (the low
// 16 bits of a control's style).
#define TS_CONTROL_STYLES(X)               \
    X(BS_PUSHBUTTON, 0x0000u)              \
    X(BS_DEFPUSHBUTTON, 0x0001u)           \
    X(BS_CHECKBOX, 0x0002u)                \
    X(BS_AUTOCHECKBOX, 0x0003u)            \
    X(BS_RADIOBUTTON, 0x0004u)             \
    X(BS_3STATE, 0x0005u)                  \
    X(BS_AUTO3STATE, 0x0006u)              \
    X(BS_GROUPBOX, 0x0007u)                \
    X(BS_USERBUTTON, 0x0008u)              \
    X(BS_AUTORADIOBUTTON, 0x0009u)         \
    X(BS_OWNERDRAW, 0x000Bu)               \
    X(BS_LEFTTEXT, 0x0020u)                \
    X(ES_LEFT, 0x0000u)                    \
    X(ES_CENTER, 0x0001u)                  \
    X(ES_RIGHT, 0x0002u)                   \
    X(ES_MULTILINE, 0x0004u)               \
    X(ES_UPPERCASE, 0x0008u)               \
    X(ES_LOWERCASE, 0x0010u)               \
    X(ES_PASSWORD, 0x0020u)                \
    X(ES_AUTOVSCROLL, 0x0040u)             \
    X(ES_AUTOHSCROLL, 0x0080u)             \
    X(ES_NOHIDESEL, 0x0100u)               \
    X(ES_OEMCONVERT, 0x0400u)              \
    X(ES_READONLY, 0x0800u)                \
    X(ES_WANTRETURN, 0x1000u)              \
    X(SS_LEFT, 0x0000u)                    \
    X(SS_CENTER, 0x0001u)                  \
    X(SS_RIGHT, 0x0002u)                   \
    X(SS_ICON, 0x0003u)                    \
    X(SS_BLACKRECT, 0x0004u)               \
    X(SS_GRAYRECT, 0x0005u)                \
    X(SS_WHITERECT, 0x0006u)               \
    X(SS_BLACKFRAME, 0x0007u)              \
    X(SS_GRAYFRAME, 0x0008u)               \
    X(SS_WHITEFRAME, 0x0009u)              \
    X(SS_SIMPLE, 0x000Bu)                  \
    X(SS_LEFTNOWORDWRAP, 0x000Cu)          \
    X(SS_NOPREFIX, 0x0080u)                \
    X(LBS_NOTIFY, 0x0001u)                 \
    X(LBS_SORT, 0x0002u)                   \
    X(LBS_NOREDRAW, 0x0004u)               \
    X(LBS_MULTIPLESEL, 0x0008u)            \
    X(LBS_OWNERDRAWFIXED, 0x0010u)         \
    X(LBS_OWNERDRAWVARIABLE, 0x0020u)      \
    X(LBS_HASSTRINGS, 0x0040u)             \
    X(LBS_USETABSTOPS, 0x0080u)            \
    X(LBS_NOINTEGRALHEIGHT, 0x0100u)       \
    X(LBS_MULTICOLUMN, 0x0200u)            \
    X(LBS_WANTKEYBOARDINPUT, 0x0400u)      \
    X(LBS_EXTENDEDSEL, 0x0800u)            \
    X(LBS_DISABLENOSCROLL, 0x1000u)        \
    X(LBS_STANDARD, 0x00A00003u)           \
    X(CBS_SIMPLE, 0x0001u)                 \
    X(CBS_DROPDOWN, 0x0002u)               \
    X(CBS_DROPDOWNLIST, 0x0003u)           \
    X(CBS_OWNERDRAWFIXED, 0x0010u)         \
    X(CBS_OWNERDRAWVARIABLE, 0x0020u)      \
    X(CBS_AUTOHSCROLL, 0x0040u)            \
    X(CBS_OEMCONVERT, 0x0080u)             \
    X(CBS_SORT, 0x0100u)                   \
    X(CBS_HASSTRINGS, 0x0200u)             \
    X(CBS_NOINTEGRALHEIGHT, 0x0400u)       \
    X(CBS_DISABLENOSCROLL, 0x0800u)        \
    X(SBS_HORZ, 0x0000u)                   \
    X(SBS_VERT, 0x0001u)                   \
    X(SBS_TOPALIGN, 0x0002u)               \
    X(SBS_LEFTALIGN, 0x0002u)              \
    X(SBS_BOTTOMALIGN, 0x0004u)            \
    X(SBS_RIGHTALIGN, 0x0004u)             \
    X(SBS_SIZEBOXTOPLEFTALIGN, 0x0002u)    \
    X(SBS_SIZEBOXBOTTOMRIGHTALIGN, 0x0004u) \
    X(SBS_SIZEBOX, 0x0008u)

// Menu item flags. A menu template stores the flags of each item (MF_END
// marks the last item of a level); the menu calls take the same bits.
#define TS_MENU_FLAGS(X)          \
    X(MF_INSERT, 0x0000u)         \
    X(MF_CHANGE, 0x0080u)         \
    X(MF_APPEND, 0x0100u)         \
    X(MF_DELETE, 0x0200u)         \
    X(MF_REMOVE, 0x1000u)         \
    X(MF_BYCOMMAND, 0x0000u)      \
    X(MF_BYPOSITION, 0x0400u)     \
    X(MF_SEPARATOR, 0x0800u)      \
    X(MF_ENABLED, 0x0000u)        \
    X(MF_GRAYED, 0x0001u)         \
    X(MF_DISABLED, 0x0002u)       \
    X(MF_UNCHECKED, 0x0000u)      \
    X(MF_CHECKED, 0x0008u)        \
    X(MF_USECHECKBITMAPS, 0x0200u) \
    X(MF_STRING, 0x0000u)         \
    X(MF_BITMAP, 0x0004u)         \
    X(MF_OWNERDRAW, 0x0100u)      \
    X(MF_POPUP, 0x0010u)          \
    X(MF_MENUBARBREAK, 0x0020u)   \
    X(MF_MENUBREAK, 0x0040u)      \
    X(MF_UNHILITE, 0x0000u)       \
    X(MF_HILITE, 0x0080u)         \
    X(MF_SYSMENU, 0x2000u)        \
    X(MF_HELP, 0x4000u)           \
    X(MF_MOUSESELECT, 0x8000u)    \
    X(MF_END, 0x0080u)

// Accelerator flags (the low 7 bits of an accelerator entry's flag byte).
#define TS_ACCELERATOR_FLAGS(X) \
    X(FVIRTKEY, 0x01u)          \
    X(FNOINVERT, 0x02u)         \
    X(FSHIFT, 0x04u)            \
    X(FCONTROL, 0x08u)          \
    X(FALT, 0x10u)

// Expands the lists above into typed compile-time constants. A generator macro is handed to each
// list, which calls it once per entry, and is undefined afterwards so that only the constants
// remain. Styles become 32-bit, menu flags 16-bit and accelerator flags 8-bit, the widths of the
// matching template fields; a value too large for its type would lose its high bits in the
// conversion. The script compiler expands the style and menu lists again into its table of names,
// so one new entry there defines both the constant and the script word. Accelerator flags are not
// in that table.
#define TS_DEFINE_STYLE_CONSTANT_(NAME, VALUE) constexpr std::uint32_t NAME = VALUE;
// X(WS_CHILD, 0x40000000u) becomes constexpr std::uint32_t WS_CHILD = 0x40000000u; at global
// scope. Such constants have internal linkage, so several source files can include the header
// without clashing at link time. Names must be unique across the lists, but values need not be:
// WS_GROUP and WS_MINIMIZEBOX are both 0x00020000, so the bit alone does not tell which was
// written. Some entries combine others: WS_CAPTION is WS_BORDER | WS_DLGFRAME, 0x00800000 |
// 0x00400000 = 0x00C00000. Test those by comparing the masked value with the whole constant, since
// a nonzero result may come from the border bit alone.
TS_WINDOW_STYLES(TS_DEFINE_STYLE_CONSTANT_)
TS_DIALOG_STYLES(TS_DEFINE_STYLE_CONSTANT_)
TS_CONTROL_STYLES(TS_DEFINE_STYLE_CONSTANT_)
#undef TS_DEFINE_STYLE_CONSTANT_

#define TS_DEFINE_FLAG_CONSTANT_(NAME, VALUE) constexpr std::uint16_t NAME = VALUE;
TS_MENU_FLAGS(TS_DEFINE_FLAG_CONSTANT_)
#undef TS_DEFINE_FLAG_CONSTANT_

#define TS_DEFINE_ACCEL_CONSTANT_(NAME, VALUE) constexpr std::uint8_t NAME = VALUE;
TS_ACCELERATOR_FLAGS(TS_DEFINE_ACCEL_CONSTANT_)
#undef TS_DEFINE_ACCEL_CONSTANT_
