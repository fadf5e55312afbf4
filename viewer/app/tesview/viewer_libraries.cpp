/*
 * Loads the decoder, image store and display library, keeps their entry points in the shared
 * Libraries and lets them go again. BindLibraries runs during WM_CREATE and takes the decoder
 * first when there is a file, because it supplies the picture's size. A failure leaves earlier
 * libraries loaded; ReleaseLibraries frees them, going by which handles are nonzero.
 */
#include "viewer/app/tesview/viewer_libraries.h"

#include <cstdio>

#include "viewer/app/tesview/command_line.h"
#include "viewer/app/tesview/viewer_state.h"

namespace tesview {
namespace {

// A missing entry leaves the pointer null, after BindEntry has shown its message.
template <typename T>
bool Bind(HINSTANCE library, const char* name, T& out)
{
    out = reinterpret_cast<T>(BindEntry(library, name));
    return out != nullptr;
}

// The first word of the [dec] value for the file's extension.
bool DecoderName(const std::string& path, std::string& out)
{
    std::string ini = V().programDir + "TESVIEW.INI";
    std::string ext = FileExtension(path);
    char value[128] = {};
    // A missing section or key gives an empty value, which fails the test below.
    GetPrivateProfileString("dec", ext.c_str(), "", value, sizeof value, ini.c_str());
    std::string v = value;
    std::size_t start = v.find_first_not_of(" \t");
    if (ext.empty() || start == std::string::npos) return false;
    std::size_t end = v.find_first_of(" \t,", start);
    // A value of " abc.dll, 2" yields "abc.dll"; with no separator the rest of the value is taken.
    out = v.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

bool BindDecoder(HWND hwnd)
{
    Viewer& v = V();
    std::string decoder;
    if (!DecoderName(v.filePath, decoder)) {
        ShowMessage("ファイル形式が不明です\x01Unknown format");
        return false;
    }
    v.lib.decoder = LoadProgramLibrary(decoder.c_str());
    // LoadLibrary returns an error code below 32 on failure. It is zeroed so that ReleaseLibraries
    // doesn't pass it to FreeLibrary.
    if (v.lib.decoder < 32) {
        v.lib.decoder = 0;
        ShowResult(DEC_OPEN_FAILED);
        return false;
    }
    if (!Bind(v.lib.decoder, "ImageDecode", v.lib.decode)) return false;
    DECODESIZE size{};
    std::int16_t r = v.lib.decode(hwnd, v.filePath.c_str(), DECODE_INFO, &size);
    // A size without area counts as unsupported, even when the decoder reports success.
    if (r == DEC_OK && (size.width <= 0 || size.height <= 0)) r = DEC_UNSUPPORTED;
    // A cancelled decode also ends here, but ShowResult stays silent for it.
    if (r != DEC_OK) {
        ShowResult(r);
        return false;
    }
    v.imageWidth = size.width;
    v.imageHeight = size.height;
    return true;
}

bool BindStore()
{
    Libraries& l = V().lib;
    l.img = LoadProgramLibrary("img.dll");
    if (l.img < 32) {
        l.img = 0;
        return false;
    }
    // The chain stops at the first missing entry, so one message appears at most and later
    // pointers stay null.
    return Bind(l.img, "ImageInit", l.imageInit) && Bind(l.img, "ImageQuit", l.imageQuit) &&
           Bind(l.img, "ImageLock", l.imageLock) && Bind(l.img, "ImageUnlock", l.imageUnlock) &&
           Bind(l.img, "ImagePut", l.imagePut) && Bind(l.img, "ImageGet", l.imageGet) &&
           Bind(l.img, "ImageResize", l.imageResize);
}

bool BindDisplay()
{
    Libraries& l = V().lib;
    l.pic = LoadProgramLibrary("pic.dll");
    if (l.pic < 32) {
        l.pic = 0;
        return false;
    }
    return Bind(l.pic, "PicEntry", l.picEntry) && Bind(l.pic, "PicInitPal", l.picInitPal) &&
           Bind(l.pic, "PicUnlock", l.picUnlock) && Bind(l.pic, "PicLock", l.picLock) &&
           Bind(l.pic, "PicQuit", l.picQuit) && Bind(l.pic, "PicInit", l.picInit) &&
           Bind(l.pic, "PicRedraw", l.picRedraw) && Bind(l.pic, "PicRedrawBox", l.picRedrawBox) &&
           Bind(l.pic, "PicPut", l.picPut) && Bind(l.pic, "PicPalette", l.picPalette);
}

} // namespace

HINSTANCE LoadProgramLibrary(const char* name)
{
    // The full path matters because TakeFile moves the current directory to the picture's.
    std::string path = V().programDir + name;
    return LoadLibrary(path.c_str());
}

FARPROC BindEntry(HINSTANCE library, const char* name)
{
    FARPROC p = GetProcAddress(library, name);
    if (!p) {
        char text[160];
        std::snprintf(text, sizeof text, "%.100s not found.", name);
        MessageBox(GetFocus(), text, "Error", MB_OK | MB_ICONINFORMATION);
    }
    return p;
}

bool BindLibraries(HWND hwnd)
{
    Viewer& v = V();
    // A viewer opened on a region has no file and needs no decoder; its size came from the command
    // line.
    if (!v.filePath.empty() && !BindDecoder(hwnd)) return false;
    if (!BindStore() || !BindDisplay()) return false;
    if (v.lib.picEntry(hwnd) != 0) return false;
    v.palette = v.lib.picInitPal();
    return true;
}

// Pictures go before the libraries whose code frees them. Handles and pointers are reset on the
// way, so a second call finds nothing to free.
void ReleaseLibraries()
{
    Viewer& v = V();
    Libraries& l = v.lib;
    if (v.palette) DeleteObject(v.palette);
    v.palette = 0;
    if (l.pic) {
        // picQuit can be null when binding stopped early.
        if (l.picQuit && v.bitmap >= 0) l.picQuit(v.bitmap);
        FreeLibrary(l.pic);
    }
    v.bitmap = -1;
    if (l.img) {
        if (l.imageQuit) {
            l.imageQuit(v.displayImage);
            l.imageQuit(v.keptImage);
        }
        FreeLibrary(l.img);
    }
    v.displayImage = v.keptImage = -1;
    if (l.decoder) FreeLibrary(l.decoder);
    l = Libraries{};
}

} // namespace tesview
