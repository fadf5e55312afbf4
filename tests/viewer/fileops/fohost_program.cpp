// A small host program of the file-operation library, calling its entries
// as the viewer and the album do: F2 chooses a directory, F3 a file name, F4
// renames, F5 copies and F6 moves the pairs the test gave, F7 copies with
// every timer of the session taken. The library is loaded for each call and
// bound by its mixed-case names. What it sees goes to a log the tests read
// through the exported FOHOSTLOG.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win16.h"

namespace {

struct FILEEXT {
    WORD wFlags;
    LPCSTR lpExt;
};
using FILEPAIRPROC = std::int16_t (*)(std::int16_t, LPSTR, LPSTR);
using InputProc = std::int16_t (*)(HWND, LPCSTR, LPSTR, FILEEXT*);
using RenameProc = std::int16_t (*)(HWND, LPSTR);
using CopyProc = std::int16_t (*)(HWND, std::int16_t, FILEPAIRPROC);

std::string g_log;
std::string g_title = "Choose";
std::string g_text;                 // the initial buffer
std::vector<std::string> g_typeNames;
std::vector<FILEEXT> g_types;      // with its null end; empty: no list
std::vector<std::pair<std::string, std::string>> g_pairs;
std::size_t g_nextPair = 0;

void Log(const std::string& line) { g_log += line + "\n"; }

std::string CurrentDirectory()
{
    const int drive = DosGetDrive();
    char dir[128] = {};
    DosGetCurDir(drive, dir, sizeof dir);
    return std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" + dir;
}

std::string Flags()
{
    std::string s;
    for (const FILEEXT& e : g_types)
        if (e.lpExt) s += (s.empty() ? "" : ",") + std::to_string(e.wFlags);
    return s;
}

std::int16_t NextPair(std::int16_t request, LPSTR source, LPSTR destination)
{
    if (request == 0) {
        Log(std::string("DONE ") + source);
        return 0;
    }
    if (g_nextPair >= g_pairs.size()) return -1;
    lstrcpyn(source, g_pairs[g_nextPair].first.c_str(), 128);
    lstrcpyn(destination, g_pairs[g_nextPair].second.c_str(), 128);
    ++g_nextPair;
    return 0;
}

template <typename Proc>
Proc Bind(HINSTANCE lib, const char* name)
{
    return ts::ProcAs<Proc>(GetProcAddress(lib, name));
}

void Call(HWND hwnd, int key)
{
    HINSTANCE lib = LoadLibrary("fileops.dll");
    if (lib < 32) {
        Log("NO LIBRARY");
        return;
    }
    char buffer[128] = {};
    lstrcpyn(buffer, g_text.c_str(), sizeof buffer);
    FILEEXT* list = g_types.empty() ? nullptr : g_types.data();
    std::int16_t r = -2;
    if (key == VK_F2) r = Bind<InputProc>(lib, "InputPath")(hwnd, g_title.c_str(), buffer, list);
    if (key == VK_F3) r = Bind<InputProc>(lib, "InputName")(hwnd, g_title.c_str(), buffer, list);
    if (key == VK_F4) r = Bind<RenameProc>(lib, "InputRename")(hwnd, buffer);
    if (key == VK_F5 || key == VK_F6 || key == VK_F7) {
        g_nextPair = 0;
        std::vector<UINT> taken;
        if (key == VK_F7)
            for (UINT id = 1; id < 200 && SetTimer(hwnd, id, 1000, nullptr); ++id) taken.push_back(id);
        r = Bind<CopyProc>(lib, "FileCopy")(hwnd, key == VK_F6 ? 1 : 0, NextPair);
        for (UINT id : taken) KillTimer(hwnd, id);
    }
    FreeLibrary(lib);
    Log("RESULT " + std::to_string(r) + " [" + buffer + "] " + CurrentDirectory() + " " + Flags());
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam >= VK_F2 && wParam <= VK_F7) Call(hwnd, static_cast<int>(wParam));
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int HostMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    if (cmdLine && *cmdLine) {
        if (cmdLine[1] == ':') DosSetDrive(cmdLine[0] - (cmdLine[0] >= 'a' ? 'a' : 'A') + 1);
        DosChDir(cmdLine);
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "FoHost";
    WNDCLASS have;
    if (!GetClassInfo(instance, "FoHost", &have) && !RegisterClass(&wc)) return 1;
    HWND main = CreateWindow("FoHost", "File operations", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, instance, nullptr);
    if (!main) return 2;
    ShowWindow(main, cmdShow);
    UpdateWindow(main);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return static_cast<int>(m.wParam);
}

const char* FOHOSTLOG() { return g_log.c_str(); }
void FOHOSTCLEAR() { g_log.clear(); }
// The title and initial buffer of the next call.
void FOHOSTSET(const char* title, const char* text)
{
    g_title = title;
    g_text = text;
}
// The extension list: "1jpg,0bmp,1*" (the flag word, then the text); ""
// gives no list at all.
void FOHOSTTYPES(const char* text)
{
    g_typeNames.clear();
    g_types.clear();
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) g_typeNames.push_back(item);
    for (const std::string& item : g_typeNames)
        g_types.push_back({static_cast<WORD>(item[0] - '0'), item.c_str() + 1});
    if (!g_types.empty()) g_types.push_back({0, nullptr});
}
// The pairs of the next copy: "SRC|DST" lines.
void FOHOSTPAIRS(const char* text)
{
    g_pairs.clear();
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t bar = line.find('|');
        if (bar != std::string::npos) g_pairs.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
}

const ts::ModuleExport kExports[] = {
    {"FOHOSTLOG", 1, reinterpret_cast<void*>(&FOHOSTLOG)},
    {"FOHOSTCLEAR", 2, reinterpret_cast<void*>(&FOHOSTCLEAR)},
    {"FOHOSTSET", 3, reinterpret_cast<void*>(&FOHOSTSET)},
    {"FOHOSTTYPES", 4, reinterpret_cast<void*>(&FOHOSTTYPES)},
    {"FOHOSTPAIRS", 5, reinterpret_cast<void*>(&FOHOSTPAIRS)},
};

} // namespace

TS_PROGRAM("FOHOST", kExports, HostMain)
