// pngenc: the PNG encoder library.
#include "platform/kernel/module.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/encoder_file.h"
#include "viewer/encoders/pngenc/png_encoder.h"
#include "viewer/encoders/pngenc/pngenc_entries.h"

namespace {

using ts::pngenc::PngKind;

// The three format procedures end here with their kind. Bad arguments are refused before the file
// is created, so such a call touches nothing on disk.
std::int16_t EncodeFile(PngKind kind, LPCSTR path, ENCODEGETPROC get, int width, int height)
{
    if (get == nullptr || width < 1 || height < 1) return ts::enc::kEncodeRefused;
    ts::enc::EncoderFile file;
    if (const std::int16_t r = file.Create(path); r != DEC_OK) return r;
    // Encoding runs as the argument of Close, while the file is still open, and what Close answers
    // to that result is what the host gets.
    return file.Close(ts::pngenc::EncodePng(file.Sink(), get, width, height, kind));
}

// Each text holds the Japanese name, the byte \x01 and the English name. The PNG256 literal is cut
// before the F because a hex escape takes every hex digit after it, and \x90F would be read as one
// number.
const ENCODEFORMAT kFormats[] = {
    {"PNG", "PNG\x83O\x83\x8C\x81[\x8C`\x8E\xAE\x01PNG grayscale", &PNGENCODEGREY}, // PNGグレー形式
    {"PNG",
        "PNG256\x90"
        "F\x8C`\x8E\xAE\x01PNG 8 bits palette",
        &PNGENCODE8}, // PNG256色形式
    {"PNG", "PNG\x83t\x83\x8B\x83J\x83\x89\x81[\x8C`\x8E\xAE\x01PNG 24 bits color", &PNGENCODEF}, // PNGフルカラー形式
};
// The count is written by hand and has to match the rows of kFormats.
const ENCODETABLE kTable = {3, kFormats};

int WEP(int) { return 1; }

} // namespace

std::int16_t PNGENCODEGREY(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(PngKind::Grey, path, get, width, height);
}
std::int16_t PNGENCODE8(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(PngKind::Palette, path, get, width, height);
}
std::int16_t PNGENCODEF(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(PngKind::Rgb, path, get, width, height);
}

const ENCODETABLE FAR* IMAGEENCODETBL() { return &kTable; }

namespace {
// The casts drop the signatures, so a change to an entry's parameters goes unnoticed here.
const ts::ModuleExport kExports[] = {
    {"IMAGEENCODETBL", 1, reinterpret_cast<void*>(&IMAGEENCODETBL)},
    {"PNGENCODEGREY", 2, reinterpret_cast<void*>(&PNGENCODEGREY)},
    {"PNGENCODE8", 3, reinterpret_cast<void*>(&PNGENCODE8)},
    {"PNGENCODEF", 4, reinterpret_cast<void*>(&PNGENCODEF)},
    {"WEP", 5, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("PNGENC", kExports, nullptr, WEP)
