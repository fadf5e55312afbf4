// rgbenc: the raw RGB encoder library.
#include "platform/kernel/module.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/encoder_file.h"
#include "viewer/encoders/common/work_block.h"
#include "viewer/encoders/rgbenc/rgb_encoder.h"
#include "viewer/encoders/rgbenc/rgbenc_entries.h"

namespace {

using ts::rgbenc::RgbLayout;

// The buffers come first: without them there is no file at all.
std::int16_t EncodeFile(RgbLayout layout, LPCSTR path, ENCODEGETPROC get, int width, int height)
{
    // The constructor gets the size unchecked, so SizeOk() has to be asked before WorkBytes(),
    // which depends on it.
    ts::rgbenc::RgbEncoder encoder(layout, width, height);
    if (get == nullptr || !encoder.SizeOk())
        return ts::enc::kEncodeRefused;
    // The block is declared before the file and so outlives it. Attach hands over a plain pointer
    // into it, which has to stay good until Write has returned.
    ts::enc::WorkBlock work(encoder.WorkBytes());
    if (work.bytes() == nullptr)
        return DEC_NO_MEMORY;
    encoder.Attach(work.bytes());
    ts::enc::EncoderFile file;
    if (const std::int16_t r = file.Create(path); r != DEC_OK)
        return r;
    // Write's result is Close's argument, so all output is done before Close starts, and what
    // Close returns is the caller's answer.
    return file.Close(encoder.Write(file.Sink(), get));
}

// Literals are split where b or C follows \x83, because a hex escape runs on through all hex
// digits behind it: "\x83b" would be read as a single escape.
const ENCODEFORMAT kFormats[] = {
    {"RGB", "RGB\x83h\x83" "b\x83g\x8C`\x8E\xAE\x01" "RGB Dot", &RGBDOTENCODE},  // RGBドット形式
    {"PIC", "RGB\x83\x89\x83" "C\x83\x93\x8C`\x8E\xAE\x01" "RGB Line", &RGBLINEENCODE},  // RGBライン形式
    {"P", "RGB\x83v\x83\x8C\x81[\x83\x93\x8C`\x8E\xAE\x01" "RGB Plane", &RGBPLANEENCODE},  // RGBプレーン形式
};
// The 3 is the row count of kFormats, kept by hand; a row added there has to be counted here.
const ENCODETABLE kTable = {3, kFormats};

int WEP(int) { return 1; }

} // namespace

// The 16-bit sizes widen to int with their sign, so a negative width stays negative and is refused
// by SizeOk().
std::int16_t RGBDOTENCODE(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(RgbLayout::Dot, path, get, width, height);
}
std::int16_t RGBLINEENCODE(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(RgbLayout::Line, path, get, width, height);
}
std::int16_t RGBPLANEENCODE(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(RgbLayout::Plane, path, get, width, height);
}

const ENCODETABLE FAR* IMAGEENCODETBL() { return &kTable; }

namespace {
const ts::ModuleExport kExports[] = {
    {"IMAGEENCODETBL", 1, reinterpret_cast<void*>(&IMAGEENCODETBL)},
    {"RGBDOTENCODE", 2, reinterpret_cast<void*>(&RGBDOTENCODE)},
    {"RGBLINEENCODE", 3, reinterpret_cast<void*>(&RGBLINEENCODE)},
    {"RGBPLANEENCODE", 4, reinterpret_cast<void*>(&RGBPLANEENCODE)},
    {"WEP", 5, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("RGBENC", kExports, nullptr, WEP)
