#include "viewer/encoders/jpegenc/ratio_dialog.h"

namespace ts::jpegenc {

// The dialog waits for the dialog manager; until then the current level
// stands, as if the user had pressed OK at once.
int ChooseJpegLevel(HWND, int current) { return current; }

} // namespace ts::jpegenc
