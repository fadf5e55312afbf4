// The embedder's state: the libraries it keeps for its whole run, the
// settings, and what the current run works on. One per task.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win16.h"
#include "viewer/app/imgstore/image_store.h"
#include "viewer/encoders/jpegenc/jpegenc_entries.h"
#include "viewer/tools/iconembed/thumb_settings.h"

namespace iconembed {

// Dialog 1000 (Japanese) or 1001 (English) and its controls.
constexpr int kDialog = 1000;
constexpr int kCurrentText = 1003;
constexpr int kFileText = 1004;
constexpr int kChangeButton = 1005;
constexpr int kEmbedButton = 1006;
constexpr int kDeleteButton = 1007;
constexpr int kCommentText = 1008;

// Files below this size get no thumbnail; a thumbnail stream above the
// limit is not embedded.
constexpr long kSmallestSource = 15000;
constexpr long kLargestThumbnail = 20000;

struct Libraries {
    HINSTANCE img = 0, decoder = 0, encoder = 0;
    IMAGEDECODEPROC decode = nullptr;
    _ENCODEJPEGPROC encode = nullptr;
    IMAGEINITPROC imageInit = nullptr;
    IMAGEQUITPROC imageQuit = nullptr;
    IMAGELOCKPROC imageLock = nullptr;
    IMAGEUNLOCKPROC imageUnlock = nullptr;
    IMAGEPUTPROC imagePut = nullptr;
    IMAGEGETPROC imageGet = nullptr;
    IMAGERESIZEPROC imageResize = nullptr;
};

struct Embedder {
    HINSTANCE instance = 0;
    int language = 0;  // 0 Japanese, 1 English
    std::string programDir;  // DOS path with the trailing "\"
    Libraries lib;
    ThumbSettings settings;
    HWND dialog = 0;
    bool running = false;
    bool stop = false;
    // The callbacks' targets.
    std::int16_t target = -1;  // picture DECODEPUT stores into
    std::int16_t thumbnail = -1;  // picture ENCODEGET reads from
    HFILE temp = HFILE_ERROR;  // file ENCODESAVE writes to
    long thumbBytes = 0;
    bool diskFull = false;
};

// The embedder of the calling task (each run is a task of its own).
Embedder& TaskEmbedder();

// A text of this file (UTF-8) in code page 932.
std::string Sjis(const char* utf8);

// Dispatches the messages waiting for the task (the dialog's through
// IsDialogMessage); false once the run is asked to stop.
bool PumpMessages();

} // namespace iconembed
