// The document window's life: the class-wide records, construction, set-up
// and destruction, the caption, the save prompt, activation and the commit
// step every operation begins with.
#include <cstring>
#include <string>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/window/TDibWindow.h"
#include "editor/window/window_texts.h"
#include "platform/owl/application.h"
#include "platform/owl/mdi.h"

// Set-up runs in two stages: the constructor builds the names and empty image holders, and
// SetupWindow, once the window handle exists, loads or creates the picture and settles the cursor.
// The static fields are shared by all document windows, so one tool, colour pair and drag state
// serve them all. For that reason activation ends a drag in the window being left and takes the
// colours again in the one entered. Closing passes from CanClose to CanClear and, on a yes, to
// Save. FixChange settles a pending move and empties the floating and stashed images.
TDibInfo TDibWindow::Info;
TDibPara TDibWindow::Para;
TBrushParam TDibWindow::BrushParam;
TNewFileData TDibWindow::NewFileData;
// SendDDB and SendReduced select hPalette only when this is 8 or less.
WORD TDibWindow::DevDepth = 24;
BOOL TDibWindow::bPalette = 0;
HBRUSH TDibWindow::hBr[4] = {0, 0, 0, 0};
HPEN TDibWindow::hPenLine = 0;
TPointArray* TDibWindow::Points = nullptr;
TDib* TDibWindow::CopyDib = nullptr;
TDib* TDibWindow::CopyMsk = nullptr;
TDib* TDibWindow::PatDib = nullptr;
int TDibWindow::BlendType = 0;
HGLOBAL TDibWindow::hClone = 0;
HGLOBAL TDibWindow::hSmudge = 0;
HGLOBAL TDibWindow::hAirBrush = 0;
HGLOBAL TDibWindow::hPaintBrush = 0;
HGLOBAL TDibWindow::hErase = 0;
HGLOBAL TDibWindow::hBlur = 0;
HGLOBAL TDibWindow::hSharpen = 0;
HGLOBAL TDibWindow::hText = 0;
WORD TDibWindow::wMagic = 1615;
LOGPEN TDibWindow::lopnPen = {PS_SOLID, {1, 1}, 0};
UINT TDibWindow::uiRectSelFlag = 0;
UINT TDibWindow::uiEllipticSelFlag = 0;
UINT TDibWindow::uiLassoSelFlag = 0;
UINT TDibWindow::uiWandSelFlag = 0;
UINT TDibWindow::uiBlurWidth = 2;
UINT TDibWindow::uiEllipticBlurWidth = 2;
UINT TDibWindow::uiLassoBlurWidth = 2;
UINT TDibWindow::uiWandBlurWidth = 2;
HDC TDibWindow::hDC = 0;
// Non-zero while a stroke draws into hDDB: CopyDDB then paints from this DC, and UpdateDDBfromDIB
// does not postpone its refresh.
HDC TDibWindow::hMemDC = 0;
int TDibWindow::SavedROP = 0;
HPEN TDibWindow::hPenSaved = 0;
HBRUSH TDibWindow::hBrush = 0;
HBRUSH TDibWindow::hBrushSaved = 0;
HBITMAP TDibWindow::hBmpSaved = 0;
HPEN TDibWindow::hPen = 0;
HPALETTE TDibWindow::hPalSaved = 0;
HCURSOR TDibWindow::hCurSaved = 0;
HCURSOR TDibWindow::hCur = 0;
UINT TDibWindow::MyTimerID = 0;
// While this or Info.bTracking is set, UpdateSelection repaints just the given rectangle, and at
// once, instead of invalidating the whole window.
BOOL TDibWindow::bMove = 0;
int TDibWindow::iDragDir = 0;

DEFINE_RESPONSE_TABLE(TDibWindow, TWindow)
EV_MESSAGE(WM_LBUTTONDOWN, TDibWindow::WMLButtonDown), EV_MESSAGE(WM_LBUTTONUP, TDibWindow::WMLButtonUp),
    EV_MESSAGE(WM_MOUSEMOVE, TDibWindow::WMMouseMove), EV_MESSAGE(WM_RBUTTONDOWN, TDibWindow::WMRButtonDown),
    EV_MESSAGE(WM_TIMER, TDibWindow::WMTimer), EV_MESSAGE(WM_KEYDOWN, TDibWindow::WMKeyDown),
    EV_MESSAGE(WM_KEYUP, TDibWindow::WMKeyUp), EV_MESSAGE(WM_SYSKEYDOWN, TDibWindow::WMSysKeyDown),
    EV_MESSAGE(WM_SYSKEYUP, TDibWindow::WMSysKeyUp), EV_MESSAGE(WM_SIZE, TDibWindow::WMSize),
    EV_MESSAGE(WM_MDIACTIVATE, TDibWindow::WMMDIActivate), EV_MESSAGE(WM_MOUSEACTIVATE, TDibWindow::WMMouseActivate),
    EV_MESSAGE(WM_QUERYNEWPALETTE, TDibWindow::WMQueryNewPalette),
    EV_MESSAGE(WM_PALETTECHANGED, TDibWindow::WMPaletteChanged), EV_MESSAGE(WM_CANCELMODE, TDibWindow::WMCancelMode),
    EV_COMMAND(CM_FILESAVE, TDibWindow::CMFileSave), EV_COMMAND(CM_FILESAVEAS, TDibWindow::CMFileSaveAs),
    EV_COMMAND(355, TDibWindow::CMLoadAlpha), EV_COMMAND(356, TDibWindow::CMSaveAlpha),
    EV_COMMAND(600, TDibWindow::CMSelectAll), EV_COMMAND(601, TDibWindow::CMDeselectAll),
    EV_COMMAND(602, TDibWindow::CMInverseRegion), EV_COMMAND(603, TDibWindow::CMBlurRegion),
    EV_COMMAND(610, TDibWindow::CMPaintRegion), END_RESPONSE_TABLE(TDibWindow, TWindow);

namespace {

// The extra byte takes in the closing zero. The caller owns the array and must free it with
// delete[].
char* HeapCopy(const std::string& s)
{
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// Documents live in the frame's MDI client; the program may name either.
TWindowsObject* DocumentParent(TWindowsObject* parent)
{
    if (auto* frame = dynamic_cast<TMDIFrame*>(parent))
        if (frame->ClientWnd) return frame->ClientWnd;
    return parent;
}

// The name and extension of a DOS path ("C:\PIC\PHOTO.BMP" -> "PHOTO.BMP"),
// stepping over double-byte characters whose second byte looks like "\".
std::string NameAndExtension(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p;) {
        // A lead byte right before the closing zero is stepped over as a single byte, so the step
        // of 2 cannot jump past the end.
        if (IsDBCSLeadByte(BYTE(*p)) && p[1]) {
            p += 2;
            continue;
        }
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
        ++p;
    }
    return name;
}

// Nulling the caller's own pointer makes a second call do nothing.
void Release(TDib*& image)
{
    if (!image) return;
    image->Clear();
    delete image;
    image = nullptr;
}

} // namespace

// Takes ownership of image, which the destructor releases. The title is used twice: with title "3"
// and a null fileName, the file name becomes "Untitled3" and SetFileName later makes the caption
// "3-Untitled3".
TDibWindow::TDibWindow(TWindowsObject* parent, LPCSTR title, LPCSTR fileName, TDib* image, TModule* module)
    : TWindow(DocumentParent(parent), title, module)
{
    title_ = HeapCopy(title ? title : "");
    std::string untitled = std::string("Untitled") + title_;
    if (image) {
        Dib = image;
        wBytesPerPixel = WORD(image->Header.biBitCount / 8);
        // A picture handed in counts as changed, so CanClear asks before it is dropped.
        iModified = 1;
    } else {
        Dib = new TDib;
        iModified = 0;
    }
    // These holders exist even while empty, because FixChange calls Clear on the floating pair
    // without a null check.
    UndoDib = new TDib;
    FloatDib = new TDib;
    MaskDib = new TDib;
    FloatMsk = new TDib;
    bUntitled = 1;
    // Null and empty differ: null gives the untitled name, while an empty string stays empty and
    // later sends SetupWindow to NewFile.
    lpszFileName = HeapCopy(fileName ? std::string(fileName) : untitled);
    Attr.Style |= WS_VSCROLL | WS_HSCROLL;
    Scroller = new TScroller(this, 8, 8, 80, 25);
    iScale = 1;
    wUndo = UNDO_NONE;
    bMarching = 1;
    hDC = 0;
    bMove = 0;
}

// Frees what belongs to this window. The static handles are left alone, since other document
// windows share them.
TDibWindow::~TDibWindow()
{
    if (hRgn) DeleteObject(hRgn);
    if (hDDB) DeleteObject(hDDB);
    if (hStale_) DeleteObject(hStale_);
    DropReduced();
    if (hPalette) DeleteObject(hPalette);
    ReleaseStash();
    Release(Dib);
    Release(UndoDib);
    Release(FloatDib);
    Release(MaskDib);
    Release(FloatMsk);
    if (bAlphaShown) Release(SavedDib);
    delete[] lpszFileName;
    delete[] lpszCaption;
    delete[] title_;
}

void TDibWindow::GetWindowClass(WNDCLASS& wc)
{
    TWindow::GetWindowClass(wc);
    TApplication* app = CurrentApplication();
    wc.hIcon = LoadIcon(app ? app->hInstance : 0, "KVTICON");
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    // The class starts without a cursor; SetupWindow puts in the current tool's cursor, which then
    // holds for every window of the class.
    wc.hCursor = 0;
}

void TDibWindow::SetupWindow()
{
    TWindow::SetupWindow();
    // Passing the field itself keeps the name and only rebuilds the caption.
    SetFileName(lpszFileName);
    if (Dib->hDib) {
        bHasImage = SetupData();
    } else if (!lpszFileName[0]) {
        NewFile();
        // NewFile reports through bHasImage whether there is a picture; the flag then takes on the
        // result of building its display copy.
        if (bHasImage) bHasImage = SetupData();
    } else if (Read()) {
        bHasImage = 1;
    } else {
        SetFileName("");
    }
    TApplication* app = CurrentApplication();
    hCur = LoadCursor(app ? app->hInstance : 0, MAKEINTRESOURCE(Info.iTool));
    if (hCur) SetClassWord(HWindow, GCW_HCURSOR, hCur);
}

void TDibWindow::SetFileName(LPCSTR name)
{
    std::string buffer = std::string(title_) + "-Untitled";
    if (name != lpszFileName) {
        // The copy is made before the old name is freed, so name may point into the old string. A
        // null name becomes the title followed by "-Untitled".
        char* copy = HeapCopy(name ? std::string(name) : buffer);
        delete[] lpszFileName;
        lpszFileName = copy;
    }
    std::string caption = buffer;
    // This compares text, not pointers: a name that already equals the untitled caption is not
    // prefixed again. With title "2", "C:\PIC\A.BMP" gives "2-A.BMP".
    if (buffer != lpszFileName) caption = std::string(title_) + "-" + NameAndExtension(lpszFileName);
    delete[] lpszCaption;
    lpszCaption = HeapCopy(caption);
    if (HWindow) SetWindowText(HWindow, lpszCaption);
}

BOOL TDibWindow::CanClose()
{
    if (HWND frame = FrameWindow()) {
        SendMessage(frame, WM_INITMENU, WPARAM(GetMenu(frame)), 0);
        DrawMenuBar(frame);
    }
    return CanClear();
}

// TRUE means the picture may be discarded. On a yes the answer is Save's own result, so a save
// that returns FALSE keeps the window open.
BOOL TDibWindow::CanClear()
{
    if (iModified == 0 || !bHasImage) return TRUE;
    std::string text;
    if (wFileFlags & 2)
        text = ts::dib::kTextAskConverted;
    else if (lpszFileName && lpszFileName[0])
        text = std::string("\"") + lpszFileName + ts::dib::kTextAskChangedNamed;
    else
        text = ts::dib::kTextAskChanged;
    switch (MessageBox(HWindow, text.c_str(), ts::dib::kTextSaveCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Save();
    case IDNO: return TRUE;
    // Covers Cancel and also a message box that could not be shown, which returns 0.
    default: return FALSE;
    }
}

HWND TDibWindow::FrameWindow() const
{
    TWindowsObject* p = Parent;
    // DocumentParent may have put the MDI client in as parent, so one more step up reaches the
    // frame.
    if (dynamic_cast<TMDIClient*>(p) && p->Parent) p = p->Parent;
    return p ? p->HWindow : 0;
}

// Must run again whenever the shared colours or the pixel format change; SetupDisplay and
// WMMDIActivate both call it.
void TDibWindow::TakeColors()
{
    if (wBytesPerPixel == 4) {
        dwForeColor = Info.cmykFore;
        dwBackColor = Info.cmykBack;
        return;
    }
    dwForeColor = Info.crFore;
    dwBackColor = Info.crBack;
    // A grey picture paints the grey level that GetColor shows.
    if (wBytesPerPixel == 1) {
        dwForeColor = GetColor(0) & 0xFFFFFF;
        dwBackColor = GetColor(1) & 0xFFFFFF;
    }
}

COLORREF TDibWindow::GetColor(int which)
{
    DWORD c = which ? Info.crBack : Info.crFore;
    if (wBytesPerPixel != 1) return c;
    BYTE g = TDib::GetGreyVal(GetRValue(c), GetGValue(c), GetBValue(c));
    return RGB(g, g, g);
}

void TDibWindow::WMMDIActivate(TMessage& msg)
{
    TWindow::WMMDIActivate(msg);
    if (!msg.WParam) {
        // A drag cannot go on in another window: end it here as its release would.
        EndDrag();
        Info.bTracking = 0;
        // The next click in the client area will only bring the window back, not start the tool.
        bEatClick = 1;
        return;
    }
    if (HWND frame = FrameWindow()) SendMessage(frame, WM_QUERYNEWPALETTE, 0, 0);
    TakeColors();
    if (HWND frame = FrameWindow()) SendMessage(frame, WM_COMMAND, CM_COLORCHANGED, 0);
}

void TDibWindow::WMMouseActivate(TMessage& msg)
{
    DefWndProc(msg);
    // The flag is used up by a client-area click alone; a click on the caption leaves it set.
    // DefWndProc runs first because its result is overwritten here.
    if (bEatClick && msg.LP.Lo == HTCLIENT) {
        msg.Result = MA_ACTIVATEANDEAT;
        bEatClick = 0;
    }
}

void TDibWindow::ReleaseStash()
{
    for (int i = 0; i < kStashSlots; ++i) {
        if (hStashRgn[i]) DeleteObject(hStashRgn[i]);
        // Cleared slots let both FixChange and the destructor call this in any state.
        hStashRgn[i] = 0;
        Release(StashDib[i]);
    }
}

void TDibWindow::FixChange()
{
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    hCurSaved = SetCursor(wait);
    if (!bKeepUndo) ReleaseUndo();
    FloatDib->Clear();
    FloatMsk->Clear();
    if (bMoved) {
        // The mask rectangle takes on the pending move: left 10 with lMoveX 5 becomes 15. Zeroing
        // the offsets keeps the move from being added twice.
        OffsetRect(&rcMask, int(lMoveX), int(lMoveY));
        lMoveX = lMoveY = 0;
    }
    bMoved = 0;
    bMoveChain = 0;
    ReleaseStash();
    // Set even when bKeepUndo has spared the undo data above.
    wUndo = UNDO_NONE;
    SetCursor(hCurSaved);
    if (bSkewMode && Info.iTool < TOOL_SCALE) ExitSkewMode();
}
