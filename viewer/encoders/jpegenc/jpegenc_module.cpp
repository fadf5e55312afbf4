// jpegenc: the JPEG encoder library.
#include <algorithm>

#include "platform/kernel/module.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/encoder_file.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"
#include "viewer/encoders/jpegenc/jpegenc_entries.h"
#include "viewer/encoders/jpegenc/ratio_dialog.h"
#include "viewer/encoders/jpegenc/ratio_dialog_binding.h"

namespace {

// Library state, shared by every caller while the library stays loaded
// (the remembered quality level lives with the ratio dialog, in the dialog
// library jpegenc loads when the dialog is first wanted).
ts::jpegenc::QuantBases g_bases;

const ENCODEFORMAT kFormats[] = {
    {"JPG", "JPEG\x8C`\x8E\xAE\x01JPEG", &ENCODEJPEG},  // JPEG形式 / JPEG
};
const ENCODETABLE kTable = {1, kFormats};

// Hands over the instance before an export can ask for the ratio dialog; the non-zero return tells
// the loader that start-up succeeded.
int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::jpegenc::SetRatioDialogInstance(instance);
    return 1;
}

// The counterpart of LibMain at unload: lets go of what the ratio dialog holds.
int WEP(int)
{
    ts::jpegenc::ReleaseRatioDialog();
    return 1;
}

} // namespace

// The order of steps matters: size, then dialog, then file, so a refused size shows no dialog and
// a cancelled dialog leaves the disk untouched.
std::int16_t ENCODEJPEG(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    if (width < 1 || height < 1)
        return ts::enc::kEncodeRefused;
    const int level = ts::jpegenc::ChooseJpegLevel(hwnd);
    // Tested before the range check, so that a failed dialog is not reported as the DEC_OK of a
    // cancel.
    if (level == ts::jpegenc::kDialogFailed)
        return DEC_NO_MEMORY;
    if (level < 0 || level >= ts::jpegenc::kLevelCount)
        return DEC_OK;  // cancelled: no file
    ts::enc::EncoderFile file;
    if (const std::int16_t r = file.Create(path); r != DEC_OK)
        return r;
    // Level 3, for example, gives colour 2x1 at scale 7, where a base value of 16 becomes (7 * 16
    // + 5) / 10 = 11.
    const ts::jpegenc::QualityLevel q = ts::jpegenc::kLevels[level];
    // Encode runs first and its result passes through Close, which decides what the caller gets.
    return file.Close(ts::jpegenc::Encode(file.Sink(), get, width, height, q.mode, q.scale, g_bases));
}

// Shows no dialog and opens no file; size, mode and scale are left for Encode to check.
std::int16_t _ENCODEJPEG(ENCODESAVEPROC save, ENCODEGETPROC get, std::int16_t width, std::int16_t height,
                         std::int16_t mode, std::int16_t scale)
{
    if (save == nullptr)
        return ts::enc::kEncodeRefused;
    // The sink pairs a plain function with a context pointer, so the lambda captures nothing and
    // the host's procedure travels as the context.
    const ts::enc::ByteSink sink{[](void* context, const BYTE* bytes, std::size_t count) -> std::int16_t {
                                     auto proc = reinterpret_cast<ENCODESAVEPROC>(context);
                                     // An OutputBuffer holds at most 512 + 4096 = 4608 bytes, so
                                     // the count of one flush fits in 16 bits.
                                     return proc(static_cast<std::int16_t>(count), const_cast<BYTE*>(bytes));
                                 },
                                 reinterpret_cast<void*>(save)};
    return ts::jpegenc::Encode(sink, get, width, height, mode, scale, g_bases);
}

// The values are copied unscaled into the shared state, so they serve later calls of both encode
// entries, whoever makes them.
void SETQUANTIZATIONBASE(const BYTE FAR* luminance, const BYTE FAR* chrominance)
{
    if (luminance)
        std::copy_n(luminance, 64, g_bases.luminance.begin());
    if (chrominance)
        std::copy_n(chrominance, 64, g_bases.chrominance.begin());
}

void GETQUANTIZATIONBASE(BYTE FAR* luminance, BYTE FAR* chrominance)
{
    if (luminance)
        std::copy_n(g_bases.luminance.begin(), 64, luminance);
    if (chrominance)
        std::copy_n(g_bases.chrominance.begin(), 64, chrominance);
}

const ENCODETABLE FAR* IMAGEENCODETBL() { return &kTable; }

namespace {
// The casts to void* drop the signatures: a changed parameter list still compiles here, so the
// PROC types hosts call through must change with it.
const ts::ModuleExport kExports[] = {
    {"IMAGEENCODETBL", 1, reinterpret_cast<void*>(&IMAGEENCODETBL)},
    {"ENCODEJPEG", 2, reinterpret_cast<void*>(&ENCODEJPEG)},
    {"_ENCODEJPEG", 3, reinterpret_cast<void*>(&_ENCODEJPEG)},
    {"SETQUANTIZATIONBASE", 4, reinterpret_cast<void*>(&SETQUANTIZATIONBASE)},
    {"GETQUANTIZATIONBASE", 5, reinterpret_cast<void*>(&GETQUANTIZATIONBASE)},
    {"JPEGRATIOPROC", 6, reinterpret_cast<void*>(&JPEGRATIOPROC)},
    {"WEP", 7, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("JPEGENC", kExports, LibMain, WEP)
