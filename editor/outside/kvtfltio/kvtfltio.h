// KVTFLTIO: the editor's import and export of other file formats, through
// the viewer suite's plug-ins: pictures are read by the decoder libraries
// that section [dec] of tesview.ini (in the program directory) names for
// their extensions, and written through the encoder manager "enc.dll" in
// each of its formats. Both ordinals take the editor's block: a 260-byte
// path, a 16-bit word (8) and a 16-bit DIB handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// Ordinal 2: the open dialog over the decoders' file types; on success the
// block's handle is a new packed 24-bit DIB of the picture (the caller owns
// it), its path the file's name, and the result 1. A file a decoder refuses
// shows the decoder's message; the handle is then 0 and the result 0.
int KvtImport(HWND owner, void FAR* block);
// Ordinal 3: the save dialog over the encoders' file types; writes the
// block's DIB (8-bit grey, 24-bit or 32-bit CMYK) in the chosen format. The
// file is replaced only when the whole picture was written. 1 when written.
int KvtExport(HWND owner, void FAR* block);

namespace ts::kvtfltio {

struct ForeignBlock {
    char path[260];
    WORD word;
    WORD hDib;
};
static_assert(sizeof(ForeignBlock) == 264);

// One decoder library and the extensions [dec] gives it, in the order of
// the section.
struct DecoderFormat {
    std::string library; // as the INI names it ("jpegdec.dll")
    std::vector<std::string> extensions; // upper case, without the dot
};
std::vector<DecoderFormat> DecoderFormats(const std::string& iniPath);

// The filter of a common dialog: pairs of a name and a pattern, each ending
// in NUL, then one more NUL. The first pair lists every extension.
std::string OpenFilter(const std::vector<DecoderFormat>& formats, bool japanese);

// The decoder library [dec] names for a file's extension ("" when none).
std::string DecoderFor(const std::string& dosPath, const std::string& iniPath);

struct Imported {
    HGLOBAL dib = 0; // a packed 24-bit DIB, bottom-up
    std::int16_t code = 0; // the decoder's result (DEC_OK with a picture)
};
// Reads a picture through its decoder. A file no decoder takes gives
// DEC_UNSUPPORTED; a decoder that cannot be loaded, DEC_OPEN_FAILED.
Imported ImportPicture(const std::string& dosPath, const std::string& iniPath);

// The text to show for a failed import or export in the running language
// (the half of the bilingual message); "" when nothing is to be said (a
// cancel).
std::string ResultText(std::int16_t code, bool japanese);

// The encoder manager's formats.
struct EncoderFormat {
    std::string extension; // upper case
};

// The encoder manager bound for one export.
class EncoderManager {
public:
    EncoderManager();
    ~EncoderManager();
    EncoderManager(const EncoderManager&) = delete;
    EncoderManager& operator=(const EncoderManager&) = delete;
    bool ok() const { return func_ != nullptr; }
    // The distinct extensions of the formats, in table order.
    std::vector<std::string> Extensions() const;
    // The format for a file name: by its extension, the user choosing among
    // several (a dialog owned by `owner`); -1 when cancelled or none fits.
    int FormatFor(HWND owner, const std::string& name, int previous) const;
    // Writes the DIB (8-bit grey, 24-bit, 32-bit CMYK) in format `index`
    // into a temporary file beside `dosPath`, which then replaces it; the
    // format's result, or DEC_OPEN_FAILED when the file could not be put in
    // place. A format that wrote nothing (its own dialog cancelled) leaves
    // the target and answers DEC_CANCELLED.
    std::int16_t Write(HWND owner, int index, const std::string& dosPath, HGLOBAL dib) const;

private:
    HINSTANCE library_ = 0;
    void* num_ = nullptr;
    void* ext_ = nullptr;
    void* type_ = nullptr;
    void* func_ = nullptr;
};

// The rows of a packed DIB as blue, green, red, top line first, for an
// encoder's ENCODEGET: grey levels repeated, inks through KVTCMYK. False
// for a block that is no DIB of those depths (or is shorter than it says).
class DibRows {
public:
    bool Open(HGLOBAL dib);
    void Close();
    int width() const { return width_; }
    int height() const { return height_; }
    // ENCODEGET's work: the block (x, y, w, h) into `bits`; non-zero when
    // the block is outside the picture.
    std::int16_t Get(int x, int y, int w, int h, int lineBytes, BYTE* bits) const;

private:
    HGLOBAL dib_ = 0;
    const BYTE* pixels_ = nullptr;
    const BYTE* table_ = nullptr;
    int tableEntries_ = 0;
    int width_ = 0, height_ = 0, bits_ = 0;
    std::size_t stride_ = 0;
};

} // namespace ts::kvtfltio
