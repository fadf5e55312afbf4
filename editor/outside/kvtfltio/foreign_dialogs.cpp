// Import and export as the user meets them: the common open dialog over the
// decoders' file types, the save dialog over the encoders' types, and the
// decoder's or encoder's own message when a file cannot be read or written.
#include <cstring>

#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/user/commdlg.h"
#include "platform/user/cursor.h"
#include "viewer/decoders/decode_contract.h"

namespace ts::kvtfltio {

HINSTANCE& ModuleInstance()
{
    static HINSTANCE instance = 0;
    return instance;
}

namespace {

bool Japanese() { return GetSystemMetrics(SM_DBCSENABLED) != 0; }

// tesview.ini beside this library, in the program directory.
std::string ViewerIni()
{
    char path[260] = {};
    GetModuleFileName(ModuleInstance(), path, sizeof path);
    std::string p = path;
    const std::size_t slash = p.find_last_of("\\:");
    return (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + "TESVIEW.INI";
}

void Tell(HWND owner, const std::string& text, const char* caption)
{
    if (!text.empty()) MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// インポート / Import, エクスポート / Export
const char* ImportTitle() { return Japanese() ? "\x83\x43\x83\x93\x83\x7c\x81\x5b\x83\x67" : "Import"; }
const char* ExportTitle() { return Japanese() ? "\x83\x47\x83\x4e\x83\x58\x83\x7c\x81\x5b\x83\x67" : "Export"; }

std::string SaveFilter(const std::vector<std::string>& extensions)
{
    std::string filter;
    for (const std::string& e : extensions) {
        filter += e + (Japanese() ? " \x83\x74\x83\x40\x83\x43\x83\x8b (*." : " files (*.") + e + ")"; // ファイル
        filter += '\0';
        filter += "*." + e;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

bool HasExtension(const std::string& name)
{
    const std::size_t nameStart = name.find_last_of("\\:");
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart) && dot + 1 < name.size();
}

// A target that is read-only, a folder or a device is never replaced: says
// so and returns true.
bool RefuseUnreplaceable(HWND owner, const std::string& name)
{
    if (ts::kernel::CheckReplaceable(name) != DOSERR_ACCESS_DENIED) return false;
    BYTE attributes = 0;
    const bool folder = DosGetAttributes(name.c_str(), &attributes) == 0 && (attributes & FA_DIREC);
    // フォルダです / 読み取り専用のため変更できません
    const std::string text = name +
        (Japanese() ? (folder ? " \x82\xcd\x83\x74\x83\x48\x83\x8b\x83\x5f\x82\xc5\x82\xb7"
                              : " \x82\xcd\x93\xc7\x82\xdd\x8e\xe6\x82\xe8\x90\xea\x97\x70\x82\xcc\x82\xbd\x82\xdf"
                                "\x95\xcf\x8d\x58\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1")
                    : (folder ? " is a folder." : " is read-only: access denied."));
    Tell(owner, text, ExportTitle());
    return true;
}

// The format last chosen, offered first next time.
int gPreviousFormat = 0;

} // namespace

} // namespace ts::kvtfltio

int KvtImport(HWND owner, void FAR* block)
{
    using namespace ts::kvtfltio;
    auto* b = static_cast<ForeignBlock*>(block);
    if (!b) return 0;
    b->hDib = 0;
    const std::string ini = ViewerIni();
    const std::string filter = OpenFilter(DecoderFormats(ini), Japanese());
    char file[260] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = ImportTitle();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&ofn)) return 0;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    const Imported picture = ImportPicture(file, ini);
    SetCursor(old);
    if (!picture.dib) {
        Tell(owner, ResultText(picture.code, Japanese()), ImportTitle());
        return 0;
    }
    std::strncpy(b->path, file, sizeof b->path - 1);
    b->path[sizeof b->path - 1] = 0;
    b->hDib = WORD(picture.dib);
    return 1;
}

int KvtExport(HWND owner, void FAR* block)
{
    using namespace ts::kvtfltio;
    auto* b = static_cast<ForeignBlock*>(block);
    if (!b || !b->hDib) return 0;
    EncoderManager encoders;
    const std::vector<std::string> extensions = encoders.Extensions();
    if (extensions.empty()) {
        // 作成できる形式がありません / No file type was specified.
        Tell(owner,
            Japanese() ? "\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xe9\x8c\x60\x8e\xae\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82"
                         "\xb9\x82\xf1"
                       : "No file type was specified.",
            ExportTitle());
        return 0;
    }
    const std::string filter = SaveFilter(extensions);
    char file[260] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file - 8; // room for the extension added below
    ofn.lpstrTitle = ExportTitle();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileName(&ofn)) return 0;
    std::string name = file;
    // A name without an extension takes the one of the type shown.
    if (!HasExtension(name)) {
        const std::size_t type =
            ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= extensions.size() ? ofn.nFilterIndex - 1 : 0;
        if (!name.empty() && name.back() != '.') name += '.';
        name += extensions[type];
    }
    if (RefuseUnreplaceable(owner, name)) return 0;
    const int format = encoders.FormatFor(owner, name, gPreviousFormat);
    if (format < 0) return 0;
    gPreviousFormat = format;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    const std::int16_t r = encoders.Write(owner, format, name, HGLOBAL(b->hDib));
    SetCursor(old);
    if (r != DEC_OK) Tell(owner, ResultText(r, Japanese()), ExportTitle());
    return r == DEC_OK ? 1 : 0;
}
