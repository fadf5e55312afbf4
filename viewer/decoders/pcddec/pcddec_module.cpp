// pcddec: the Photo CD decoder library. It reads image pacs through the
// Photo CD access library "pcdlib.dll", which it loads from its own
// directory when it is loaded itself; without that library (or one of its
// entries) pcddec refuses to load.
#include <cstring>
#include <string>

#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "viewer/decoders/pcddec/pcd_reader.h"

namespace {

HINSTANCE gSelf = 0;
HINSTANCE gAccessLibrary = 0;
PcdEntries gEntries;
bool gBusy = false;

// The directory of this library's file, as a DOS path ending in "\".
std::string OwnDirectory()
{
    char name[260];
    const int length = GetModuleFileName(gSelf, name, sizeof name);
    const std::string path(name, static_cast<std::size_t>(length > 0 ? length : 0));
    // Walk by characters: a trail byte may be 0x5C ("\").
    std::size_t end = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (ts::text::IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size())
            ++i;
        else if (path[i] == '\\' || path[i] == ':')
            end = i + 1;
    }
    return path.substr(0, end);
}

template <typename Proc>
void Bind(Proc& entry, const char* name)
{
    entry = ts::ProcAs<Proc>(GetProcAddress(gAccessLibrary, name));
}

int FAR LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    gSelf = instance;
    gAccessLibrary = LoadLibrary((OwnDirectory() + "PCDLIB.DLL").c_str());
    if (gAccessLibrary < 32) {
        gAccessLibrary = 0;
        return 0;
    }
    Bind(gEntries.open, "PCDopen");
    Bind(gEntries.setResolution, "PCDsetResolution");
    Bind(gEntries.getSize, "PCDgetSize");
    Bind(gEntries.setFormat, "PCDsetFormat");
    Bind(gEntries.loadImage, "PCDloadImage");
    Bind(gEntries.close, "PCDclose");
    Bind(gEntries.freePalette, "PCDfreePalette");
    if (!gEntries.complete()) {
        FreeLibrary(gAccessLibrary);
        gAccessLibrary = 0;
        gEntries = PcdEntries{};
        return 0;
    }
    return 1;
}

// The full picture's resolution from [photocd] size of tesview.ini, beside
// this library.
std::int16_t ConfiguredResolution()
{
    char value[20];
    GetPrivateProfileString("photocd", "size", "", value, sizeof value, (OwnDirectory() + "TESVIEW.INI").c_str());
    return ResolutionFromSetting(value);
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    if (mode > DECODE_THUMB_PIXELS || arg == nullptr) return DEC_BAD_MODE;
    if (gBusy) return DEC_BUSY;
    if (path == nullptr) return DEC_OPEN_FAILED;
    if (!gEntries.complete()) return DEC_UNSUPPORTED;  // after WEP
    gBusy = true;
    const std::int16_t resolution = (mode & DECODE_THUMB_INFO) != 0 ? PCD_BASE16 : ConfiguredResolution();
    const std::int16_t result = ReadPhotoCd(gEntries, path, resolution, mode, arg);
    gBusy = false;
    return result;
}

int FAR WEP(int)
{
    if (gAccessLibrary != 0) {
        gEntries = PcdEntries{};
        FreeLibrary(gAccessLibrary);
        gAccessLibrary = 0;
    }
    return 1;
}

namespace {
const ts::ModuleExport kExports[] = {
    {"IMAGEDECODE", 1, reinterpret_cast<void*>(&IMAGEDECODE)},
    {"WEP", 2, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("PCDDEC", kExports, LibMain, WEP)
