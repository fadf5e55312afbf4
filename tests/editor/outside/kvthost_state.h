// What the imaging libraries' test program saw, read and set by the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

struct KvtHostState {
    // Set by the test before a dialog.
    WORD tolerance = 32;
    bool clone = false; // the brush block of the clone tool
    int spacing = 3; // the tip's spacing, pressure setting and stamp limit
    int pressureSetting = 0;
    int stamps = 0;
    // Seen by the program.
    int toleranceResult = -1; // BOOL of ordinal 35
    int brushResult = -1; // BOOL of ordinal 69
    WORD tip = 0; // the tip after the brush dialog
    BYTE tipRecord[64] = {}; // its record
    BYTE block[185] = {}; // the block after the brush dialog
    int inkResult = -1; // result of KVTCMYK ordinal 4
    // The colour dialog's record (KVTART 12) and its result.
    BYTE colourRecord[7] = {};
    int colourResult = -1;
    // The text dialog (KVTART 2): the block as the window presets it, kept
    // between uses; what came back.
    WORD textKind = 1; // 0 grey, 1 colour
    DWORD textFore = 0x0000FF, textBack = 0xFFFFFF;
    HGLOBAL textBlock = 0;
    std::vector<BYTE> textBlockBytes; // the block after the dialog
    std::vector<BYTE> textDib; // the rendered DIB, empty when 0 came back
    // Import (KVTFLTIO 2) and export (KVTFLTIO 3) with the editor's block.
    int importResult = -1;
    std::string importPath;
    std::vector<BYTE> importDib; // the picture read, empty when none
    int exportBits = 24; // the depth of the document exported
    int exportResult = -1;
    int runs = 0;
};

KvtHostState* KvtHostStateOf();
