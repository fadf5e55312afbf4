#include "viewer/encoders/enc/format_chooser.h"

namespace ts::encmgr {

// The dialog waits for the dialog manager; until then the preselected
// format stands, as if the user had pressed OK at once.
int ChooseFormat(HWND, const std::vector<Format>&, const std::vector<int>&, int preselected) { return preselected; }

} // namespace ts::encmgr
