/*
 * Loads the decoder for the picture's file, img.dll and pic.dll, and looks up their entries into
 * v.lib. BindLibraries takes them in that order and stops at the first failure, leaving what was
 * already loaded in v.lib. A library that fails to load has its handle set to 0 and a missing
 * entry leaves a null pointer, so ReleaseLibraries can tell from the fields what there is to undo.
 */
#include "viewer/app/tesview/viewer_libraries.h"

#include <cstdio>

#include "viewer/app/tesview/command_line.h"
#include "viewer/app/tesview/upright_blocks.h"
#include "viewer/app/tesview/viewer_state.h"

namespace tesview {
namespace {

// T comes from the field passed in, so the untyped address takes on that field's signature
// unchecked; the field's type and the library's function must agree.
template <typename T>
bool Bind(HINSTANCE library, const char* name, T& out)
{
    out = reinterpret_cast<T>(BindEntry(library, name));
    return out != nullptr;
}

std::string ViewerIni(const std::string& programDir) { return programDir + "TESVIEW.INI"; }

// The first word of the [dec] value for the file's extension.
bool DecoderName(const std::string& programDir, const std::string& path, std::string& out)
{
    std::string ini = ViewerIni(programDir);
    std::string ext = FileExtension(path);
    char value[128] = {};
    GetPrivateProfileString("dec", ext.c_str(), "", value, sizeof value, ini.c_str());
    std::string v = value;
    // For the value " jpg.dll,1" start is 1 and end is 8, which gives "jpg.dll". A missing key
    // yields the empty default, so start is npos and the format counts as unknown.
    std::size_t start = v.find_first_not_of(" \t");
    if (ext.empty() || start == std::string::npos) return false;
    std::size_t end = v.find_first_of(" \t,", start);
    out = v.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

std::size_t ReadFileAt(void* context, std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    HFILE file = *static_cast<HFILE*>(context);
    // The seek takes a signed 32-bit offset, so a larger one is refused rather than wrapped to a
    // negative position.
    if (offset > 0x7FFFFFFF || _llseek(file, static_cast<LONG>(offset), 0) != static_cast<LONG>(offset)) return 0;
    LONG n = _hread(file, out, static_cast<LONG>(count));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The Exif orientation of the file, unless [view] orientation=0 turns
// upright display off.
int FileOrientation(const std::string& programDir, const std::string& path)
{
    if (GetPrivateProfileInt("view", "orientation", 1, ViewerIni(programDir).c_str()) == 0) return kOrientationAsStored;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) return kOrientationAsStored;
    int orientation = JpegOrientation(ReadFileAt, &file);
    _lclose(file);
    return orientation;
}

bool BindDecoder(HWND hwnd, Viewer& v)
{
    PictureState& picture = v.picture;
    std::string decoder;
    if (!DecoderName(v.programDir, picture.filePath, decoder)) {
        ShowMessage(v.language, "ファイル形式が不明です\x01Unknown format");
        return false;
    }
    v.lib.decoder = LoadProgramLibrary(v.programDir, decoder.c_str());
    // A value below 32 is an error code, not a module; it is zeroed so that ReleaseLibraries does
    // not pass it to FreeLibrary.
    if (v.lib.decoder < 32) {
        v.lib.decoder = 0;
        ShowResult(v.language, DEC_OPEN_FAILED);
        return false;
    }
    if (!Bind(v.lib.decoder, "ImageDecode", v.lib.decode)) return false;
    DECODESIZE size{};
    std::int16_t r = v.lib.decode(hwnd, picture.filePath.c_str(), DECODE_INFO, &size);
    // Success with an empty size is turned into a failure, so past this point both sides are at
    // least 1.
    if (r == DEC_OK && (size.width <= 0 || size.height <= 0)) r = DEC_UNSUPPORTED;
    // A cancelled call also ends the binding here, though ShowResult shows nothing for it.
    if (r != DEC_OK) {
        ShowResult(v.language, r);
        return false;
    }
    picture.orientation = FileOrientation(v.programDir, picture.filePath);
    bool swapped = SwapsSides(picture.orientation);
    // A quarter turn exchanges the sides: a file of 640 x 480 becomes a picture of 480 x 640.
    picture.width = swapped ? size.height : size.width;
    picture.height = swapped ? size.width : size.height;
    return true;
}

bool BindStore(const std::string& programDir, Libraries& l)
{
    l.img = LoadProgramLibrary(programDir, "img.dll");
    if (l.img < 32) {
        l.img = 0;
        return false;
    }
    // The chain stops at the first missing entry, so at most one message box appears and the later
    // pointers stay null.
    return Bind(l.img, "ImageInit", l.imageInit) && Bind(l.img, "ImageQuit", l.imageQuit) &&
           Bind(l.img, "ImageLock", l.imageLock) && Bind(l.img, "ImageUnlock", l.imageUnlock) &&
           Bind(l.img, "ImagePut", l.imagePut) && Bind(l.img, "ImageGet", l.imageGet) &&
           Bind(l.img, "ImageResize", l.imageResize);
}

bool BindDisplay(const std::string& programDir, Libraries& l)
{
    l.pic = LoadProgramLibrary(programDir, "pic.dll");
    if (l.pic < 32) {
        l.pic = 0;
        return false;
    }
    Bind(l.pic, "PicInitOn", l.picInitOn); // optional: a bitmap of its own without it
    return Bind(l.pic, "PicEntry", l.picEntry) && Bind(l.pic, "PicInitPal", l.picInitPal) &&
           Bind(l.pic, "PicUnlock", l.picUnlock) && Bind(l.pic, "PicLock", l.picLock) &&
           Bind(l.pic, "PicQuit", l.picQuit) && Bind(l.pic, "PicInit", l.picInit) &&
           Bind(l.pic, "PicRedraw", l.picRedraw) && Bind(l.pic, "PicRedrawBox", l.picRedrawBox) &&
           Bind(l.pic, "PicPut", l.picPut) && Bind(l.pic, "PicPalette", l.picPalette);
}

} // namespace

HINSTANCE LoadProgramLibrary(const std::string& programDir, const char* name)
{
    // Joined without a separator, so programDir must end in a backslash.
    std::string path = programDir + name;
    return LoadLibrary(path.c_str());
}

FARPROC BindEntry(HINSTANCE library, const char* name)
{
    FARPROC p = GetProcAddress(library, name);
    if (!p) {
        char text[160];
        // The name is cut at 100 characters; with the 11 of the fixed text and the terminator that
        // makes at most 112 of the 160 bytes.
        std::snprintf(text, sizeof text, "%.100s not found.", name);
        MessageBox(GetFocus(), text, "Error", MB_OK | MB_ICONINFORMATION);
    }
    return p;
}

bool BindLibraries(HWND hwnd, Viewer& v)
{
    // Without a file path the decoder is skipped, and the picture's size is not set here.
    if (!v.picture.filePath.empty() && !BindDecoder(hwnd, v)) return false;
    if (!BindStore(v.programDir, v.lib) || !BindDisplay(v.programDir, v.lib)) return false;
    if (v.lib.picEntry(hwnd) != 0) return false;
    // The palette belongs to v.display from here until ReleaseLibraries deletes it.
    v.display.palette = v.lib.picInitPal();
    return true;
}

void ReleaseLibraries(Viewer& v)
{
    Libraries& l = v.lib;
    DisplayState& display = v.display;
    if (display.palette) DeleteObject(display.palette);
    display.palette = 0;
    if (l.pic) {
        // The bitmap is given up through the library that made it, so this must come before
        // FreeLibrary. picQuit is null when binding stopped before reaching it.
        if (l.picQuit && display.bitmap >= 0) l.picQuit(display.bitmap);
        FreeLibrary(l.pic);
    }
    display.bitmap = -1;
    if (l.img) {
        if (l.imageQuit) {
            l.imageQuit(display.image);
            l.imageQuit(v.picture.keptImage);
        }
        FreeLibrary(l.img);
    }
    display.image = v.picture.keptImage = -1;
    if (l.decoder) FreeLibrary(l.decoder);
    // Clears handles and entries together, so no pointer into a freed library remains and a second
    // call finds nothing to free.
    l = Libraries{};
}

} // namespace tesview
