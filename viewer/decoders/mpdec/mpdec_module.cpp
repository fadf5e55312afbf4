// mpdec: the media file decoder library. It never reads a media file: asked
// for the size of a full picture it hands the file to the media player and
// answers 100, so the viewer closes and the file plays instead; in the
// thumbnail modes it delivers the built-in picture for the kind of file.
#include <string>

#include "platform/kernel/module.h"
#include "platform/kernel/task.h"
#include "viewer/decoders/mpdec/media_icon.h"

namespace {

HINSTANCE gSelf = 0;
bool gBusy = false;

int FAR LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    gSelf = instance;
    return 1;
}

// A player that cannot be started is not reported.
void StartPlayer(LPCSTR path)
{
    const std::string command = std::string("mplayer.exe /play /close ") + path;
    WinExec(command.c_str(), SW_SHOWNORMAL);
}

std::int16_t DeliverIcon(LPCSTR path, std::int16_t mode, void FAR* arg)
{
    HRSRC found = FindResource(gSelf, MAKEINTRESOURCE(kIconResourceId), MAKEINTRESOURCE(IconTypeFor(path)));
    HGLOBAL loaded = found ? LoadResource(gSelf, found) : 0;
    const BYTE* bmp = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (bmp == nullptr) {
        if (loaded) FreeResource(loaded);
        return DEC_UNSUPPORTED;
    }
    const std::int16_t result = ReadIconBmp(bmp, SizeofResource(gSelf, found), mode, arg);
    UnlockResource(loaded);
    FreeResource(loaded);
    return result;
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    if (mode != DECODE_INFO && mode != DECODE_THUMB_INFO && mode != DECODE_THUMB_PIXELS)
        return DEC_BAD_MODE;  // a full picture (mode 1) is never delivered
    if (path == nullptr) return DEC_OPEN_FAILED;
    switch (mode) {
    case DECODE_INFO:
        StartPlayer(path);
        return DEC_CANCELLED;
    default: {
        if (arg == nullptr) return DEC_BAD_MODE;
        if (gBusy) return DEC_BUSY;
        gBusy = true;
        const std::int16_t result = DeliverIcon(path, mode, arg);
        gBusy = false;
        return result;
    }
    }
}

int FAR WEP(int) { return 1; }

namespace {
const ts::ModuleExport kExports[] = {
    {"IMAGEDECODE", 1, reinterpret_cast<void*>(&IMAGEDECODE)},
    {"WEP", 2, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("MPDEC", kExports, LibMain, WEP)
