// The editor's command identifiers (menu "Commands", accelerators
// "FileCommands", the tool palette's posts) and the frame's own messages.
// Values are fixed: menus, plug-ins and document windows send them.
#pragma once

#include "platform/kernel/types.h"
#include "platform/owl/message.h"

namespace tsedit {

// Colour modes of TDib (the same values as editor/core/TDib.h).
constexpr int kModeGrey = 0;
constexpr int kModeRgb = 1;
constexpr int kModeCmyk = 2;
constexpr int kModeHsl = 3;
constexpr int kModeHsb = 4;

enum : UINT {
    // File
    CMD_NEW = CM_FILENEW,
    CMD_OPEN = CM_FILEOPEN,
    CMD_CLOSE = 100,
    CMD_SAVE = CM_FILESAVE,
    CMD_SAVE_AS = CM_FILESAVEAS,
    CMD_REVERT = 110,
    CMD_PRINT = 120,
    CMD_PRINTER_SETUP = 122,
    CMD_IMPORT = 130,
    CMD_EXPORT = 131,
    CMD_VIDEO_CAPTURE = 135,
    CMD_ADD_PLUGIN = 190,
    CMD_CLIPBOARD_SETTINGS = 191,
    CMD_INK_SETTINGS = 192,
    CMD_EXIT = CM_EXIT,
    // Edit
    CMD_UNDO = CM_EDITUNDO,
    CMD_REDO = 200,
    CMD_CUT = CM_EDITCUT,
    CMD_COPY = CM_EDITCOPY,
    CMD_PASTE = CM_EDITPASTE,
    CMD_EDIT_CLEAR = CM_EDITCLEAR, // Ctrl+Delete: no handler
    // Channel
    CMD_SPLIT = 350,
    CMD_MERGE = 351,
    CMD_ALPHA_EDIT = 353,
    CMD_ALPHA_SELECT = 354,
    CMD_ALPHA_LOAD = 355,
    CMD_ALPHA_SAVE = 356,
    CMD_MODE_GREY = 357,
    CMD_MODE_RGB = 360,
    CMD_MODE_CMYK = 361,
    CMD_MODE_HSL = 362,
    CMD_MODE_HSB = 363,
    CMD_DUPLICATE = 370,
    CMD_CONSTANT = 371,
    CMD_CALC_FIRST = 380, // add ... mask blend
    CMD_CALC_LAST = 388,
    // Image
    CMD_INVERT = 401,
    CMD_EQUALIZE = 402,
    CMD_THRESHOLD = 403,
    CMD_POSTERIZE = 404,
    CMD_CUSTOM_MAP = 405,
    CMD_LEVEL = 411,
    CMD_DENSITY = 412,
    CMD_BRIGHTNESS = 413,
    CMD_COLOR_BALANCE = 414,
    CMD_HUE_SATURATION = 415,
    CMD_HISTOGRAM = 416,
    CMD_FLIP_H = 420,
    CMD_FLIP_V = 421,
    CMD_ROTATE_LEFT = 430,
    CMD_ROTATE_RIGHT = 431,
    CMD_ROTATE_180 = 432,
    CMD_ROTATE_ANGLE = 433,
    CMD_ROTATE_FREE = 434,
    CMD_STRETCH = 440,
    CMD_STRETCH_UNUSED = 441,
    CMD_SKEW = 450,
    CMD_DISTORT = 451,
    CMD_PERSPECTIVE_H = 452,
    CMD_PERSPECTIVE_V = 453,
    // Area
    CMD_SELECT_ALL = 600,
    CMD_DESELECT_ALL = 601,
    CMD_SELECT_INVERSE = 602,
    CMD_FILL_FORE = 610,
    CMD_FILL_BACK = 611,
    CMD_FILL_PATTERN_ADJUST = 612,
    CMD_FILL_PATTERN_PLAIN = 613,
    CMD_SET_PATTERN = 690,
    // Window
    CMD_ZOOM_IN = 700,
    CMD_ZOOM_OUT = 701,
    CMD_ZOOM_DIALOG = 702,
    CMD_INFORMATION = 812,
    CMD_ARRANGE_ICONS = CM_ARRANGEICONS,
    CMD_TILE = CM_TILECHILDREN,
    CMD_CASCADE = CM_CASCADECHILDREN,
    CMD_CLOSE_ALL = CM_CLOSECHILDREN,
    // Help
    CMD_HELP_INDEX = 980,
    CMD_HELP_COMMANDS = 981,
    CMD_HELP_ON_HELP = 982,
    CMD_ABOUT = 990,
    // Plug-in filters
    CMD_FILTER_FIRST = 5000,
    CMD_FILTER_LAST = 9999,
    // Sent and posted inside the program
    CMD_COLORS_CHANGED = 800,
    CMD_CHOOSE_FORE = 801,
    CMD_CHOOSE_BACK = 802,
    CMD_CREATE_PALETTE = 813,
    CMD_OPEN_COMMAND_LINE = 814,
    CMD_TOOL_FIRST = 901, // select tool 1 ... 18
    CMD_TOOL_LAST = 918,
    CMD_TOOL_SETTINGS_FIRST = 951, // settings of tool 1 ... 18
    CMD_TOOL_SETTINGS_LAST = 968,
};

// Messages from document windows to the frame.
constexpr UINT WM_GRADIENT_READY = 0x0400; // WM_USER
constexpr UINT WM_ROTATION_READY = 0x0400 + 1; // WM_USER + 1
constexpr UINT WM_INFO_CHANGED = 0x0400 + 3; // WM_USER + 3

// Tools the frame selects itself.
constexpr int kToolGradient = 8;
constexpr int kToolRotate = 22;
constexpr int kToolStretch = 30;
constexpr int kToolSkew = 31;
constexpr int kToolPerspectiveH = 32;
constexpr int kToolPerspectiveV = 33;
constexpr int kToolDistort = 34;

} // namespace tsedit
