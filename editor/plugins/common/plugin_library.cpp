/*
 * Remembers the library's instance at load, so that AskNumber finds its dialogs.
 */
#include "editor/plugins/common/plugin_library.h"

#include "editor/plugins/common/number_dialog.h"

namespace ts::plugin {

int LibraryMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    SetDialogModule(instance);
    return 1;
}

int LibraryExit(int) { return 1; }

} // namespace ts::plugin
