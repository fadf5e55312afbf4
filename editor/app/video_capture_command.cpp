// Video capture: the library registered in [VIDEO CAPTURE] DLL of the INI
// file is loaded for the command; its entry at ordinal 2 takes the frame
// window object and gives one picture, which becomes a new document named
// "video", marked as imported.
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "editor/plugins/common/plugin_block.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialogs.h"

namespace {

using tsedit::ShowMessage;

constexpr WORD kImported = 0x0002;

} // namespace

void TEditorFrame::CMVideoCapture(RTMessage)
{
    char path[256] = {};
    GetPrivateProfileString("VIDEO CAPTURE", "DLL", "", path, sizeof path, IniPath().c_str());
    if (!path[0]) {
        ShowMessage(HWindow, "この機能は使用できません。\x01This function is not available.",
            "エラー\x01"
            "Error",
            MB_OK | MB_ICONHAND);
        return;
    }
    const HINSTANCE lib = LoadLibrary(path);
    if (lib < 32) {
        ShowMessage(HWindow, "DLLの読込に失敗しました。\x01The library could not be loaded.",
            "エラ－\x01"
            "Error",
            MB_OK | MB_ICONHAND);
        return;
    }
    const auto entry = ts::ProcAs<ts::plugin::CaptureEntryProc>(GetProcAddress(lib, MAKEINTRESOURCE(2)));
    if (!entry) {
        ShowMessage(HWindow, "機能が実行できません。\x01The library has no function to run.",
            "エラ－\x01"
            "Error",
            MB_OK);
    } else if (const HGLOBAL picture = entry(this)) {
        // The picture is checked against its block before it is adopted.
        auto* image = new TDib;
        if (image->SetHandle(UINT(picture))) {
            image->AdjustToFullcolor();
            OpenDocument("video", image, kImported);
        } else {
            GlobalFree(picture);
            delete image;
        }
    }
    FreeLibrary(lib);
    RefreshMenu();
}
