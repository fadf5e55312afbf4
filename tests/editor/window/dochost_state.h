// What the document-window test program saw, read and set by the tests.
// The program runs `action` in its own task when it gets the command
// kRunAction, so a test can make windows and call their members where the
// program would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

class TDibWindow;
class TWindowsObject;

constexpr WORD kRunAction = 1000;

struct DocHostState {
    std::function<void()> action;
    HWND frame = 0;
    TWindowsObject* frameObject = nullptr;
    // Tool members reached through the dispatch, in order ("BrushLButtonUP 10,20").
    std::vector<std::string> calls;
    int colourCommands = 0; // command 800 at the frame
    int infoMessages = 0; // WM_USER + 3 at the frame
    int paletteQueries = 0; // WM_QUERYNEWPALETTE at the frame
    int idleCycles = 0;
    bool marchOnIdle = true;
    // The recording windows call the outside libraries' dialogs too.
    bool realDialogs = false;
    // Save writes the file as the library does (else it is only recorded).
    bool realSave = false;
    // Windows made from now on are the library's own document windows,
    // with every tool member as the library has it.
    bool plainWindows = false;
    // The rectangles the document windows were asked to paint.
    std::vector<RECT> paints;
    // Makes a recording document window in the frame (call it from an
    // action); null when it could not be created.
    TDibWindow* (*open)(
        const char* title, const char* fileName, class TDib* image, int x, int y, int w, int h) = nullptr;
};

DocHostState* DocHostStateOf();
