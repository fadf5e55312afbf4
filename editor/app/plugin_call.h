// Calling a function or filter library: the parameter block made from the
// active document, the library loaded by name (from the install directory
// when one is set) and its entry at ordinal 2 run through the protocol with
// the "INPROCESS" progress dialog, the frame disabled meanwhile.
#pragma once

#include <string>

#include "editor/plugins/common/plugin_block.h"
#include "editor/window/TDibWindow.h"

class TEditorFrame;

namespace tsedit {

enum class BlockForm {
    Plain, // the mask only when the selection meets the picture
    FlipRotate // always the mask, all selected when nothing is
};

struct PluginCall {
    std::string library; // "INVERT.DLL", or a registered filter's full path
    WORD value = 0;
    BlockForm form = BlockForm::Plain;
    int quadPoints = 0; // how many of Para.ptQuad go into the block (2 or 3)
    HGLOBAL pattern = 0; // pattern fill: the pattern's DIB
};

struct PluginResult {
    HGLOBAL image = 0; // the library's result, or 0
    HGLOBAL mask = 0; // flip and rotate: the mask to use with it
};

// The library's path: [INSTALL] LOCATION + "\" + name when the location is
// set, else the name.
std::string FunctionLibraryPath(LPCSTR installDir, const std::string& name);

// Runs the call on `doc`; the result and (flip/rotate) mask belong to the
// caller. Load and entry failures show their messages and give nothing.
PluginResult CallLibrary(TEditorFrame& frame, TDibWindow& doc, const PluginCall& call);

} // namespace tsedit
