// The jpegdec library: IMAGEDECODE's entry frame around the decoder core.
// The working storage is the library's own, reused by every call; a call
// made while another runs is turned away by the frame before it touches it.
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "viewer/decoders/common/decode_entry.h"
#include "viewer/decoders/jpegdec/decoder.h"

namespace {

DecoderFileMarker gMarker;
jpegdec::Decoder gDecoder;

long ReadFile(void* context, std::uint8_t* dst, long size)
{
    return _hread(*static_cast<HFILE*>(context), dst, size);
}

std::int16_t PutBand(void* context, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                     std::int16_t lineBytes, std::uint8_t* bits)
{
    return (*static_cast<DECODEPUTPROC*>(context))(x, y, width, height, lineBytes, bits);
}

std::int16_t ReadJpeg(HFILE file, std::int16_t mode, void FAR* arg)
{
    jpegdec::DecodeRequest request;
    request.read = ReadFile;
    request.readContext = &file;
    request.mode = mode;
    DECODEPUTPROC put = nullptr;
    if (WantsPixels(mode)) {
        put = reinterpret_cast<DECODEPUTPROC>(arg);
        request.put = PutBand;
        request.putContext = &put;
    } else {
        request.size = static_cast<DECODESIZE*>(arg);
    }
    return jpegdec::Decode(gDecoder, request);
}

} // namespace

extern "C" std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gMarker, path, mode, arg, ReadJpeg);
}

extern "C" int WEP(int) { return 1; }

static const ts::ModuleExport kExports[] = {
    {"IMAGEDECODE", 1, reinterpret_cast<void*>(&IMAGEDECODE)},
    {"WEP", 2, reinterpret_cast<void*>(&WEP)},
};
TS_LIBRARY("JPEGDEC", kExports, nullptr, WEP)
