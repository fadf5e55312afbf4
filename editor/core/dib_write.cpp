// Writing an image as a BMP file: the 14-byte file header, then the block
// exactly as it lies in memory. The picture goes to a temporary file in the
// same directory, which replaces the target only when every byte is written,
// so a failed save never leaves a truncated file where the old one stood.
#include <cstring>
#include <string>

#include "editor/core/TDib.h"
#include "editor/core/progress_text.h"
#include "platform/kernel/file.h"
#include "platform/kernel/memory.h"

using namespace ts::dib;

namespace {

constexpr std::uint64_t kChunk = 32768;
constexpr std::size_t kMaxPath = 260;

void PutLe32(BYTE* p, DWORD v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24); }

bool WriteAll(HFILE f, const void* data, std::uint64_t n) { return _hwrite(f, data, LONG(n)) == LONG(n); }

// "C:\PIC\PHOTO.BMP" -> "C:\PIC\PHOTO" + suffix.
std::string Sibling(const char* path, const char* suffix)
{
    char drive[8] = {}, dir[512] = {}, name[512] = {}, ext[512] = {};
    DosSplitPath(path, drive, dir, name, ext);
    return std::string(drive) + dir + name + suffix;
}

// Puts the finished temporary file in the target's place.
bool Replace(const std::string& temp, const char* target)
{
    if (DosRename(temp.c_str(), target) == 0) return true;
    std::string old = Sibling(target, ".BK$");
    DosDelete(old.c_str());
    if (DosRename(target, old.c_str()) != 0) return false;
    if (DosRename(temp.c_str(), target) != 0) {
        DosRename(old.c_str(), target);
        return false;
    }
    DosDelete(old.c_str());
    return true;
}

} // namespace

int TDib::WriteFile(char* path)
{
    if (!hDib || !path || std::strlen(path) >= kMaxPath) return 0;
    std::uint64_t size = BlockBytes();
    if (size > GlobalSize(hDib) || size + kFileHeaderSize > 0xFFFFFFFFull) return 0;
    if (!CheckFreeSpace(path)) return 0;  // the target is not touched
    std::string temp = Sibling(path, ".$$$");
    HFILE f = _lcreat(temp.c_str(), 0);
    if (f == HFILE_ERROR) return 0;
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(hDib));
    bool ok = block != nullptr;
    if (ok) {
        BYTE fileHeader[14] = {'B', 'M'};
        PutLe32(fileHeader + 2, DWORD(kFileHeaderSize + size));
        PutLe32(fileHeader + 10, DWORD(kFileHeaderSize + kInfoHeaderSize + 4ull * Header.biClrUsed));
        ok = WriteAll(f, fileHeader, sizeof fileHeader);
        OpenWaitDlg(const_cast<char*>(kTextFileWrite), DWORD(size));
        std::uint64_t done = 0;
        while (ok && size - done > kChunk) {
            ok = WriteAll(f, block + done, kChunk);
            done += kChunk;
            if (ok) SetWaitDlg(DWORD(kChunk));
        }
        if (ok) {
            ok = WriteAll(f, block + done, size - done);
            if (ok) SetWaitDlg(DWORD(size - done));
        }
        GlobalUnlock(hDib);
        CloseWaitDlg();
    }
    ok = _lclose(f) == 0 && ok;
    if (ok) ok = Replace(temp, path);
    if (!ok) DosDelete(temp.c_str());
    return ok ? 1 : 0;
}
