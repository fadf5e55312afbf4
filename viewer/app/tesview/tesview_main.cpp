// tesview: the picture viewer's start-up and message loop.
#include <cstring>

#include "viewer/app/tesview/command_line.h"
#include "viewer/app/tesview/picture_build.h"
#include "viewer/app/tesview/viewer_commands.h"
#include "viewer/app/tesview/viewer_libraries.h"
#include "viewer/app/tesview/viewer_state.h"
#include "viewer/app/tesview/viewer_window.h"

namespace {

using namespace tesview;

constexpr int kIcon = 1000;
constexpr int kMenu = 1000;
constexpr int kAccelerators = 1000;

void RememberProgram(Viewer& v, HINSTANCE instance)
{
    v.instance = instance;
    char path[260];
    int n = GetModuleFileName(instance, path, sizeof path);
    std::string p(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    // Cutting the bare name off the full path leaves the directory together with its last
    // separator.
    v.programDir = p.substr(0, p.size() - BareFileName(p).size());
    // 0 picks Japanese and 1 English, both in the messages and as the offset to the menu resource.
    v.language = GetSystemMetrics(SM_DBCSENABLED) ? 0 : 1;
}

// The file's full path and bare name; the task moves to its directory.
void TakeFile(PictureState& picture, const std::string& given)
{
    std::string full;
    if (!ts::kernel::FullDosPath(given, full)) full = given;
    picture.filePath = full;
    picture.fileName = BareFileName(full);
    std::string directory = full.substr(0, full.size() - picture.fileName.size());
    // Changing a DOS directory does not change the current drive, so the drive is set first; 'C'
    // gives 3.
    if (directory.size() >= 2 && directory[1] == ':') DosSetDrive((directory[0] | 0x20) - 'a' + 1);
    // "C:\PIC\" becomes "C:\PIC", while the three characters of the root "C:\" keep their
    // separator, without which they would mean the drive's current directory.
    if (directory.size() > 3 && (directory.back() == '\\')) directory.pop_back();
    if (!directory.empty()) DosChDir(directory.c_str());
}

// False after the message when there is nothing to show.
bool TakeCommandLine(Viewer& v, const char* line)
{
    CommandLine c = ParseCommandLine(line);
    if (c.album) v.flags |= kAlbum;
    if (c.hasX) v.windowX = c.x;
    if (c.hasY) v.windowY = c.y;
    PictureState& picture = v.picture;
    if (c.hasRegion) {
        // A region turns on fitting and the kept aspect even when RegionIsUsable rejects its
        // numbers.
        v.flags |= kFit | kAspect;
        if (RegionIsUsable(c)) {
            // The five numbers come in the order CropCommandLine writes them: image handle, left,
            // top, width, height.
            picture.source.image = static_cast<std::int16_t>(c.region[0]);
            picture.source.x = static_cast<int>(c.region[1]);
            picture.source.y = static_cast<int>(c.region[2]);
            picture.width = static_cast<int>(c.region[3]);
            picture.height = static_cast<int>(c.region[4]);
        }
    }
    if (!c.fileName.empty()) TakeFile(picture, c.fileName);
    // A negative image handle means no region was taken; either a file or a stored image is enough
    // to go on.
    if (picture.filePath.empty() && picture.source.image < 0) {
        ShowMessage(v.language, "ファイル名が指定されていません\x01No file name was specified.");
        return false;
    }
    return true;
}

bool RegisterViewerClass(HINSTANCE instance, int language)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(kIcon));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // Without a class brush Windows does not erase the background, so the painting has to cover
    // the client area itself.
    wc.hbrBackground = 0;
    wc.lpszMenuName = MAKEINTRESOURCE(kMenu + language);
    wc.lpszClassName = kViewerClass;
    return RegisterClass(&wc) != 0;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow)
{
    Viewer& v = TaskViewer();
    RememberProgram(v, instance);
    if (!TakeCommandLine(v, cmdLine)) return 0;
    // The first instance registers the class; one left behind by a viewer
    // that ended before points into a module that was unloaded.
    if (!previous) {
        UnregisterClass(kViewerClass, instance);
        if (!RegisterViewerClass(instance, v.language)) return 0;
    }
    v.waitCursor = LoadCursor(0, IDC_WAIT);
    v.accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(kAccelerators));
    HWND hwnd = CreateWindow(kViewerClass, "", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, v.windowX,
                             v.windowY, 640, 400, 0, 0, instance, nullptr);
    if (!hwnd) {
        ReleaseLibraries(v);
        return 0;
    }
    // The display starts at the picture's size, which a usable region on the command line has
    // already filled in; InitialSizing comes after this and before the window is shown.
    v.display.width = v.picture.width;
    v.display.height = v.picture.height;
    InitialSizing(hwnd, v);
    MSG m;
    // UpdateWindow below paints at once, which can start a decode, and DECODEPUT stops on a click;
    // a press already queued is therefore removed first.
    PeekMessage(&m, hwnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE | PM_NOYIELD);
    ShowWindow(hwnd, cmdShow);
    UpdateWindow(hwnd);
    while (GetMessage(&m, 0, 0, 0)) {
        // A translated key has already been delivered as a command, so it must not be dispatched
        // again.
        if (v.hwnd && v.accelerators && TranslateAccelerator(v.hwnd, v.accelerators, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    ReleaseLibraries(v);
    return static_cast<int>(m.wParam);
}

const ts::ModuleExport kExports[] = {
    {"ViewerProc", 0, reinterpret_cast<void*>(&ViewerProc)},
    {"DECODEPUT", 0, reinterpret_cast<void*>(&DECODEPUT)},
    {"ENCODEGET", 0, reinterpret_cast<void*>(&ENCODEGET)},
};

} // namespace

TS_PROGRAM("TESVIEW", kExports, WinMain)
