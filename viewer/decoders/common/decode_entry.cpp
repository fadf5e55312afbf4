/*
 * Opens a file, runs the given reader on it and closes it again; a refused call returns before the
 * marker changes.
 */
#include "viewer/decoders/common/decode_entry.h"

std::int16_t RunDecodeEntry(DecoderFileMarker& marker, LPCSTR path, std::int16_t mode, void FAR* arg,
                            DecodeReaderProc reader)
{
    if (mode > DECODE_THUMB_PIXELS || arg == nullptr)
        return DEC_BAD_MODE;
    if (marker.file != HFILE_ERROR)
        return DEC_BUSY;
    if (path == nullptr)
        return DEC_OPEN_FAILED;
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return DEC_OPEN_FAILED;
    marker.file = file;
    std::int16_t result = reader(file, mode, arg);
    // The result is held until here, so a reader that fails still gets its file closed.
    _lclose(file);
    marker.file = HFILE_ERROR;
    return result;
}
