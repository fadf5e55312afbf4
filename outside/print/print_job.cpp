/*
 * Turns a memory block holding a packed bitmap into printed pages. PrintDib copies and checks the
 * picture first, opens the printer next, then starts one document and draws the picture on one
 * page per copy. The copy is in the form StretchDIBits takes, so the caller's block is unlocked
 * before the printer is touched. Pictures of inks become 24-bit colour during that copy, so
 * drawing has a single path.
 */
#include "outside/print/print_job.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/imaging/dib_format.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/printing.h"
#include "platform/user/user.h"

namespace printsrv {

namespace {

using InkToRgbProc = DWORD (*)(BYTE c, BYTE m, BYTE y, BYTE k);

// A picture ready for StretchDIBits: its header and table, and its rows.
struct Picture {
    // Must describe bits exactly, since both go to StretchDIBits together; a conversion that
    // changes the rows has to change this header as well.
    std::vector<BYTE> info; // BITMAPINFOHEADER and colour table
    std::vector<BYTE> bits;
    int width = 0, height = 0;
    // Taken from the header as it stands; PlacePicture treats 0 or less as 72 pixels per inch.
    long pixelsPerMetre = 0;
};

// Rows of a DIB are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) /
// 32 = 4 units, so 16 bytes for 15 used.
std::size_t RowBytes(int width, int bits) { return ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4; }

// The rows of a 32-bit picture of inks (K, Y, M, C a pixel) as 24-bit colour.
bool InksToColour(Picture& p, const BYTE* rows)
{
    // A result below 32 is an error code, not a handle, so it is neither searched nor freed.
    // Without the library or its entry 2, toRgb stays null and the plain formula below is used.
    HINSTANCE cmyk = LoadLibrary("KVTCMYK.DLL");
    InkToRgbProc toRgb = cmyk >= 32 ? ts::ProcAs<InkToRgbProc>(GetProcAddress(cmyk, MAKEINTRESOURCE(2))) : nullptr;
    const std::size_t in = RowBytes(p.width, 32), out = RowBytes(p.width, 24);
    // Needs p.width and p.height already set. Filling with zeros also gives the padding at the end
    // of each row a fixed value.
    p.bits.assign(out * std::size_t(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        const BYTE* s = rows + in * std::size_t(y);
        BYTE* d = p.bits.data() + out * std::size_t(y);
        for (int x = 0; x < p.width; ++x, s += 4, d += 3) {
            // The fallback adds black to each ink and inverts the sum. With C = 200 and K = 100
            // the sum 300 is held at 255, so red is 0; without the limit it would go negative.
            DWORD rgb = toRgb ? toRgb(s[3], s[2], s[1], s[0])
                              : RGB(255 - std::min(255, s[3] + s[0]), 255 - std::min(255, s[2] + s[0]),
                                    255 - std::min(255, s[1] + s[0]));
            // A colour value has red in its low byte, while a DIB row stores blue first, so the
            // bytes are written in reverse.
            d[0] = BYTE(rgb >> 16);
            d[1] = BYTE(rgb >> 8);
            d[2] = BYTE(rgb);
        }
    }
    // Released only after the last pixel, because toRgb points into the library.
    if (cmyk >= 32) FreeLibrary(cmyk);
    // The copied header still says 32 bits here; it must match the new rows before anything is
    // drawn.
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(p.info.data());
    h->biBitCount = 24;
    h->biSizeImage = DWORD(p.bits.size());
    return true;
}

// The picture of a block, checked against the block's size; false when the
// block does not hold an uncompressed picture of 8, 24 or 32 bits.
bool ReadPicture(HGLOBAL dib, Picture& p)
{
    const DWORD size = GlobalSize(dib);
    const auto* base = static_cast<const BYTE*>(GlobalLock(dib));
    if (!base) return false;
    bool ok = false;
    BITMAPINFOHEADER h{};
    // A block shorter than a header leaves h all zero, and the biSize test below then rejects it.
    if (size >= sizeof h) std::memcpy(&h, base, sizeof h);
    const int bits = h.biBitCount;
    // Only positive heights pass, so rows run bottom-up. The limits on both sides and on the
    // colour count also bound the sizes computed from them below.
    if (h.biSize == 40 && h.biWidth > 0 && h.biWidth <= 32767 && h.biHeight > 0 && h.biHeight <= 32767 &&
        h.biCompression == 0 && (bits == 8 || bits == 24 || bits == 32) && h.biClrUsed <= 256) {
        // A count of 0 in an 8-bit picture means the full 256 entries, so its rows start at 40 +
        // 256 * 4 = 1064; with 16 colours they start at 104.
        const std::size_t colours = bits == 8 ? (h.biClrUsed ? h.biClrUsed : 256) : 0;
        const std::size_t head = 40 + colours * 4;
        const std::size_t area = RowBytes(int(h.biWidth), bits) * std::size_t(h.biHeight);
        if (head + area <= size) {
            p.width = int(h.biWidth);
            p.height = int(h.biHeight);
            p.pixelsPerMetre = long(h.biXPelsPerMeter);
            p.info.assign(base, base + head);
            auto* ph = reinterpret_cast<BITMAPINFOHEADER*>(p.info.data());
            // Stores the count actually copied, so that 0 becomes an explicit 256 for 8 bits and
            // the header agrees with the table in info.
            ph->biClrUsed = DWORD(colours);
            if (bits == 32)
                ok = InksToColour(p, base + head);
            else {
                p.bits.assign(base + head, base + head + area);
                ok = true;
            }
        }
    }
    GlobalUnlock(dib);
    return ok;
}

// The abort procedure set by PrintDib. It dispatches waiting messages while PrintDib is still
// running, so window procedures can be entered in the middle of a job. It returns TRUE each time
// and so never asks for a cancel.
BOOL KeepPrinting(HDC, int)
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return TRUE;
}

// The printer of WIN.INI's [windows] Device ("name,driver,port"), or the
// virtual printer under its own name when none is set, on the settings'
// paper and orientation.
HDC OpenPrinter(const PrintSettings& s)
{
    char device[160] = {};
    GetProfileString("windows", "Device", "", device, sizeof device);
    std::string d = device, name = "Printer", driver = "PRINTER", port = "LPT1:";
    // Without a comma all three defaults stay. With just one, the rest of the text is the driver
    // and the port stays LPT1:.
    if (std::size_t c1 = d.find(','); c1 != std::string::npos) {
        std::size_t c2 = d.find(',', c1 + 1);
        name = d.substr(0, c1);
        driver = d.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
        if (c2 != std::string::npos) port = d.substr(c2 + 1);
    }
    DEVMODE mode{};
    // The structure starts zeroed and the last byte is left alone, so a long name is cut but still
    // terminated.
    std::strncpy(mode.dmDeviceName, name.c_str(), sizeof mode.dmDeviceName - 1);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = PaperCode(s.paper);
    mode.dmOrientation = s.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // One here, because PrintDib repeats the page itself for the wanted copies.
    mode.dmCopies = 1;
    return CreateDC(driver.c_str(), name.c_str(), port.c_str(), &mode);
}

// The document's name on the printer: the file's base name.
std::string DocumentName(const char* path)
{
    // A null or empty path becomes "Untitled"; "C:\PIC\CAT.BMP" gives "CAT.BMP", and "A:CAT.BMP"
    // does too.
    std::string name = path && *path ? path : "Untitled";
    std::size_t slash = name.find_last_of("\\:/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

PrintResult PrintDib(HGLOBAL dib, const char* docName, const PrintSettings& settings)
{
    Picture picture;
    if (!dib || !ReadPicture(dib, picture)) return PrintResult::BadPicture;
    HDC dc = OpenPrinter(settings);
    if (!dc) return PrintResult::NoPrinter;
    SetAbortProc(dc, KeepPrinting);
    // Kept in a local because info only points at its characters.
    const std::string name = DocumentName(docName);
    DOCINFO info{sizeof(DOCINFO), name.c_str(), nullptr};
    PrintResult result = PrintResult::Printed;
    if (StartDoc(dc, &info) <= 0) {
        DeleteDC(dc);
        return PrintResult::Failed;
    }
    // Measured on this device context, whose page size follows the paper and orientation it was
    // opened with.
    const Placement at = PlacePicture(picture.width, picture.height, picture.pixelsPerMetre, GetDeviceCaps(dc, HORZRES),
        GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, LOGPIXELSX), settings.fit);
    for (int copy = 0; copy < settings.copies && result == PrintResult::Printed; ++copy) {
        StartPage(dc);
        StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, picture.width, picture.height, picture.bits.data(),
            reinterpret_cast<const BITMAPINFO*>(picture.info.data()), DIB_RGB_COLORS, SRCCOPY);
        int page = EndPage(dc);
        if (page == SP_APPABORT)
            result = PrintResult::Cancelled;
        else if (page <= 0)
            result = PrintResult::Failed;
    }
    // Reached with Printed only when every page succeeded. A failure here falls into the AbortDoc
    // below, just as a failed page does.
    if (result == PrintResult::Printed && EndDoc(dc) <= 0) result = PrintResult::Failed;
    if (result == PrintResult::Failed) AbortDoc(dc);
    DeleteDC(dc);
    return result;
}

} // namespace printsrv
