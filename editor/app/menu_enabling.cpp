#include "editor/app/menu_enabling.h"

#include <algorithm>

#include "editor/app/command_ids.h"

namespace tsedit {

namespace {

// The items that need a selection: invert and drop the selection, cut,
// copy, the rotations, stretch and the four skews.
constexpr UINT kNeedSelection[] = {CMD_SELECT_INVERSE, CMD_DESELECT_ALL, CMD_CUT, CMD_COPY, CMD_ROTATE_LEFT,
    CMD_ROTATE_RIGHT, CMD_ROTATE_180, CMD_ROTATE_ANGLE, CMD_ROTATE_FREE, CMD_STRETCH, CMD_SKEW, CMD_DISTORT,
    CMD_PERSPECTIVE_H, CMD_PERSPECTIVE_V};

struct ModeRow {
    bool grey, rgb, cmyk, hsl, hsb, colourDialogs;
};

// The mode items by the document's depth and mode.
ModeRow ModeItems(int bytesPerPixel, int mode)
{
    if (bytesPerPixel == 1) return {false, true, true, false, false, false};
    if (bytesPerPixel == 4) return {true, true, false, false, false, true};
    if (mode == kModeHsl) return {true, true, true, false, true, true};
    if (mode == kModeHsb) return {true, true, true, true, false, true};
    return {true, false, true, true, true, true};
}

} // namespace

// Commands of the menu whose operations belong to parts of the editor that
// are not in this program yet. The frame routes them, and their items stay
// greyed until the operation is there: take an id out of this list when it is.
static const std::vector<UINT> kAwaitingCommands = {};

const std::vector<UINT>& AwaitingCommands() { return kAwaitingCommands; }

bool CommandAwaiting(UINT id)
{
    return std::find(kAwaitingCommands.begin(), kAwaitingCommands.end(), id) != kAwaitingCommands.end();
}

MenuDecision DecideMenu(const MenuFacts& f)
{
    MenuDecision d;
    auto set = [&](UINT id, bool on) { d.settings.push_back({id, false, on}); };
    auto setPopup = [&](UINT pos, bool on) { d.settings.push_back({pos, true, on}); };

    set(CMD_PRINT, !f.printing);
    set(CMD_PRINTER_SETUP, !f.printing);
    set(CMD_VIDEO_CAPTURE, f.videoCapture);
    if (f.hasDocument) {
        set(CMD_PASTE, f.clipHasImage);
        for (UINT id : kNeedSelection) set(id, !f.selectionEmpty);
        set(CMD_ZOOM_IN, f.scale != 16);
        set(CMD_ZOOM_OUT, f.scale != -16);
        set(CMD_UNDO, (f.wUndo & 0x8000) == 0);
        set(CMD_REDO, (f.wUndo & 0x4000) == 0);
        set(CMD_ZOOM_DIALOG, true);
        set(CMD_CLOSE, true);
        for (UINT pos = kFirstDocumentPopup; pos <= kLastDocumentPopup; ++pos) setPopup(pos, true);
        d.alphaItemText = f.alphaShown ? "ﾒｲﾝﾁｬﾈﾙ編集(&E)\x01"
                                         "Edit &Main Channel"
                                       : "αﾁｬﾈﾙ編集(&E)\x01&Edit Alpha Channel";
        set(CMD_REVERT, f.canRevert);
        ModeRow row = ModeItems(f.bytesPerPixel, f.mode);
        set(CMD_MODE_GREY, row.grey);
        set(CMD_MODE_RGB, row.rgb);
        set(CMD_MODE_CMYK, row.cmyk);
        set(CMD_MODE_HSL, row.hsl);
        set(CMD_MODE_HSB, row.hsb);
        set(CMD_COLOR_BALANCE, row.colourDialogs);
        set(CMD_HUE_SATURATION, row.colourDialogs);
        set(CMD_EXPORT, true);
    } else {
        for (UINT id : {CMD_ZOOM_IN, CMD_ZOOM_OUT, CMD_ZOOM_DIALOG, CMD_CLOSE, CMD_REVERT, CMD_MODE_GREY, CMD_MODE_RGB,
                 CMD_MODE_CMYK, CMD_MODE_HSL, CMD_MODE_HSB})
            set(id, false);
        for (UINT pos = kFirstDocumentPopup; pos <= kLastDocumentPopup; ++pos) setPopup(pos, false);
        set(CMD_PRINT, false);
        set(CMD_EXPORT, false);
    }
    set(CMD_INFORMATION, !f.infoPanelOpen);
    return d;
}

} // namespace tsedit
