/*
 * Loads a bitmap in a drawable format, chooses by screen depth how to show it, and copies its
 * visible part to a control. ReadPreview must come first, as DrawPreview leaves the control white
 * for an empty or compressed image. Drawing may change the image, because a converted block
 * replaces the one it holds.
 */
#include "editor/window/pattern_preview.h"

#include <algorithm>
#include <string>

#include "editor/outside/kvtutl/kvtutl.h"
#include "editor/window/window_texts.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace ts::dib {

PreviewStep PreviewStepFor(int bits, int screenBits)
{
    // A 32-bit screen counts as 24. On an 8-bit screen a 24-bit picture is converted and an 8-bit
    // one uses its palette; a 32-bit picture is converted on every screen.
    int a = std::min(24, screenBits);
    if (bits == 32 || (a < 9 && a < bits)) return PreviewStep::Convert;
    if (a < 9) return PreviewStep::UsePalette;
    return PreviewStep::Draw;
}

bool ReadPreview(const char* path, TDib& image)
{
    image.Clear();
    std::string name = path ? path : "";
    if (name.empty() || !image.ReadFile(name.data())) return false;
    if (image.AdjustToFullcolor()) return true;
    image.Clear();
    return false;
}

void DrawPreview(HWND control, TDib& image)
{
    if (!control) return;
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    if (!image.hDib || image.Header.biCompression != 0) {
        ReleaseDC(control, dc);
        return;
    }
    int screen = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    HPALETTE palette = 0;
    switch (PreviewStepFor(image.Header.biBitCount, screen)) {
    case PreviewStep::Convert: {
        int a = std::min(24, screen);
        int bits = a <= 1 ? 1 : a <= 4 ? 4 : a <= 8 ? 8 : 24;
        image.OpenWaitDlg(const_cast<char*>(kTextDither), 0);
        HGLOBAL block = KvtConvertDepth(image.hDib, bits, &client, &palette);
        image.CloseWaitDlg();
        // Once SetHandle accepts the block it belongs to the image; otherwise it is freed here
        // with its palette, and drawing goes on without one.
        if (!block || !image.SetHandle(block)) {
            if (block) GlobalFree(block);
            if (palette) DeleteObject(palette);
            palette = 0;
        }
        break;
    }
    case PreviewStep::UsePalette: palette = image.GetPalette(); break;
    case PreviewStep::Draw: break;
    }
    HPALETTE old = 0;
    if (palette) {
        old = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    // 1:1 from the top-left corner; a larger picture shows its top rows.
    LONG w = std::min<LONG>(image.Header.biWidth, client.right);
    LONG h = std::min<LONG>(image.Header.biHeight, client.bottom);
    if (auto* block = static_cast<BYTE*>(GlobalLock(image.hDib))) {
        auto* info = reinterpret_cast<BITMAPINFO*>(block);
        // The pixels follow the 40-byte header and four bytes per colour: 256 colours put them at
        // 1064. biClrUsed must therefore hold the table's real length.
        const BYTE* bits = block + 40 + 4ull * image.Header.biClrUsed;
        // Source rows count from the bottom, so a 300-row picture in a 100-row control starts at
        // 200 to show its top.
        SetDIBitsToDevice(dc, 0, 0, int(w), int(h), 0, int(image.Header.biHeight - h), 0, UINT(image.Header.biHeight),
            bits, info, DIB_RGB_COLORS);
        GlobalUnlock(image.hDib);
    }
    // The palette must leave the DC before it is deleted.
    if (old) SelectPalette(dc, old, FALSE);
    if (palette) DeleteObject(palette);
    ReleaseDC(control, dc);
}

} // namespace ts::dib
