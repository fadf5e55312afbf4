// The Photo CD decoder's reader: it drives the access library's entries to
// get one resolution of an image pac as a packed DIB and delivers its rows
// top-down.
#pragma once

#include "outside/pcdlib/pcdlib.h"
#include "viewer/decoders/decode_contract.h"

struct PcdEntries {
    PCDOPENPROC open = nullptr;
    PCDSETRESOLUTIONPROC setResolution = nullptr;
    PCDGETSIZEPROC getSize = nullptr;
    PCDSETFORMATPROC setFormat = nullptr;
    PCDLOADIMAGEPROC loadImage = nullptr;
    PCDCLOSEPROC close = nullptr;
    PCDFREEPALETTEPROC freePalette = nullptr;

    bool complete() const
    {
        return open && setResolution && getSize && setFormat && loadImage && close && freePalette;
    }
};

// The resolution of a full picture from the value of [photocd] size: its
// first character "1" to "4", anything else (or no value) 5.
std::int16_t ResolutionFromSetting(const char* value);

// The block the rows go through, and the lines it takes of a picture.
constexpr std::int32_t kPcdBlockBytes = 32767;
// Bytes per delivered line: 3 x width plus one, rounded down to even.
constexpr std::int32_t PcdLineBytes(std::int32_t width) { return (3 * width + 1) & ~1; }

// Info modes fill the DECODESIZE `arg`; decode modes deliver the picture to
// the DECODEPUTPROC `arg`, always whole (the host's answers are not
// examined). Results: 0, 111 (the pac cannot be opened), 104 (no size or
// no picture, or a size or DIB header that does not fit its block or the
// contract), 8 (memory).
std::int16_t ReadPhotoCd(const PcdEntries& pcd, LPCSTR path, std::int16_t resolution, std::int16_t mode, void FAR* arg);
