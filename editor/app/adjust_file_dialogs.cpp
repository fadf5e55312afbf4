// The tone dialogs' Read and Save buttons: the common file dialogs, the whole
// file read or written at once, and the message when it fails.
#include "editor/app/adjust_file_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/app/adjust_files.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"
#include "platform/user/commdlg.h"

namespace tsedit {

namespace {

// The \x01 splits each bilingual text into its Japanese and its English half. Filter and titles go
// through Text() before use; pattern and extension are the same in both languages and are used as
// they stand.
struct FileTexts {
    const char* filter; // the file kind, bilingual
    const char* pattern;
    const char* saveTitle;
    const char* openTitle;
    const char* extension;
};

// The enumerator's value is the index, so the rows must stay in the order of ToneFile: Levels 0,
// Gradation 1, Map 2. A new kind needs its row at the matching place.
const FileTexts& TextsOf(ToneFile kind)
{
    static const FileTexts texts[3] = {
        {"ﾚﾍﾞﾙ調整ﾌｧｲﾙ (*.adj)\x01Level files (*.adj)", "*.adj", "ﾚﾍﾞﾙ調整ﾌｧｲﾙ書き込み\x01Save Level File",
            "ﾚﾍﾞﾙ調整ﾌｧｲﾙ読み込み\x01Read Level File", "adj"},
        {"濃度諧調変換ﾌｧｲﾙ (*.ad2)\x01Gradation files (*.ad2)", "*.ad2",
            "濃度諧調変換ﾌｧｲﾙ書き込み\x01Save Gradation File", "濃度諧調変換ﾌｧｲﾙ読み込み\x01Read Gradation File",
            "ad2"},
        {"ﾏｯﾌﾟﾌｧｲﾙ (*.map)\x01Map files (*.map)", "*.map", "ﾏｯﾌﾟﾌｧｲﾙ書き込み\x01Save Map File",
            "ﾏｯﾌﾟﾌｧｲﾙ読み込み\x01Read Map File", "map"},
    };
    return texts[int(kind)];
}

// The filter list: the kind, and for opening all files too.
std::string Filters(const FileTexts& t, bool open)
{
    // The common dialogs expect pairs of label and pattern, each closed by a null, so the nulls
    // are appended as characters inside the string. For saving a map file in English this gives
    // "Map files (*.map)", null, "*.map", null.
    std::string f = Text(t.filter) + '\0' + t.pattern + '\0';
    if (open)
        f += Text("すべてのﾌｧｲﾙ (*.*)\x01"
                  "All files (*.*)") +
            '\0' + "*.*" + '\0';
    // One more null marks the end of the whole list; without it the dialog would read on past the
    // last pattern.
    return f + '\0';
}

// The file the user names; false when the dialog was cancelled or failed.
bool AskFile(HWND owner, ToneFile kind, bool open, std::string& path)
{
    const FileTexts& t = TextsOf(kind);
    // The structure below takes bare pointers into these two strings, so they must stay alive and
    // unchanged until the dialog has returned.
    std::string filters = Filters(t, open);
    std::string title = Text(open ? t.openTitle : t.saveTitle);
    TEditorFrame* frame = EditorFrame();
    // The empty string makes the name field start blank. The dialog writes the chosen path here,
    // and the size passed as nMaxFile includes the terminator.
    char file[256] = {};
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // Without a frame the null leaves the starting folder to the system.
    ofn.lpstrInitialDir = frame ? frame->lpszInstallDir : nullptr;
    ofn.lpstrTitle = title.c_str();
    // Added when the user types a name without an extension: "photo" becomes "photo.map" for a map
    // file.
    ofn.lpstrDefExt = t.extension;
    // Opening insists on a file that exists, while saving asks before an existing one is replaced.
    ofn.Flags = OFN_HIDEREADONLY | (open ? OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    BOOL ok = open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
    if (!ok) {
        // Cancelled: nothing; failed: the document window's common report.
        TDibWindow::CommDlgError(unsigned(owner));
        return false;
    }
    path = file;
    return true;
}

// The text must hold exactly one %s, which the path replaces.
void Report(HWND owner, const char* bilingual, const std::string& path)
{
    std::string format = Text(bilingual);
    // Room for the whole format, the path and the terminator; the two characters of %s are
    // replaced, so the text fits. The English read message has 20 characters: with a 5-character
    // path it becomes 23, plus the terminator, in a buffer of 26.
    std::vector<char> text(format.size() + path.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), path.c_str());
    // The literal serves as the caption when there is no frame whose module could supply string 1.
    char caption[64] = "TesseraEdit";
    if (TEditorFrame* frame = EditorFrame()) LoadString(frame->GetInstance(), 1, caption, sizeof caption);
    MessageBox(owner, text.data(), caption, MB_OK | MB_ICONEXCLAMATION);
}

constexpr const char* kReadFailed = "\"%s\"の読込に失敗しました。\x01"
                                    "Could not read \"%s\".";
constexpr const char* kWriteFailed = "\"%s\"の書込に失敗しました。\x01"
                                     "Could not write \"%s\".";

// Reads `size` bytes while the hourglass shows and the mouse is held.
bool ReadWhole(HWND owner, const std::string& path, std::size_t size, std::vector<std::uint8_t>& bytes)
{
    // While the mouse is captured, Windows sends no WM_SETCURSOR, so moving it does not replace
    // the hourglass. Success and failure leave by the same path, so capture and cursor are
    // restored either way.
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    SetCapture(owner);
    bool ok = ReadParamFile(path, size, bytes);
    ReleaseCapture();
    SetCursor(old);
    return ok;
}

} // namespace

// The caller's five records need not lie together, so they come as pointers. The file is decoded
// into a local array first and copied out after both the read and the checks have succeeded.
bool LoadToneRecords(HWND owner, ToneFile kind, MAPDATA* const (&records)[5])
{
    std::string path;
    if (!AskFile(owner, kind, true, path)) return false;
    std::vector<std::uint8_t> bytes;
    MAPDATA read[5];
    // Decoding runs only on bytes that were read completely. A read error and a rejected content
    // end in the same message.
    if (!ReadWhole(owner, path, kLevelFileBytes, bytes) || !DecodeRecords(bytes.data(), bytes.size(), read)) {
        Report(owner, kReadFailed, path);
        return false;
    }
    for (int i = 0; i < 5; ++i) *records[i] = read[i];
    return true;
}

// Takes no kind, since tables exist in one format and the dialog is fixed to Map.
bool LoadToneTables(HWND owner, BYTE* const (&tables)[5])
{
    std::string path;
    if (!AskFile(owner, ToneFile::Map, true, path)) return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t read[kToneFileBytes];
    if (!ReadWhole(owner, path, kToneFileBytes, bytes) || !DecodeTables(bytes.data(), bytes.size(), read)) {
        Report(owner, kReadFailed, path);
        return false;
    }
    // Table i lies at bytes 256 * i to 256 * i + 255, so table 3 is taken from 768 to 1023.
    for (int i = 0; i < 5; ++i) std::memcpy(tables[i], read + 256 * i, 256);
    return true;
}

bool SaveToneRecords(HWND owner, ToneFile kind, MAPDATA* const (&records)[5])
{
    std::string path;
    if (!AskFile(owner, kind, false, path)) return false;
    MAPDATA all[5];
    // EncodeRecords wants one contiguous array, so the scattered records are gathered first.
    for (int i = 0; i < 5; ++i) all[i] = *records[i];
    std::vector<std::uint8_t> bytes = EncodeRecords(all);
    // False covers both a cancelled dialog and a failed write, but the message appears for the
    // latter alone.
    if (WriteParamFile(path, bytes.data(), bytes.size())) return true;
    Report(owner, kWriteFailed, path);
    return false;
}

bool SaveToneTables(HWND owner, BYTE* const (&tables)[5])
{
    std::string path;
    if (!AskFile(owner, ToneFile::Map, false, path)) return false;
    std::uint8_t bytes[kToneFileBytes];
    // Lays the tables end to end in the order in which LoadToneTables takes them apart, so the two
    // offsets must change together.
    for (int i = 0; i < 5; ++i) std::memcpy(bytes + 256 * i, tables[i], 256);
    if (WriteParamFile(path, bytes, sizeof bytes)) return true;
    Report(owner, kWriteFailed, path);
    return false;
}

} // namespace tsedit
