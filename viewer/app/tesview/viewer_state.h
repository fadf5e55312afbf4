// The viewer's state, in the parts the code passes where they are needed:
// the picture, what is shown, the crop box and what saving remembers, beside
// the bound libraries and the flags. One record per viewer task (each viewer
// runs as its own task, so the record is per thread).
#pragma once

#include <string>
#include <vector>

#include "platform/win16.h"
#include "viewer/app/imgstore/image_store.h"
#include "viewer/app/picdisp/pic_display.h"
#include "viewer/app/tesview/exif_orientation.h"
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
    PICINITONPROC picInitOn = nullptr;
    PICREDRAWPROC picRedraw = nullptr;
    PICREDRAWBOXPROC picRedrawBox = nullptr;
    PICPUTPROC picPut = nullptr;
    PICPALETTEPROC picPalette = nullptr;
};

// A region of a picture another viewer holds, handed over on the command
// line; image -1 when there is none (or the first build took it).
struct SourceRegion {
    std::int16_t image = -1;
    int x = 0, y = 0;
};

// The picture as the file or the hand-over gives it.
struct PictureState {
    std::string filePath; // full DOS path of the picture
    std::string fileName; // name part, shown in the title
    SourceRegion source;
    int width = 0, height = 0; // the picture's own size, upright
    std::int16_t keptImage = -1; // the full-size picture while a scaled copy is shown
    int orientation = kOrientationAsStored; // turns the file's pixels upright (Exif)
};

// What the window shows: the picture at display size in the store and as a
// display bitmap.
struct DisplayState {
    int width = 0, height = 0; // the size at which the picture is held and shown
    std::int16_t image = -1; // the store's picture at display size
    std::int16_t bitmap = -1; // the display library's bitmap of it
    HPALETTE palette = 0;
    int clientWidth = 0; // set whenever the window is sized to the picture
    BYTE FAR* lockedBits = nullptr; // the display image while it is filled
    // While it is filled: how the incoming blocks are turned upright, and a
    // block turned.
    int incomingOrientation = kOrientationAsStored;
    std::vector<BYTE> turnedBlock;
};

// The crop box, and the band of it that an encoder is reading.
struct CropState {
    Box box;
    int bandX = 0, bandY = 0; // added to the box origin for one DIB (a band of a print)
};

// What saving and copying remember for the viewer's lifetime.
struct SaveState {
    int format = 0; // the last format chosen in the save dialog
    UINT clipboardDepth = 4104;
};

struct Viewer {
    HINSTANCE instance = 0;
    HWND hwnd = 0;
    std::string programDir;  // DOS path ending in "\"
    int language = 0; // 0 Japanese, 1 English
    WORD flags = kAspect;
    int windowX = CW_USEDEFAULT, windowY = CW_USEDEFAULT;
    HCURSOR waitCursor = 0;
    HACCEL accelerators = 0;
    Libraries lib;
    PictureState picture;
    DisplayState display;
    CropState crop;
    SaveState save;
};

// The viewer of the calling task. Only the entry points the system calls
// (WinMain, the window procedure, the decoder and encoder callbacks) look
// it up; they pass its parts on.
Viewer& TaskViewer();

// Shows a bilingual text (UTF-8 source form) in the "Error" box.
void ShowMessage(int language, const char* bilingualUtf8);
// Shows the message of a result code (decoder table; "Error %d" for others).
void ShowResult(int language, std::int16_t code);
// The half of a bilingual UTF-8 text the language shows, in code page 932.
std::string Text(int language, const char* bilingualUtf8);

} // namespace tesview
