// Another program on the clipboard: reads the picture there (a DIB as it is
// packed, a bitmap through GetDIBits) into colours, or puts DIBs of its own
// there, good and malformed. The tests read its state through CLIPPEERSTATE.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"
#include "platform/user/clipboard.h"
#include "platform/user/user.h"
#include "tests/editor/app/clip_peer_state.h"

namespace {

// A small windowed program that touches the clipboard only when its window receives a WM_COMMAND,
// and notes the outcome in this one static object. A read takes a packed DIB as it is, or turns a
// bitmap into a 24-bit packed DIB first, so both end in the same decoder. A put builds a block of
// its own and hands it over. The exported function gives out the object's address, so the counters
// add up over successive commands while each decoded picture replaces the last.
ClipPeerState state;

// Bytes in one DIB row, rounded up to 32 bits: 4 pixels of 24 bits are 96 bits, so 12 bytes; 5
// pixels of 1 bit still take 4.
std::size_t Stride(int w, int bits) { return ((std::size_t(w) * std::size_t(bits) + 31) / 32) * 4; }

// The colours of a packed DIB of 1, 4, 8, 24 or 32 bits (B, G, R, x).
void Decode(const BYTE* p)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    state.width = int(h.biWidth);
    state.height = int(h.biHeight);
    state.bits = h.biBitCount;
    const int bits = h.biBitCount;
    // A biClrUsed of 0 means a full table: at 8 bits that is 256 entries, so the rows start at 40
    // + 1024.
    const DWORD colours = bits <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bits)) : 0;
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(p + 40);
    const BYTE* rows = p + 40 + 4 * colours;
    state.pixels.assign(std::size_t(state.width) * std::size_t(state.height), 0);
    for (int y = 0; y < state.height; ++y) {
        // Rows are stored bottom up: with a height of 3, y = 0 reads stored row 2.
        const BYTE* row = rows + Stride(state.width, bits) * std::size_t(state.height - 1 - y);
        for (int x = 0; x < state.width; ++x) {
            COLORREF c = 0;
            if (bits >= 24) {
                const BYTE* q = row + x * (bits / 8);
                c = RGB(q[2], q[1], q[0]);
            } else {
                // The leftmost pixel sits in the highest bits: at 4 bits x = 0 is shifted by 4,
                // and at 1 bit x = 9 is byte 1 shifted by 6.
                int index = bits == 8 ? row[x]
                    : bits == 4       ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                      : (row[x / 8] >> (7 - x % 8)) & 1;
                const RGBQUAD& e = table[index];
                c = RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
            }
            state.pixels[std::size_t(y) * std::size_t(state.width) + std::size_t(x)] = c;
        }
    }
}

void ReadBitmap(HBITMAP bmp)
{
    BITMAP b{};
    GetObject(bmp, sizeof b, &b);
    std::vector<BYTE> dib(40 + Stride(b.bmWidth, 24) * std::size_t(b.bmHeight));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = 40;
    h->biWidth = b.bmWidth;
    h->biHeight = b.bmHeight;
    h->biPlanes = 1;
    h->biBitCount = 24;
    HDC screen = GetDC(0);
    GetDIBits(
        screen, bmp, 0, UINT(b.bmHeight), dib.data() + 40, reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
    ReleaseDC(0, screen);
    Decode(dib.data());
    // Must follow Decode, which has just set bits to the 24 of the converted copy.
    state.bits = b.bmBitsPixel;
    state.planes = b.bmPlanes;
}

void Read(HWND hwnd)
{
    // Counted before the clipboard is opened, so a failed attempt counts too and shows as format
    // 0, with the earlier pixels left in place.
    ++state.reads;
    state.format = 0;
    if (!OpenClipboard(hwnd)) return;
    state.palette = IsClipboardFormatAvailable(CF_PALETTE) != 0;
    // The DIB is preferred when both formats are there. The clipboard keeps ownership of the
    // handle, so it is unlocked but not freed.
    if (HGLOBAL dib = HGLOBAL(GetClipboardData(CF_DIB))) {
        if (const auto* p = static_cast<const BYTE*>(GlobalLock(dib))) {
            state.format = CF_DIB;
            Decode(p);
            GlobalUnlock(dib);
        }
    } else if (HBITMAP bmp = HBITMAP(GetClipboardData(CF_BITMAP))) {
        state.format = CF_BITMAP;
        ReadBitmap(bmp);
    }
    CloseClipboard();
}

void Put(HWND hwnd, int bits, bool broken)
{
    const int w = 4, h = 3;
    // Sized for 4 x 3 even when broken: 76 bytes at 24 bits, 88 at 32. GHND zeroes the block, so
    // the fourth byte of each 32-bit pixel stays 0.
    HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, DWORD(40 + Stride(w, bits) * h));
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER bi{};
    bi.biSize = 40;
    // Only the header lies: 64 x 64 at 24 bits would need 12288 bytes of rows, and the block holds
    // 36.
    bi.biWidth = broken ? 64 : w;
    bi.biHeight = broken ? 64 : h;
    bi.biPlanes = 1;
    bi.biBitCount = WORD(bits);
    std::memcpy(p, &bi, sizeof bi);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* q = p + 40 + Stride(w, bits) * std::size_t(h - 1 - y) + x * (bits / 8);
            COLORREF c = PeerColour(x, y);
            q[0] = GetBValue(c), q[1] = GetGValue(c), q[2] = GetRValue(c);
        }
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd)) {
        // The block is still this program's here; after SetClipboardData it belongs to the
        // clipboard.
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
    ++state.puts;
}

LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        if (wParam == kPeerRead)
            Read(hwnd);
        else if (wParam == kPeerPutDib)
            Put(hwnd, 24, false);
        else if (wParam == kPeerPutBroken)
            Put(hwnd, 24, true);
        else if (wParam == kPeerPutDib32)
            Put(hwnd, 32, false);
        else if (wParam == kPeerActivate)
            SetActiveWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int cmdShow)
{
    // Under 16-bit Windows rules a later instance shares the class the first one registered.
    if (!previous) {
        WNDCLASS wc{};
        wc.lpfnWndProc = PeerProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ClipPeer";
        RegisterClass(&wc);
    }
    HWND hwnd = CreateWindow("ClipPeer", "ClipPeer", WS_OVERLAPPEDWINDOW, 600, 400, 300, 200, 0, 0, instance, nullptr);
    ShowWindow(hwnd, cmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

const ts::ModuleExport kExports[] = {{"CLIPPEERSTATE", 1, reinterpret_cast<void*>(&ClipPeerStateOf)}};

} // namespace

ClipPeerState* ClipPeerStateOf() { return &state; }

TS_PROGRAM("CLIPPEER", kExports, WinMain)
