// What the progress test program saw, read and set by the tests.
#pragma once

#include "platform/kernel/types.h"

struct WaitHostState {
    // Set by the test before an operation.
    int width = 64;
    int height = 200;        // rows (or transfer steps of 1000 bytes)
    int pauses = 0;          // timer ticks (F2) or rows (F3-F5) to wait at
    char text[32] = "\xc3\xde\xb0\xc0\x95\xcf\x8a\xb7";  // ﾃﾞｰﾀ変換
    // Seen by the program.
    int paused = 0;
    bool holding = false;    // stopped until the test clears it
    int result = -1;         // 1 done, 0 failed or cancelled, -1 running
    int runs = 0;
    int clicks = 0;          // presses that reached the main window
    long blocksBefore = 0;
    long blocksAfter = 0;
    int ownerEnabled = 0;
    HWND captureAfter = 0;
    HINSTANCE library = 0;
    bool sameModule = false;
    char moduleName[16] = {};
    HINSTANCE moduleInstance = 0;
    int moduleStatus = -1;
    bool appIsTaskModule = false;
    int brushes = 0;
    int cursors = 0;
    int patternWidth[4] = {};
    int patternHeight[4] = {};
    BYTE patternBits[4][64] = {};
    int devDepth = 0;
};

WaitHostState* WaitHostStateOf();
