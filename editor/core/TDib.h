// TDib: the editor's image, one packed DIB in one movable global block
// (40-byte information header, colour table, rows bottom-up padded to 4
// bytes) plus the small object that describes it.
//
// Working formats: 8-bit grey (identity grey table), 24-bit blue, green, red
// (no table), 32-bit CMYK stored as K, Y, M, C per pixel (no table). Rows are
// addressed from the top: row 0 is the top row and lies last in the block.
//
// Packed colours (GetPixel, SetPixel): 24-bit as COLORREF (red bits 0-7),
// 8-bit read as level x 0x010101 and written from bits 0-7, 32-bit with cyan
// in bits 0-7 and black in bits 24-31.
#pragma once

#include "editor/core/dib_format.h"
#include "editor/core/streamable.h"
#include "platform/kernel/types.h"

constexpr int MODE_GREY = 0;
constexpr int MODE_RGB = 1;
constexpr int MODE_CMYK = 2;
constexpr int MODE_HSL = 3;
constexpr int MODE_HSB = 4;

namespace ts::dib {
// A logical palette (version 0x300, flags 0) of colour-table entries, or 0.
HPALETTE PaletteOfTable(const RGBQUAD* table, int entries);
} // namespace ts::dib

class TWaitDlg;
class TWindowsObject;

class TDib : public TStreamable {
public:
    HGLOBAL hDib = 0;
    DWORD LineBytes = 0;
    BITMAPINFOHEADER Header{};
    RECT Rect{};
    TWaitDlg* WaitDlg = nullptr;
    std::int16_t bCancelable = 0;
    HCURSOR hOldCursor = 0;
    std::int16_t Mode = MODE_GREY;

    // Element 0 is the busy cursor; filled at library start.
    static HCURSOR hCur[4];
    // The window that owns progress dialogs, and its handle; hParent 0 means
    // the busy cursor alone.
    static TWindowsObject* Parent;
    static HWND hParent;

    TDib() = default;
    TDib(unsigned short bits, DWORD width, DWORD height);
    // Deleting the object never frees the block: owners call Clear first.
    ~TDib() override = default;

    // Memory and header.
    HGLOBAL Allocate(unsigned short bits, DWORD width, DWORD height);
    int SetHandle(UINT hMem);
    int Clear();
    int SetResolution(DWORD ppm);
    TDib* DibDup();
    int CheckBits();

    // Addressing. Each locks the block once; the caller unlocks hDib once.
    BYTE* GetLinePointer(DWORD y);
    BYTE* GetPointer(LONG x, LONG y);
    LONG GetLineOffset(DWORD n, int back);

    // Pixels.
    DWORD GetPixel(POINT p);
    int SetPixel(POINT p, DWORD colour);
    int SetPixel(POINT p, DWORD colour, TDib* mask);
    static BYTE GetGreyVal(BYTE r, BYTE g, BYTE b);
    static BYTE GetGreyVal(BYTE c, BYTE m, BYTE y, BYTE k);

    // A logical palette of the colour table (0 for 24 and 32 bits). The
    // caller deletes it.
    HPALETTE GetPalette();

    // Two-image operations.
    int GetCalcMode(TDib* other);
    void GetCalcRect(RECT* pos, TDib* src, RECT* srcRect, RECT* dstRect);

    // Files.
    int ReadFile(char* path);
    int AdjustToFullcolor();
    int ConvertDIB(unsigned short bits);
    int ConvRGB(BITMAPINFOHEADER* dstHeader, BYTE* dstBits);
    int ConvRLE8(BITMAPINFOHEADER* dstHeader, BYTE* dstBits);
    int ConvRLE4(BITMAPINFOHEADER* dstHeader, BYTE* dstBits);
    int WriteFile(char* path);
    int CheckFreeSpace(char* path);

    // Progress: row-counted (optionally cancellable) and byte-counted.
    void InitCursor(char* text, DWORD total, int cancelable);
    int MySetCursor();
    void ResetCursor();
    void OpenWaitDlg(char* text, DWORD total);
    void SetWaitDlg(DWORD n);
    void CloseWaitDlg();

    // Stream registration only.
    const char* streamableName() const override;
    void* read(ipstream&) override;
    void write(opstream&) override;
    static TStreamable* build();

    // Bytes of pixel data in the block: height x LineBytes, or the stored
    // size of compressed data.
    std::uint64_t PixelBytes() const;
    // Bytes of the whole block as laid out: header, table and pixels.
    std::uint64_t BlockBytes() const;
};
