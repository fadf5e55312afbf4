// Writing an image as a BMP file: the 14-byte file header, then the block
// exactly as it lies in memory. The picture goes to a temporary file in the
// same directory ("PHOTO.$$$"), which replaces the target only when every
// byte is written and committed, so a failed save never leaves a truncated
// file where the old one stood. A read-only target is never replaced.
#include <cstdio>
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

// "PHOTO.BMP" -> "PHOTO.$$$", then "PHOTO.$01" ... "PHOTO.$99" while those
// names are taken.
std::string DibTemporaryName(const std::string& targetName, int attempt)
{
    if (attempt > 99) return {};
    const std::size_t dot = targetName.rfind('.');
    std::string stem = dot == std::string::npos ? targetName : targetName.substr(0, dot);
    if (attempt == 0) return stem + ".$$$";
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".$%02d", attempt);
    return stem + suffix;
}

} // namespace

int TDib::WriteFile(char* path)
{
    if (!hDib || !path || std::strlen(path) >= kMaxPath) return 0;
    std::uint64_t size = BlockBytes();
    if (size > GlobalSize(hDib) || size + kFileHeaderSize > 0xFFFFFFFFull) return 0;
    // A read-only target, or too little room: the target is not touched.
    if (ts::kernel::CheckReplaceable(path) != 0 || !CheckFreeSpace(path)) return 0;
    std::string temp;
    HFILE f = ts::kernel::CreateTemporaryBeside(path, DibTemporaryName, temp);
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
    if (!ok) {
        ts::kernel::DiscardTemporary(temp);
        return 0;
    }
    return ts::kernel::CommitReplacement(temp, path) == 0 ? 1 : 0;
}
