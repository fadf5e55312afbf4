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
#include "editor/core/tone_records.h"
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
    TWaitDlg* WaitDlg = nullptr;  // the counting dialog, while one is open
    HWND hWaitDlg = 0;            // the open progress dialog's window (any of the three)
    std::int16_t wWaitDepth = 0;  // progress displays begun and not yet ended on this object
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

    // Format conversion and channels. New images come back in the default
    // mode of their bit count; null on failure or cancel. Channels: 1..3
    // red, green, blue (or hue, saturation, lightness or brightness in the
    // HSL and HSB views), 1..4 cyan, magenta, yellow, black.
    TDib* Dib24to8();
    TDib* Dib8to24();
    TDib* Dib8to32();
    TDib* Dib24to32();
    TDib* Dib32to24();
    TDib* DibGet(unsigned short channel);
    void DibPut(TDib* grey, unsigned short channel);
    TDib* DibConst(unsigned char value);
    void DibInvert();

    // Statistics, 1 when counted. The masked forms count the pixels of the
    // rectangle whose mask value is 128 or more.
    int GetHist(HISTDATA* hist);
    int GetHist(HISTDATA* hist, RECT* rect, TDib* mask);
    void CalcHist(int n, HISTDATA* hist);
    int GetMean(HISTDATA* hist);
    int GetMean(HISTDATA* hist, RECT* rect, TDib* mask);
    void CalcMean(int n, HISTDATA* hist);

    // Tone curves: a new full-size image, or with a rectangle and mask the
    // rectangle cut out and changed under the mask. Null on failure or cancel.
    TDib* AdjustHist(MAPDATA* map, int offset);
    TDib* AdjustHist(MAPDATA* map, int offset, RECT* rect, TDib* mask);
    TDib* AdjustHist2(MAPDATA* map);
    TDib* AdjustHist2(MAPDATA* map, RECT* rect, TDib* mask);
    TDib* DibMap(char* tables);
    TDib* DibMap(char* tables, RECT* rect, TDib* mask);

    // Hue and saturation (24 and 32 bits).
    TDib* AdjustHue(HUESAT* seven);
    TDib* AdjustHue(HUESAT* seven, RECT* rect, TDib* mask);
    int AdjustHueAll(HUESAT one);
    int AdjustHueAll(HUESAT one, RECT* rect, TDib* mask);
    int AdjustHuePart(HUESAT* seven);
    int AdjustHuePart(HUESAT* seven, RECT* rect, TDib* mask);

    // Two-operand channel arithmetic into this image (the destination):
    // ops[0] is A, ops[1] B, ops[2] the mask of DibComposite. 1 when done,
    // 0 when refused or cancelled.
    int DibAdd(TDib** ops, double scale, int offset);
    int DibSub(TDib** ops, double scale, int offset);
    int DibDiff(TDib** ops);
    int DibLighter(TDib** ops);
    int DibDarker(TDib** ops);
    int DibMul(TDib** ops);
    int DibScreen(TDib** ops);
    int DibBlend(TDib** ops, unsigned char percent);
    int DibComposite(TDib** ops);
    int Separate(int count, TDib** out);
    int Merge(int count, TDib** channels);

    // Regions: cut, paste, fill and key-colour masks.
    TDib* CutDIB(RECT* rect);
    int CutDIB(RECT* rect, TDib* dst);
    int PasteDIB(RECT* pos, TDib* src);
    int PasteDIB(RECT* pos, TDib* src, TDib* mask);
    int PasteDIB(RECT* rect, TDib* src, UINT hrgn);
    int PasteDIB(RECT* rect, TDib* mask, DWORD colour);
    TDib* MakeShadow(DWORD colour);
    int FillDIB(RECT* rect, UINT hrgn, DWORD colour);
    int FillDIB(RECT* rect, TDib* mask, DWORD colour);
    int DibBlur(unsigned int r, RECT* rect);

    // Geometric transforms of the src rectangle into an (image, mask) pair
    // of the dst rectangle's size; corners are top-left, top-right,
    // bottom-right, bottom-left. 1 when done; 0 with out emptied otherwise.
    int DibStretch(RECT* src, RECT* dst, TDib* mask, TDib** out);
    int DibSkew(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out);
    int DibPerseH(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out);
    int DibPerseV(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out);
    int DibDistort(RECT* src, RECT* dst, POINT* corners, TDib* mask, TDib** out);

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
