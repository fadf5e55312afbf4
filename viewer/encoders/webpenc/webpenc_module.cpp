// webpenc: the WebP encoder library.
#include "platform/kernel/module.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/encoder_file.h"
#include "viewer/encoders/webpenc/quality_dialog.h"
#include "viewer/encoders/webpenc/quality_dialog_binding.h"
#include "viewer/encoders/webpenc/webp_encoder.h"
#include "viewer/encoders/webpenc/webpenc_entries.h"

namespace {

constexpr int kLossless = -1;

// Repeats the size limits of EncodeWebp so that a picture it would refuse never gets as far as
// creating a file. Here -1 is also a legal quality.
std::int16_t EncodeFile(LPCSTR path, ENCODEGETPROC get, int width, int height, int quality)
{
    if (get == nullptr || width < 1 || height < 1 || width > ts::webpenc::kMaxSide || height > ts::webpenc::kMaxSide ||
        quality < kLossless || quality > 100)
        return ts::enc::kEncodeRefused;
    ts::enc::EncoderFile file;
    if (const std::int16_t r = file.Create(path); r != DEC_OK) return r;
    // EncodeWebp refuses a negative quality even when lossless, so kLossless becomes quality 0
    // plus the flag.
    return file.Close(ts::webpenc::EncodeWebp(
        file.Sink(), get, width, height, quality == kLossless ? 0 : quality, quality == kLossless));
}

// Each text holds the Japanese name, the byte \x01 and the English name.
const ENCODEFORMAT kFormats[] = {
    {"WEBP", "WebP\x8C`\x8E\xAE\x01WebP", &WEBPENCODE}, // WebP形式
    {"WEBP", "WebP\x89\xC2\x8Bt\x8C`\x8E\xAE\x01WebP lossless", &WEBPENCODELOSSLESS}, // WebP可逆形式
};
// The count must follow the rows of kFormats by hand.
const ENCODETABLE kTable = {2, kFormats};

// Keeps the instance for the dialog, whose resources are looked up in this module and not in the
// dialog library.
int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    ts::webpenc::SetQualityDialogInstance(instance);
    return 1;
}

int WEP(int)
{
    ts::webpenc::ReleaseQualityDialog();
    return 1;
}

} // namespace

std::int16_t WEBPENCODE(HWND hwnd, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    // Tested ahead of the dialog, so that nobody is asked for the quality of a picture without
    // pixels.
    if (width < 1 || height < 1) return ts::enc::kEncodeRefused;
    const int quality = ts::webpenc::ChooseWebpQuality(hwnd);
    // Must come before the test for negative values: kDialogFailed is -2 and would otherwise pass
    // for a cancel and report success.
    if (quality == ts::webpenc::kDialogFailed) return DEC_NO_MEMORY;
    // kDialogCancelled has the same value as kLossless, -1. Without this return a cancel would
    // write a lossless file.
    if (quality < 0) return DEC_OK; // cancelled: no file
    return EncodeFile(path, get, width, height, quality);
}

std::int16_t WEBPENCODELOSSLESS(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(path, get, width, height, kLossless);
}

// Shows no dialog; EncodeFile checks the range, so -1 is lossless and -2 or 101 is refused.
std::int16_t _ENCODEWEBP(LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height, std::int16_t quality)
{
    return EncodeFile(path, get, width, height, quality);
}

const ENCODETABLE FAR* IMAGEENCODETBL() { return &kTable; }

namespace {
// The dialog procedure is exported here too, as the forwarder that passes messages on to the
// dialog library.
const ts::ModuleExport kExports[] = {
    {"IMAGEENCODETBL", 1, reinterpret_cast<void*>(&IMAGEENCODETBL)},
    {"WEBPENCODE", 2, reinterpret_cast<void*>(&WEBPENCODE)},
    {"WEBPENCODELOSSLESS", 3, reinterpret_cast<void*>(&WEBPENCODELOSSLESS)},
    {"_ENCODEWEBP", 4, reinterpret_cast<void*>(&_ENCODEWEBP)},
    {"WEBPQUALITYPROC", 5, reinterpret_cast<void*>(&WEBPQUALITYPROC)},
    {"WEP", 6, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("WEBPENC", kExports, LibMain, WEP)
