// A program for the store's cross-task test, playing the two viewers of a
// crop hand-over. Its command line says what to do:
//   "make W H X Y CW CH"  make a W x H picture of PixelAt colours, start a
//                         second instance with "/handle,X,Y,CW,CH", wait for
//                         message 0x7FFF, free the picture
//   "/h,x,y,w,h"          read that region of picture h through ImageResize
//                         into a picture of its own and log its pixels
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/viewer/app/imgstore/store_pattern.h"
#include "viewer/app/imgstore/image_store.h"

extern "C" __attribute__((visibility("default"))) std::vector<std::string>* tsStoreTaskLog();

namespace {

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

struct Bound {
    HINSTANCE lib = 0;
    IMAGEINITPROC init = nullptr;
    IMAGEQUITPROC quit = nullptr;
    IMAGEPUTPROC put = nullptr;
    IMAGEGETPROC get = nullptr;
    IMAGERESIZEPROC resize = nullptr;
    bool load()
    {
        lib = LoadLibrary("img.dll");
        if (lib < 32) return false;
        init = ts::ProcAs<IMAGEINITPROC>(GetProcAddress(lib, "ImageInit"));
        quit = ts::ProcAs<IMAGEQUITPROC>(GetProcAddress(lib, "ImageQuit"));
        put = ts::ProcAs<IMAGEPUTPROC>(GetProcAddress(lib, "ImagePut"));
        get = ts::ProcAs<IMAGEGETPROC>(GetProcAddress(lib, "ImageGet"));
        resize = ts::ProcAs<IMAGERESIZEPROC>(GetProcAddress(lib, "ImageResize"));
        return init && quit && put && get && resize;
    }
};

thread_local Bound store;
thread_local std::int16_t target = -1;

// The second viewer's DECODEPUT: store each strip into its own picture.
std::int16_t StoreStrip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                        BYTE FAR* bits)
{
    return store.put(target, x, y, w, h, lineBytes, bits);
}

bool hasQuit()
{
    MSG m;
    return ts::kernel::PeekTaskMessage(m, [](const MSG& x) { return x.message == 0x7FFF; }, false);
}

void Make(int w, int h, int x, int y, int cw, int ch)
{
    const std::int16_t picture = store.init(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    store_test::Bytes b = store_test::Pattern(w, h);
    store.put(picture, 0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
              static_cast<std::int16_t>(3 * w), b.data());
    char cmd[80];
    std::snprintf(cmd, sizeof cmd, "storetask.exe /%d,%d,%d,%d,%d", picture, x, y, cw, ch);
    Log().push_back("started " + std::to_string(WinExec(cmd, SW_SHOWNORMAL) >= 32));
    ts::kernel::WaitUntil(hasQuit);
    store.quit(picture);
}

void Show(int handle, int x, int y, int w, int h)
{
    target = store.init(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    const std::int16_t r = store.resize(static_cast<std::int16_t>(handle), static_cast<std::int16_t>(x),
                                        static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
                                        static_cast<std::int16_t>(h), static_cast<std::int16_t>(w),
                                        static_cast<std::int16_t>(h), StoreStrip);
    Log().push_back("resize " + std::to_string(r));
    if (r == 0 && target >= 0) {
        std::string pixels(static_cast<std::size_t>(w) * h * 3, '\0');
        store.get(target, 0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h),
                  static_cast<std::int16_t>(3 * w), reinterpret_cast<BYTE*>(pixels.data()));
        Log().push_back(pixels);
    }
    store.quit(target);
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR cmd, int)
{
    if (!store.load()) {
        Log().push_back("no store");
        return 0;
    }
    int a[6] = {};
    if (std::sscanf(cmd, "make %d %d %d %d %d %d", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]) == 6)
        Make(a[0], a[1], a[2], a[3], a[4], a[5]);
    else if (std::sscanf(cmd, "/%d,%d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3], &a[4]) == 5)
        Show(a[0], a[1], a[2], a[3], a[4]);
    FreeLibrary(store.lib);
    return 0;
}

const ts::ModuleExport kExports[] = {{"tsStoreTaskLog", 0, reinterpret_cast<void*>(&tsStoreTaskLog)}};

} // namespace

std::vector<std::string>* tsStoreTaskLog() { return &Log(); }

TS_PROGRAM("STORETASK", kExports, WinMain)
