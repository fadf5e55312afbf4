/*
 * Loads the image store, the decoder and the encoder, reads the settings, and supplies the
 * callbacks that run while a file is worked on. The callbacks receive no context argument, so they
 * take the picture, the output file and the stop flag from the task's Embedder, which must be
 * filled in before the decoder or encoder is called. They return 0 to go on and an error code to
 * give up.
 */
#include "viewer/tools/iconembed/embed_libraries.h"

#include <cstdio>

namespace iconembed {
namespace {

template <typename T>
bool Bind(HINSTANCE library, const char* name, T& out)
{
    out = reinterpret_cast<T>(GetProcAddress(library, name));
    if (out) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%.100s not found.", name);
    ShowError(text);
    return false;
}

HINSTANCE Load(const char* name, const char* missing)
{
    std::string path = TaskEmbedder().programDir + name;
    HINSTANCE h = LoadLibrary(path.c_str());
    // Win16 reports a failed load as a value below 32. It becomes 0 here, so that callers and
    // ReleaseLibraries need only test for zero.
    if (h >= 32) return h;
    ShowError(missing);
    return 0;
}

} // namespace

void ShowError(const char* sjis) { MessageBox(TaskEmbedder().dialog, sjis, "Error", MB_OK | MB_ICONINFORMATION); }

bool BindLibraries()
{
    Libraries& l = TaskEmbedder().lib;
    l.img = Load("img.dll", "IMG.DLL not found.");
    // Whatever was loaded before a failure stays recorded in l, and ReleaseLibraries frees it.
    if (!l.img) return false;
    if (!Bind(l.img, "ImageInit", l.imageInit) || !Bind(l.img, "ImageQuit", l.imageQuit) ||
        !Bind(l.img, "ImageLock", l.imageLock) || !Bind(l.img, "ImageUnlock", l.imageUnlock) ||
        !Bind(l.img, "ImagePut", l.imagePut) || !Bind(l.img, "ImageGet", l.imageGet) ||
        !Bind(l.img, "ImageResize", l.imageResize))
        return false;
    l.decoder = Load("jpegdec.dll", "JPEG Decoder not found.");
    if (!l.decoder || !Bind(l.decoder, "ImageDecode", l.decode)) return false;
    l.encoder = Load("jpegenc.dll", "JPEG Encoder not found.");
    return l.encoder && Bind(l.encoder, "_EncodeJpeg", l.encode);
}

void ReleaseLibraries()
{
    Libraries& l = TaskEmbedder().lib;
    if (l.encoder) FreeLibrary(l.encoder);
    if (l.decoder) FreeLibrary(l.decoder);
    if (l.img) FreeLibrary(l.img);
    // Also clears the entry pointers, which would otherwise lead into freed libraries.
    l = Libraries{};
}

void ReadSettings()
{
    std::string ini = TaskEmbedder().programDir + "TESVIEW.INI";
    char size[64] = {}, mode[16] = {}, quant[16] = {};
    // A missing file or key leaves the text empty, and ParseSettings then keeps its default.
    GetPrivateProfileString("jpeg", "size", "", size, sizeof size, ini.c_str());
    GetPrivateProfileString("jpeg", "mode", "", mode, sizeof mode, ini.c_str());
    GetPrivateProfileString("jpeg", "quant", "", quant, sizeof quant, ini.c_str());
    TaskEmbedder().settings = ParseSettings(size, mode, quant);
}

std::int16_t DECODEPUT(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits)
{
    Embedder& e = TaskEmbedder();
    e.lib.imagePut(e.target, x, y, w, h, lineBytes, bits);
    // Messages are pumped after each block, so Cancel takes effect in the middle of a picture.
    return PumpMessages() ? 0 : DEC_CANCELLED;
}

std::int16_t ENCODEGET(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes,
                       BYTE FAR* bits)
{
    Embedder& e = TaskEmbedder();
    if (e.stop) return DEC_CANCELLED;
    e.lib.imageGet(e.thumbnail, x, y, w, h, lineBytes, bits);
    return 0;
}

std::int16_t ENCODESAVE(std::int16_t count, BYTE FAR* bytes)
{
    Embedder& e = TaskEmbedder();
    if (e.stop) return DEC_CANCELLED;
    if (count < 0) return DEC_DISK_FULL;
    // Counted before the limit is tested, so that Embed sees the excess: 19500 bytes plus a block
    // of 1024 make 20524, the block is not written, and Embed drops the copy.
    e.thumbBytes += count;
    // Past the limit the thumbnail is dropped anyway: nothing more is written.
    if (e.thumbBytes > kLargestThumbnail) return 0;
    if (count > 0 && _lwrite(e.temp, bytes, static_cast<UINT>(count)) != static_cast<UINT>(count)) {
        e.stop = true;
        e.diskFull = true;
        return DEC_DISK_FULL;
    }
    return 0;
}

} // namespace iconembed
