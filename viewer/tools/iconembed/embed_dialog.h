// The embedder's dialog: the current directory, Change Directory, Embed,
// Delete and Cancel, and the run over the directory's JPEG files.
#pragma once

#include "viewer/tools/iconembed/embed_state.h"

namespace iconembed {

// Runs the modal dialog until Cancel outside a run.
void RunDialog();

} // namespace iconembed
