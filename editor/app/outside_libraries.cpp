/*
 * Wraps entry points of separately installed libraries as ordinary functions. Each function builds
 * a local Bound, which loads the library and looks up one ordinal, and tests it before calling
 * through it. The destructor unloads the library when the function returns, so a procedure address
 * must not be kept beyond its Bound.
 */
#include "editor/app/outside_libraries.h"

#include "platform/kernel/kernel.h"

namespace tsedit {

namespace {

// One library loaded for one call.
class Bound {
public:
    Bound(const char* library, WORD ordinal)
    {
        instance_ = LoadLibrary(library);
        // LoadLibrary answers an error code below 32 on failure, so only values from 32 up are
        // used here and freed in the destructor.
        if (instance_ >= 32) proc_ = GetProcAddress(instance_, MAKEINTRESOURCE(ordinal));
    }
    ~Bound()
    {
        if (instance_ >= 32) FreeLibrary(instance_);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;
    template <typename T>
    T as() const
    {
        return ts::ProcAs<T>(proc_);
    }
    explicit operator bool() const { return proc_ != nullptr; }

private:
    HINSTANCE instance_ = 0;
    FARPROC proc_ = nullptr;
};

constexpr const char* kArt = "KVTART.DLL";
constexpr const char* kUtl = "KVTUTL.DLL";
constexpr const char* kCmyk = "KVTCMYK.DLL";
constexpr const char* kForeign = "KVTFLTIO.DLL";

} // namespace

bool OutsideAvailable(const char* library, WORD ordinal) { return bool(Bound(library, ordinal)); }

HGLOBAL DuplicateBlock(HGLOBAL block)
{
    Bound f(kUtl, 47);
    return f && block ? f.as<HGLOBAL (*)(HGLOBAL)>()(block) : 0;
}

HGLOBAL ConvertDepth(HGLOBAL dib, int bits, HPALETTE* palette)
{
    Bound f(kUtl, 46);
    // Cleared before the early return, so a caller that gets 0 does not find an old palette
    // handle.
    if (palette) *palette = 0;
    if (!f || !dib) return 0;
    RECT none{};
    return f.as<HGLOBAL (*)(HGLOBAL, int, RECT FAR*, HPALETTE FAR*)>()(dib, bits, &none, palette);
}

UINT ColourTableBytes(const void FAR* header)
{
    Bound f(kUtl, 8);
    return f && header ? f.as<UINT (*)(const void FAR*)>()(header) : 0;
}

bool ColourDialog(HWND owner, BYTE record[kPickerRecordSize])
{
    Bound f(kArt, 12);
    if (!f) return false;
    // The dialog's own result is dropped: true says that it was called, not how the user closed
    // it.
    f.as<int (*)(HWND, BYTE FAR*)>()(owner, record);
    return true;
}

void FreeTextBlock(HGLOBAL text)
{
    if (!text) return;
    if (Bound f(kArt, 9); f)
        f.as<void (*)(HGLOBAL)>()(text);
    else
        GlobalFree(text);
}

void FreeBrushTip(HGLOBAL FAR* tip)
{
    // A null pointer or an already cleared handle is accepted and does nothing.
    if (!tip || !*tip) return;
    if (Bound f(kUtl, 70); f) {
        f.as<void (*)(HGLOBAL FAR*)>()(tip);
    } else {
        GlobalFree(*tip);
        *tip = 0;
    }
}

DWORD InkToRgb(BYTE c, BYTE m, BYTE y, BYTE k)
{
    Bound f(kCmyk, 2);
    return f ? f.as<CmykToRgbProc>()(c, m, y, k) : 0;
}

DWORD RgbToInk(BYTE FAR* out, BYTE r, BYTE g, BYTE b)
{
    Bound f(kCmyk, 3);
    if (f) return f.as<RgbToCmykProc>()(out, r, g, b);
    // Without the library the caller still gets defined output: out must have room for four bytes,
    // and all become 0.
    out[0] = out[1] = out[2] = out[3] = 0;
    return 0;
}

bool InkDialog(HWND owner)
{
    Bound f(kCmyk, 4);
    if (!f) return false;
    f.as<void (*)(HWND)>()(owner);
    return true;
}

bool ImportForeign(HWND owner, ForeignFileBlock& block)
{
    Bound f(kForeign, 2);
    if (!f) return false;
    f.as<int (*)(HWND, void FAR*)>()(owner, &block);
    return true;
}

bool ExportForeign(HWND owner, ForeignFileBlock& block)
{
    Bound f(kForeign, 3);
    if (!f) return false;
    f.as<int (*)(HWND, void FAR*)>()(owner, &block);
    return true;
}

} // namespace tsedit
