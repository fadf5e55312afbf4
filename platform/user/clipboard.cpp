// The session's clipboard.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/user/clipboard.h"
#include "platform/user/window_state.h"

namespace ts::user {

namespace {

// One instance of this state serves all tasks: a task opens the clipboard, empties it to make its
// window the owner, sets handles by format and closes it, and closing passes the owner's text and
// pictures on to the host. The map owns its handles, and a null handle is a promise that the owner
// fills when a reader asks. Harness calls skip the open step and leave no owner, which also keeps
// their data from being echoed to the host.
struct ClipboardState {
    HWND openedBy = 0;
    bool open = false;
    HTASK openTask = 0;
    HWND owner = 0;
    bool changed = false; // data set since the clipboard was opened
    std::map<UINT, HANDLE> data;  // in the order of the format numbers
    HostClipboard host;
};

ClipboardState& C()
{
    static ClipboardState c;
    return c;
}

// A null handle is a promise and has nothing to free. Bitmaps and palettes are GDI objects; the
// rest are treated as global blocks.
void FreeData(UINT format, HANDLE h)
{
    if (!h) return;
    if (format == CF_BITMAP || format == CF_PALETTE) DeleteObject(h);
    else GlobalFree(h);
}

void FreeAll()
{
    for (auto& [format, h] : C().data) FreeData(format, h);
    C().data.clear();
}

HGLOBAL BlockOf(const std::vector<std::uint8_t>& bytes, bool text)
{
    // Text gets one extra byte, which GMEM_ZEROINIT leaves as the NUL: "AB" takes 3 bytes. Empty
    // text therefore still yields a block, while empty data of another format yields 0.
    DWORD size = static_cast<DWORD>(bytes.size() + (text ? 1 : 0));
    if (size == 0) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
    if (!h) return 0;
    if (void* p = GlobalLock(h)) {
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    return h;
}

// Ownership of the open clipboard is checked by task, so any window of the opening task passes.
bool CallerOpened() { return C().open && (C().openTask == GetCurrentTask()); }

// A bitmap on the clipboard as a packed 24-bit DIB, read through the screen
// (with the clipboard's palette for indexed bitmaps).
bool BitmapAsDib(HBITMAP bmp, std::vector<std::uint8_t>& dib)
{
    BITMAP b{};
    if (!GetObject(bmp, sizeof b, &b) || b.bmWidth <= 0 || b.bmHeight <= 0) return false;
    // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and gets 16, a width of 4 needs
    // exactly 12.
    const std::size_t stride = (static_cast<std::size_t>(b.bmWidth) * 3 + 3) / 4 * 4;
    dib.assign(40 + stride * static_cast<std::size_t>(b.bmHeight), 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = b.bmWidth;
    h.biHeight = b.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(b.bmHeight));
    std::memcpy(dib.data(), &h, sizeof h);
    HDC screen = GetDC(0);
    auto pal = C().data.find(CF_PALETTE);
    HPALETTE old = pal != C().data.end() && pal->second ? SelectPalette(screen, HPALETTE(pal->second), FALSE) : 0;
    int rows = GetDIBits(
        screen, bmp, 0, UINT(b.bmHeight), dib.data() + 40, reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
    // The old palette goes back before the DC is released, so the clipboard's palette does not
    // stay selected there.
    if (old) SelectPalette(screen, old, FALSE);
    ReleaseDC(0, screen);
    return rows > 0;
}

// A picture a program put there goes to the host's clipboard too.
void OfferPictureToHost()
{
    ClipboardState& c = C();
    if (!c.host.pictureChanged || !c.owner || !c.changed) return;
    std::vector<std::uint8_t> dib;
    auto bmp = c.data.find(CF_BITMAP);
    // A DIB is preferred; the bitmap is converted only when no DIB can be read. A promised DIB has
    // a null handle and counts as unreadable here.
    if (ReadClipboardBytes(CF_DIB, dib) ||
        (bmp != c.data.end() && bmp->second && BitmapAsDib(HBITMAP(bmp->second), dib)))
        c.host.pictureChanged(dib);
}

} // namespace

bool PutClipboardBytes(UINT format, const std::vector<std::uint8_t>& bytes)
{
    if (C().open) return false;
    // Posted: the system thread sends nothing to the tasks.
    if (C().owner && IsWindow(C().owner)) PostMessage(C().owner, WM_DESTROYCLIPBOARD, 0, 0);
    // The old contents go before the new block is made, so a failure below leaves the clipboard
    // empty.
    FreeAll();
    C().owner = 0;
    HGLOBAL h = BlockOf(bytes, format == CF_TEXT || format == CF_OEMTEXT);
    if (!h) return false;
    C().data[format] = h;
    return true;
}

bool ReadClipboardBytes(UINT format, std::vector<std::uint8_t>& bytes)
{
    auto it = C().data.find(format);
    if (it == C().data.end() || !it->second || format == CF_BITMAP || format == CF_PALETTE) return false;
    DWORD size = GlobalSize(it->second);
    auto* p = static_cast<const std::uint8_t*>(GlobalLock(it->second));
    if (!p) return false;
    bytes.assign(p, p + size);
    GlobalUnlock(it->second);
    if (format == CF_TEXT || format == CF_OEMTEXT) {
        // The block may be larger than its text, so the bytes are cut at the first NUL: "AB", 0, 0
        // becomes "AB".
        auto nul = std::find(bytes.begin(), bytes.end(), 0);
        bytes.erase(nul, bytes.end());
    }
    return true;
}

void SetHostClipboard(const HostClipboard& host) { C().host = host; }

void ResetClipboard()
{
    // The handles of the session before are gone with it.
    HostClipboard host = C().host;
    // The map is dropped without freeing its handles; only the host callbacks are carried over.
    C() = ClipboardState{};
    C().host = host;
}

} // namespace ts::user

using namespace ts::user;

BOOL OpenClipboard(HWND hwnd)
{
    ClipboardState& c = C();
    // The same task may reopen with the same window; a different window is refused even within
    // that task.
    if (c.open && !(c.openTask == GetCurrentTask() && c.openedBy == hwnd)) return FALSE;
    c.open = true;
    c.openedBy = hwnd;
    c.openTask = GetCurrentTask();
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& c = C();
    if (!CallerOpened()) return FALSE;
    c.open = false;
    c.openedBy = 0;
    c.openTask = 0;
    // A text a program put there goes to the host's clipboard too.
    if (c.host.textChanged && c.data.count(CF_TEXT) && c.owner) {
        std::vector<std::uint8_t> bytes;
        if (ReadClipboardBytes(CF_TEXT, bytes)) c.host.textChanged(std::string(bytes.begin(), bytes.end()));
    }
    OfferPictureToHost();
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& c = C();
    if (!CallerOpened()) return FALSE;
    // Sent before anything is freed, so the old owner can still react while its data exists.
    if (c.owner && IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll();
    c.owner = c.openedBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& c = C();
    if (!CallerOpened() || format == 0) return 0;
    auto it = c.data.find(format);
    // Setting the same handle again must not free it, since it stays in the map.
    if (it != c.data.end() && it->second != data) FreeData(format, it->second);
    c.data[format] = data;
    c.changed = true;
    return data ? data : 0;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& c = C();
    if (!CallerOpened()) return 0;
    if ((format == CF_TEXT || format == CF_OEMTEXT) && c.host.hostText && !c.data.count(format)) {
        // The host's text is stored under the format, so later reads find it in the map and do not
        // ask again.
        std::string t;
        if (c.host.hostText(t)) c.data[format] = BlockOf(std::vector<std::uint8_t>(t.begin(), t.end()), true);
    }
    auto it = c.data.find(format);
    if (it == c.data.end()) return 0;
    if (!it->second && c.owner && IsWindow(c.owner)) {
        SendMessage(c.owner, WM_RENDERFORMAT, format, 0);
        // The owner's handler can change the map while the message is sent, so the old iterator is
        // not reused.
        it = c.data.find(format);
        if (it == c.data.end()) return 0;
    }
    return it->second;
}

HWND GetClipboardOwner() { return IsWindow(C().owner) ? C().owner : 0; }
HWND GetOpenClipboardWindow() { return C().open ? C().openedBy : 0; }
// A promised format counts as available, because its key is in the map even with a null handle.
BOOL IsClipboardFormatAvailable(UINT format) { return C().data.count(format) ? TRUE : FALSE; }
int CountClipboardFormats() { return static_cast<int>(C().data.size()); }

UINT EnumClipboardFormats(UINT format)
{
    if (!CallerOpened()) return 0;
    // Passing 0 starts the walk and each result feeds the next call: with formats 1 and 8 held, 0
    // gives 1, 1 gives 8 and 8 gives 0.
    auto it = C().data.upper_bound(format);
    return it == C().data.end() ? 0 : it->first;
}
