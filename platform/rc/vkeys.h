// Virtual-key codes with the classic values. Letters and digits are their
// ASCII codes ('A' is 0x41, '0' is 0x30). The resource compiler reads the
// names in accelerator tables from this list: X(NAME, VALUE).
#pragma once

#include <cstdint>

// Holds the key list once as an X-macro, so that constants and name lookups are built from the
// same pairs and cannot drift apart. A user passes a two-argument macro, which is applied to the
// pairs in turn; the list puts nothing between them, so that macro must bring its own separator.
// Lines are joined by the trailing backslashes before comments are stripped, so a // comment
// inside the list would swallow the rest of it.
#define TS_VIRTUAL_KEYS(X)                                                                               \
    X(VK_LBUTTON, 0x01) X(VK_RBUTTON, 0x02) X(VK_CANCEL, 0x03) X(VK_MBUTTON, 0x04)                       \
    X(VK_BACK, 0x08) X(VK_TAB, 0x09) X(VK_CLEAR, 0x0C) X(VK_RETURN, 0x0D)                                \
    X(VK_SHIFT, 0x10) X(VK_CONTROL, 0x11) X(VK_MENU, 0x12) X(VK_PAUSE, 0x13) X(VK_CAPITAL, 0x14)         \
    X(VK_ESCAPE, 0x1B) X(VK_SPACE, 0x20) X(VK_PRIOR, 0x21) X(VK_NEXT, 0x22) X(VK_END, 0x23)              \
    X(VK_HOME, 0x24) X(VK_LEFT, 0x25) X(VK_UP, 0x26) X(VK_RIGHT, 0x27) X(VK_DOWN, 0x28)                  \
    X(VK_SELECT, 0x29) X(VK_PRINT, 0x2A) X(VK_EXECUTE, 0x2B) X(VK_SNAPSHOT, 0x2C)                        \
    X(VK_INSERT, 0x2D) X(VK_DELETE, 0x2E) X(VK_HELP, 0x2F)                                               \
    X(VK_0, 0x30) X(VK_1, 0x31) X(VK_2, 0x32) X(VK_3, 0x33) X(VK_4, 0x34)                                \
    X(VK_5, 0x35) X(VK_6, 0x36) X(VK_7, 0x37) X(VK_8, 0x38) X(VK_9, 0x39)                                \
    X(VK_A, 0x41) X(VK_B, 0x42) X(VK_C, 0x43) X(VK_D, 0x44) X(VK_E, 0x45) X(VK_F, 0x46) X(VK_G, 0x47)    \
    X(VK_H, 0x48) X(VK_I, 0x49) X(VK_J, 0x4A) X(VK_K, 0x4B) X(VK_L, 0x4C) X(VK_M, 0x4D) X(VK_N, 0x4E)    \
    X(VK_O, 0x4F) X(VK_P, 0x50) X(VK_Q, 0x51) X(VK_R, 0x52) X(VK_S, 0x53) X(VK_T, 0x54) X(VK_U, 0x55)    \
    X(VK_V, 0x56) X(VK_W, 0x57) X(VK_X, 0x58) X(VK_Y, 0x59) X(VK_Z, 0x5A)                                \
    X(VK_NUMPAD0, 0x60) X(VK_NUMPAD1, 0x61) X(VK_NUMPAD2, 0x62) X(VK_NUMPAD3, 0x63)                      \
    X(VK_NUMPAD4, 0x64) X(VK_NUMPAD5, 0x65) X(VK_NUMPAD6, 0x66) X(VK_NUMPAD7, 0x67)                      \
    X(VK_NUMPAD8, 0x68) X(VK_NUMPAD9, 0x69) X(VK_MULTIPLY, 0x6A) X(VK_ADD, 0x6B)                         \
    X(VK_SEPARATOR, 0x6C) X(VK_SUBTRACT, 0x6D) X(VK_DECIMAL, 0x6E) X(VK_DIVIDE, 0x6F)                    \
    X(VK_F1, 0x70) X(VK_F2, 0x71) X(VK_F3, 0x72) X(VK_F4, 0x73) X(VK_F5, 0x74) X(VK_F6, 0x75)            \
    X(VK_F7, 0x76) X(VK_F8, 0x77) X(VK_F9, 0x78) X(VK_F10, 0x79) X(VK_F11, 0x7A) X(VK_F12, 0x7B)         \
    X(VK_F13, 0x7C) X(VK_F14, 0x7D) X(VK_F15, 0x7E) X(VK_F16, 0x7F)                                      \
    X(VK_NUMLOCK, 0x90) X(VK_SCROLL, 0x91)

// The semicolon belongs to this macro because the list has none: X(VK_TAB, 0x09) becomes
// "constexpr std::uint16_t VK_TAB = 0x09;". A value above 0xFFFF would not fit the type.
#define TS_DEFINE_VKEY_(NAME, VALUE) constexpr std::uint16_t NAME = VALUE;
// Defines the constants at global scope. The helper macro is dropped afterwards, while
// TS_VIRTUAL_KEYS stays defined for whoever includes this header and wants the names as well.
TS_VIRTUAL_KEYS(TS_DEFINE_VKEY_)
#undef TS_DEFINE_VKEY_
