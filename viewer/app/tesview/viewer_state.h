// The viewer's state: one instance per viewer task (each viewer runs as its
// own task, so the state is per thread), the bound libraries and the flags.
#pragma once

#include <string>

#include "platform/win16.h"
#include "viewer/app/imgstore/image_store.h"
#include "viewer/app/picdisp/pic_display.h"
#include "viewer/app/tesview/view_geometry.h"
#include "viewer/decoders/decode_contract.h"

namespace tesview {

// Bits of Viewer::flags.
constexpr WORD kFit = 1 << 0;         // the picture follows the window size
constexpr WORD kAspect = 1 << 1;      // keep the aspect when fitting
constexpr WORD kRebuild = 1 << 2;     // the next paint (re)builds the picture
constexpr WORD kLoaded = 1 << 3;      // a picture can be drawn
constexpr WORD kAlbum = 1 << 5;       // /C: report to the album window
constexpr WORD kInSize = 1 << 6;      // inside size handling
constexpr WORD kMinimised = 1 << 7;
constexpr WORD kDarkFrame = 1 << 8;   // grey crop frame
constexpr WORD kFromKept = 1 << 9;    // rebuild from the kept full-size picture
constexpr WORD kSizing = 1 << 10;     // inside window resizing

// Album commands (WM_COMMAND ids) and the saved-file message.
constexpr WPARAM kAlbumStopped = 0x3000;
constexpr WPARAM kAlbumMoved = 0x3100;
constexpr WPARAM kAlbumWindow = 0x3200;
constexpr WPARAM kAlbumDecoded = 0x3400;
constexpr UINT kAlbumSaved = WM_USER + 5;

struct Libraries {
    HINSTANCE decoder = 0, img = 0, pic = 0;
    IMAGEDECODEPROC decode = nullptr;
    IMAGEINITPROC imageInit = nullptr;
    IMAGEQUITPROC imageQuit = nullptr;
    IMAGELOCKPROC imageLock = nullptr;
    IMAGEUNLOCKPROC imageUnlock = nullptr;
    IMAGEPUTPROC imagePut = nullptr;
    IMAGEGETPROC imageGet = nullptr;
    IMAGERESIZEPROC imageResize = nullptr;
    PICENTRYPROC picEntry = nullptr;
    PICINITPALPROC picInitPal = nullptr;
    PICUNLOCKPROC picUnlock = nullptr;
    PICLOCKPROC picLock = nullptr;
    PICQUITPROC picQuit = nullptr;
    PICINITPROC picInit = nullptr;
    PICREDRAWPROC picRedraw = nullptr;
    PICREDRAWBOXPROC picRedrawBox = nullptr;
    PICPUTPROC picPut = nullptr;
    PICPALETTEPROC picPalette = nullptr;
};

struct Viewer {
    HINSTANCE instance = 0;
    HWND hwnd = 0;
    std::string programDir;  // DOS path ending in "\"
    int language = 0;        // 0 Japanese, 1 English
    std::string filePath;    // full DOS path of the picture
    std::string fileName;    // name part, shown in the title
    std::int16_t sourceImage = -1;
    int sourceX = 0, sourceY = 0;
    int imageWidth = 0, imageHeight = 0;
    int displayWidth = 0, displayHeight = 0;
    std::int16_t displayImage = -1;
    std::int16_t keptImage = -1;
    std::int16_t bitmap = -1;
    HPALETTE palette = 0;
    int clientWidth = 0;
    int windowX = CW_USEDEFAULT, windowY = CW_USEDEFAULT;
    Box box;
    int boxOffsetX = 0, boxOffsetY = 0;  // added to the box origin for one DIB (printing)
    int saveFormat = 0;
    UINT clipboardDepth = 4104;
    WORD flags = kAspect;
    HCURSOR waitCursor = 0;
    HACCEL accelerators = 0;
    BYTE FAR* lockedBits = nullptr;  // the display image while it is filled
    Libraries lib;
};

// The calling task's viewer.
Viewer& V();

// Shows a bilingual text (UTF-8 source form) in the "Error" box.
void ShowMessage(const char* bilingualUtf8);
// Shows the message of a result code (decoder table; "Error %d" for others).
void ShowResult(std::int16_t code);
// The half of a bilingual UTF-8 text the language shows, in code page 932.
std::string Text(const char* bilingualUtf8);

} // namespace tesview
