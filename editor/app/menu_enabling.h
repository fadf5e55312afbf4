// The menu-enabling routine as a function of what the frame knows: which
// items of the "Commands" bar are greyed for the printing state, the video
// capture setting, the active document (its selection, zoom, undo word,
// depth and mode, alpha view, revert state), the editor's clipboard image and
// the information panel. The frame gathers the facts and applies the result.
#pragma once

#include <vector>

#include "platform/kernel/types.h"

namespace tsedit {

struct MenuFacts {
    bool printing = false; // a print or printer-setup request is outstanding
    bool videoCapture = false; // [VIDEO CAPTURE] DLL is set
    bool infoPanelOpen = false; // the information panel exists as a window
    bool hasDocument = false; // the active MDI child is a document window
    bool clipHasImage = false; // the editor's clipboard image holds a DIB
    bool selectionEmpty = true; // the document's rcMask is empty
    int scale = 1; // GetScale of the document
    WORD wUndo = 0xC000; // the document's undo word
    int bytesPerPixel = 3; // 1 grey, 3 colour, 4 CMYK
    int mode = 1; // the image's Mode (MODE_GREY ... MODE_HSB)
    bool alphaShown = false; // the document shows its alpha channel
    bool canRevert = false; // CanRevert of the document
};

struct MenuSetting {
    UINT item; // a command id, or a popup's position on the bar
    bool byPosition; // item is a position
    bool enabled;
};

struct MenuDecision {
    std::vector<MenuSetting> settings; // in the order the routine sets them
    // With a document: the bilingual text (UTF-8) item 353 is rewritten to, else null.
    const char* alphaItemText = nullptr;
};

MenuDecision DecideMenu(const MenuFacts& facts);

// The commands that are routed but whose operations are not built yet: the
// frame greys them after the routine.
const std::vector<UINT>& AwaitingCommands();
bool CommandAwaiting(UINT id);

// The positions of the bar's popups that follow the document: Edit, Channel,
// Image, Filter, Area.
constexpr UINT kFirstDocumentPopup = 1;
constexpr UINT kLastDocumentPopup = 5;

} // namespace tsedit
