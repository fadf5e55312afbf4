// KVTVIDEO.DLL, "KVT VIDEO": one picture from a video capture device (the
// kernel's V4L2 interface) as a 24-bit DIB. The device is the one named by
// DEVICE in [VIDEO CAPTURE] of the editor's INI file beside the library,
// else the first that captures video. When there is none, or it cannot give
// a picture, the user is told why and no picture comes back.
#include <cstring>
#include <string>

#include "editor/plugins/video/v4l2_capture.h"
#include "platform/gdi/dib_layout.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/system.h"
#include "platform/user/dialogs.h"

namespace {

using ts::video::CaptureResult;

HINSTANCE g_module = 0;

// String ids: the messages by result (English 100 above), the caption.
constexpr UINT kNoDevice = 10, kBusy = 11, kNoFormat = 12, kFailed = 13, kNoMemory = 14, kCaption = 20;

std::string String(UINT id)
{
    char s[256] = {};
    LoadString(g_module, GetSystemMetrics(SM_DBCSENABLED) ? id : id + 100, s, sizeof s);
    return s;
}

void Tell(UINT id) { MessageBox(GetActiveWindow(), String(id).c_str(), String(kCaption).c_str(), MB_OK | MB_ICONHAND); }

// [VIDEO CAPTURE] DEVICE of the editor's INI file in the library's folder.
std::string ChosenDevice()
{
    char path[260] = {};
    const int n = GetModuleFileName(g_module, path, sizeof path);
    std::string ini(path, n > 0 ? std::size_t(n) : 0);
    ini.erase(ini.find_last_of('\\') + 1);
    ini += "KvtApp.INI";
    char device[256] = {};
    GetPrivateProfileString("VIDEO CAPTURE", "DEVICE", "", device, sizeof device, ini.c_str());
    return device;
}

// A bottom-up 24-bit DIB of the frame at 72 pixels per inch.
HGLOBAL PackFrame(const ts::video::Frame& f)
{
    const std::uint64_t stride = ts::dib::RowBytes(std::uint64_t(f.width), 24);
    const std::uint64_t bytes = 40 + stride * std::uint64_t(f.height);
    if (bytes > 0xFFFFFFFFu) return 0;
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes));
    BYTE* p = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    const auto put32 = [p](int at, std::uint32_t v) { std::memcpy(p + at, &v, 4); };
    put32(0, 40);
    put32(4, std::uint32_t(f.width));
    put32(8, std::uint32_t(f.height));
    p[12] = 1;
    p[14] = 24;
    put32(20, std::uint32_t(stride * std::uint64_t(f.height)));
    put32(24, 2835);
    put32(28, 2835);
    for (int y = 0; y < f.height; ++y)
        std::memcpy(p + 40 + stride * std::uint64_t(f.height - 1 - y), f.bgr.data() + std::size_t(f.width) * 3 * y,
            std::size_t(f.width) * 3);
    GlobalUnlock(h);
    return h;
}

HGLOBAL Capture(void FAR*)
{
    ts::video::Frame frame;
    switch (ts::video::CaptureFrame(ChosenDevice(), frame)) {
    case CaptureResult::Captured: break;
    case CaptureResult::NoDevice: Tell(kNoDevice); return 0;
    case CaptureResult::Busy: Tell(kBusy); return 0;
    case CaptureResult::NoFormat: Tell(kNoFormat); return 0;
    case CaptureResult::Failed: Tell(kFailed); return 0;
    }
    const HGLOBAL h = PackFrame(frame);
    if (!h) Tell(kNoMemory);
    return h;
}

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    g_module = instance;
    return 1;
}

int WEP(int) { return 1; }

const ts::ModuleExport kExports[] = {
    {nullptr, 2, reinterpret_cast<void*>(&Capture)},
    {"WEP", 3, reinterpret_cast<void*>(&WEP)},
};

} // namespace

TS_LIBRARY("KVTVIDEO", kExports, LibMain, WEP)
