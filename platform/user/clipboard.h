// The clipboard, one for the whole session: every task sees the same data
// and the same owner. Data handed to SetClipboardData belongs to the
// clipboard from then on (global blocks are freed, bitmaps and palettes
// deleted when it is emptied). A null handle promises the data: the owner
// gets WM_RENDERFORMAT when a reader asks for it.
#pragma once

#include "platform/user/user.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

// TRUE unless another window has it open.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Frees every format; the one who opened it becomes the owner (the old
// owner gets WM_DESTROYCLIPBOARD first).
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);

namespace ts::user {
// For the harness and the backends, on the system thread: data put on the
// clipboard as another program would (owner 0), and read back. Text is code
// page 932 bytes without the NUL; a DIB is packed (header, colours, bits).
bool PutClipboardBytes(UINT format, const std::vector<std::uint8_t>& bytes);
bool ReadClipboardBytes(UINT format, std::vector<std::uint8_t>& bytes);
// A backend that has a host clipboard: told of every text a program puts
// there, and asked for the host's text when a program reads text the host
// changed meanwhile; told of every picture a program puts there (a DIB, or
// a bitmap read as a 24-bit DIB), as a packed DIB.
struct HostClipboard {
    void (*textChanged)(const std::string& sjis) = nullptr;
    bool (*hostText)(std::string& sjis) = nullptr;
    void (*pictureChanged)(const std::vector<std::uint8_t>& dib) = nullptr;
};
void SetHostClipboard(const HostClipboard& host);
} // namespace ts::user
