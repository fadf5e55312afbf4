// What the class library's test programs record for the tests to read.
#pragma once

#include "platform/kernel/types.h"

struct OwlDemoState {
    int newCommands = 0;
    int markCommands = 0;
    int idleCalls = 0;
    int paints = 0;
    bool refuseClose = false;
    long scrollX = 0, scrollY = 0;
    HWND mainWindow = 0;
    HWND scrollingChild = 0;
    int settingsResult = 0;
    char settingsName[20] = "";
    WORD feather = 0;
    char mode[20] = "";
    int nameResult = 0;
    char name[20] = "";
    int openResult = 0;
    char openPath[128] = "";
    int pumpedMessages = -1;
};

struct OwlMdiState {
    int documentCommands[4] = {};  // per document, in creation order
    int frameDocumentCommands = 0;
    int frameOnlyCommands = 0;
    bool refuseClose[4] = {};
    int documents = 0;
    HWND frame = 0;
    HWND client = 0;
};
