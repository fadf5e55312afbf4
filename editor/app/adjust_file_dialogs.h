// Loading and saving the tone dialogs' parameter files: the file dialog, the
// read or write, and the message when it fails.
#pragma once

#include "editor/core/tone_records.h"
#include "platform/kernel/types.h"

namespace tsedit {

enum class ToneFile { Levels, Gradation, Map };

// True when records (or the 1280 bytes of tables) were read whole and
// passed their checks; false, with them untouched, otherwise (after the
// read message, or silently when the dialog was cancelled).
bool LoadToneRecords(HWND owner, ToneFile kind, MAPDATA* const (&records)[5]);
bool LoadToneTables(HWND owner, BYTE* const (&tables)[5]);
// True when the whole file was written (the write message otherwise).
bool SaveToneRecords(HWND owner, ToneFile kind, MAPDATA* const (&records)[5]);
bool SaveToneTables(HWND owner, BYTE* const (&tables)[5]);

} // namespace tsedit
