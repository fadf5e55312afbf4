/*
 * Sets up the state the document windows share, routes commands and messages to the active
 * document, and releases that state at the end. The constructor finds the program's directory and
 * INI name, which IniPath joins; SetupWindow, which needs a window handle, fills the statics of
 * TDibWindow and TDib and posts the first two commands. From then on WMCommand takes the filter
 * and tool id ranges itself and leaves other ids to the base class and the response table.
 * RefreshMenu gathers the active document's state, has DecideMenu judge it and applies the result
 * to the menu.
 */
#include "editor/app/editor_frame.h"

#include <cstring>

#include "editor/app/command_ids.h"
#include "editor/app/editor_texts.h"
#include "editor/app/info_panel.h"
#include "editor/app/menu_enabling.h"
#include "editor/app/outside_libraries.h"
#include "editor/app/tool_palette.h"
#include "platform/owl/application.h"

using namespace tsedit;

namespace {

// Set by the constructor and cleared by the destructor; being thread_local, it is separate for
// each running copy.
thread_local TEditorFrame* taskFrame = nullptr;

constexpr int kStringIni = 2;
constexpr int kStringHelp = 3;

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
void Release(TDib*& image)
{
    if (!image) return;
    image->Clear();
    delete image;
    image = nullptr;
}

// A string resource cut to 12 characters (on a character boundary), or the fallback.
void LoadName(HINSTANCE instance, int id, char (&out)[13], const char* fallback)
{
    // The buffer's size limits the resource string, but strcpy has no such limit: a fallback may
    // have 12 characters at most.
    if (LoadString(instance, UINT(id), out, sizeof out) <= 0) std::strcpy(out, fallback);
}

} // namespace

TEditorFrame* EditorFrame() { return taskFrame; }

TEditorFrame::TEditorFrame(LPCSTR title, LPCSTR menuName, TModule* module) : TMDIFrame(title, menuName, module)
{
    taskFrame = this;
    Attr.Style |= WS_MAXIMIZE;
    ClipDib = new TDib;
    ClipMsk = new TDib;
    HINSTANCE instance = GetInstance();
    LoadName(instance, kStringIni, szIniFile, "kvtapp.ini");
    LoadName(instance, kStringHelp, szHelpFile, "kvt.hlp");
    char path[260];
    int n = GetModuleFileName(instance, path, sizeof path);
    programDir_.assign(path, n > 0 ? std::size_t(n) : 0);
    // Keeps everything up to and including the last backslash: "C:\APP\ED.EXE" becomes "C:\APP\".
    // With no backslash, npos + 1 wraps to 0 and the whole string is erased.
    programDir_.erase(programDir_.find_last_of('\\') + 1);
    char location[256] = {};
    // IniPath joins programDir_ and szIniFile, so both must be filled before this read.
    GetPrivateProfileString("INSTALL", "LOCATION", "", location, sizeof location, IniPath().c_str());
    // A missing or empty entry leaves lpszInstallDir null. Otherwise the frame owns the copy, and
    // the destructor frees it with delete[].
    if (location[0]) {
        lpszInstallDir = new char[std::strlen(location) + 1];
        std::strcpy(lpszInstallDir, location);
    }
}

TEditorFrame::~TEditorFrame()
{
    DropPrintRequest();
    // The copy images of TDibWindow can be the same objects as the frame's clipboard images.
    // Nulling the shared pointer first means each object is deleted once, while separate images
    // are both released.
    if (TDibWindow::CopyDib == ClipDib) TDibWindow::CopyDib = nullptr;
    if (TDibWindow::CopyMsk == ClipMsk) TDibWindow::CopyMsk = nullptr;
    Release(ClipDib);
    Release(TDibWindow::CopyDib);
    Release(ClipMsk);
    Release(TDibWindow::CopyMsk);
    FreeTextBlock(TDibWindow::hText);
    TDibWindow::hText = 0;
    // The brush tips are statics of TDibWindow and belong to no single document, so they are freed
    // with the frame.
    for (HGLOBAL* tip : {&TDibWindow::hClone, &TDibWindow::hSmudge, &TDibWindow::hPaintBrush, &TDibWindow::hAirBrush,
             &TDibWindow::hErase, &TDibWindow::hBlur, &TDibWindow::hSharpen})
        FreeBrushTip(tip);
    if (TDibWindow::hPenLine) DeleteObject(TDibWindow::hPenLine);
    TDibWindow::hPenLine = 0;
    delete TDibWindow::Points;
    TDibWindow::Points = nullptr;
    Release(TDibWindow::PatDib);
    delete[] lpszInstallDir;
    lpszInstallDir = nullptr;
    // These statics are cleared only while they still name this frame, so an entry set by another
    // frame survives.
    if (TDib::Parent == this) {
        TDib::Parent = nullptr;
        TDib::hParent = 0;
    }
    if (taskFrame == this) taskFrame = nullptr;
}

void TEditorFrame::GetWindowClass(WNDCLASS& wc)
{
    TMDIFrame::GetWindowClass(wc);
    // The base class fills the structure first, so the icon has to be set after that call.
    wc.hIcon = LoadIcon(GetInstance(), "KVTICON");
}

void TEditorFrame::SetupWindow()
{
    TMDIFrame::SetupWindow();
    HDC dc = GetDC(HWindow);
    // Depth is bits per pixel times planes: a 16-colour display with 1 bit in each of 4 planes
    // gives 4, and one plane of 24 bits gives 24.
    TDibWindow::DevDepth = WORD(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES));
    TDibWindow::bPalette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(HWindow, dc);
    wClipDepth = TDibWindow::DevDepth;
    // HWindow is valid only after the base SetupWindow, which is why the TDib parent is set here
    // and not in the constructor.
    TDib::hParent = HWindow;
    TDib::Parent = this;
    TDibWindow::hPenLine = HPEN(GetStockObject(BLACK_PEN));
    // An array that already exists is kept, so running the set-up again would not lose its memory.
    if (!TDibWindow::Points) TDibWindow::Points = new TPointArray(50, 0, 50);
    // RefreshMenu reads the import, export and ink results on each call without looking again, so
    // a library installed while the program runs has no effect on the menu until the next start.
    hasImport_ = OutsideAvailable("KVTFLTIO.DLL", 2);
    hasExport_ = OutsideAvailable("KVTFLTIO.DLL", 3);
    hasInkDialog_ = OutsideAvailable("KVTCMYK.DLL", 4);
    hasColourDialog_ = OutsideAvailable("KVTART.DLL", 12);
    // Both commands are posted, not sent, so they wait until this set-up has returned and the
    // message loop runs. They arrive in this order: the tool palette is made before the command
    // line's documents open.
    PostMessage(HWindow, WM_COMMAND, CMD_CREATE_PALETTE, 0);
    PostMessage(HWindow, WM_COMMAND, CMD_OPEN_COMMAND_LINE, 0);
    DragAcceptFiles(HWindow, TRUE);
    BuildFilterMenus();
}

std::string TEditorFrame::IniPath() const { return programDir_ + szIniFile; }

TDibWindow* TEditorFrame::ActiveDocument()
{
    if (!ClientWnd || !ClientWnd->HWindow) return nullptr;
    TWindow* child = ClientWnd->ActiveChild();
    if (!child || !child->HWindow) return nullptr;
    char name[16] = {};
    ::GetClassName(child->HWindow, name, sizeof name);
    // Only the first 8 characters are compared, so a longer class name with the same beginning
    // passes too. The dynamic_cast then still gives null for a child that is not a TDibWindow.
    if (std::strncmp(name, "KVTCHILD", 8) != 0) return nullptr;
    return dynamic_cast<TDibWindow*>(child);
}

// Runs when a menu is about to open and after commands that change documents or the clipboard. It
// reads state and changes only the menu, so calling it once too often does no harm.
void TEditorFrame::RefreshMenu()
{
    HMENU menu = GetMenu(HWindow);
    if (!menu) return;
    MenuFacts f;
    f.printing = bPrinting != 0;
    char video[256] = {};
    // The entry is read again on each refresh, so a change to the INI file shows without a
    // restart.
    GetPrivateProfileString("VIDEO CAPTURE", "DLL", "", video, sizeof video, IniPath().c_str());
    f.videoCapture = video[0] != 0;
    f.infoPanelOpen = pInfoPanel && pInfoPanel->HWindow && IsWindow(pInfoPanel->HWindow);
    TDibWindow* doc = ActiveDocument();
    f.hasDocument = doc != nullptr;
    f.clipHasImage = ClipDib && ClipDib->hDib;
    // With no document, these facts keep the defaults that MenuFacts gives them.
    if (doc) {
        f.selectionEmpty = IsRectEmpty(&doc->rcMask);
        f.scale = doc->GetScale();
        f.wUndo = doc->wUndo;
        f.bytesPerPixel = doc->wBytesPerPixel;
        // A document without an image is treated as RGB.
        f.mode = doc->Dib ? doc->Dib->Mode : kModeRgb;
        f.alphaShown = doc->bAlphaShown != 0;
        f.canRevert = doc->CanRevert() != 0;
    }
    MenuDecision d = DecideMenu(f);
    // An item is named either by its place in the menu bar or by its command id, and the flag
    // tells EnableMenuItem which of the two the number is.
    for (const MenuSetting& s : d.settings)
        EnableMenuItem(
            menu, s.item, (s.byPosition ? MF_BYPOSITION : MF_BYCOMMAND) | (s.enabled ? MF_ENABLED : MF_GRAYED));
    if (d.alphaItemText)
        ModifyMenu(menu, CMD_ALPHA_EDIT, MF_BYCOMMAND | MF_STRING, CMD_ALPHA_EDIT, Text(d.alphaItemText).c_str());
    // What is not there yet stays grey.
    for (UINT id : AwaitingCommands()) EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
    // The last EnableMenuItem call for an item wins, so these greys must follow the settings loop;
    // placed before it, they could be undone by a setting that enables the item.
    if (!hasImport_) EnableMenuItem(menu, CMD_IMPORT, MF_BYCOMMAND | MF_GRAYED);
    if (!hasExport_) EnableMenuItem(menu, CMD_EXPORT, MF_BYCOMMAND | MF_GRAYED);
    if (!hasInkDialog_) EnableMenuItem(menu, CMD_INK_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
    // A change to a top-level entry becomes visible only when the bar is drawn again.
    DrawMenuBar(HWindow);
}

// The tool is stored even when no document is open. Callers use the returned tool to decide what
// goes into iSavedTool.
int TEditorFrame::SelectTool(int tool)
{
    int previous = TDibWindow::Info.iTool;
    TDibWindow::Info.iTool = tool;
    if (TDibWindow* doc = ActiveDocument())
        SetClassWord(doc->HWindow, GCW_HCURSOR, WORD(LoadCursor(GetInstance(), MAKEINTRESOURCE(WORD(tool)))));
    return previous;
}

void TEditorFrame::IdleAction()
{
    if (TDibWindow* doc = ActiveDocument()) doc->UniUni();
}

void TEditorFrame::WMCommand(TMessage& msg)
{
    WORD id = msg.WParam;
    // In a 16-bit WM_COMMAND the low word of LParam is the control's window, and 0 for a menu
    // item. A control whose id falls in the filter range is therefore not taken for a filter.
    if (id >= CMD_FILTER_FIRST && id <= CMD_FILTER_LAST && msg.LP.Lo == 0) {
        RunFilterCommand(id);
        return;
    }
    if (id >= CMD_TOOL_FIRST && id <= CMD_TOOL_LAST) {
        // Ids map to tools in order, starting at 1: CMD_TOOL_FIRST + 3 selects tool 4.
        int previous = SelectTool(id - CMD_TOOL_FIRST + 1);
        // Of the tools picked by this range, only the gradient records the one it replaces;
        // CMTransform does the same for the transform tools.
        if (id - CMD_TOOL_FIRST + 1 == kToolGradient) iSavedTool = std::int16_t(previous);
        return;
    }
    if (id >= CMD_TOOL_SETTINGS_FIRST && id <= CMD_TOOL_SETTINGS_LAST) {
        int tool = id - CMD_TOOL_SETTINGS_FIRST + 1;
        bool none = tool == 5 || tool == 6 || tool == 9 || tool == 10 || tool == 12 || tool == 18;
        // The settings are reached through the document's own right-button handling, with a
        // made-up press at point (0, 0). For the six tool numbers above nothing is sent, but the
        // command still counts as handled.
        if (TDibWindow* doc = ActiveDocument(); doc && !none) SendMessage(doc->HWindow, WM_RBUTTONDOWN, 0, 0);
        return;
    }
    TMDIFrame::WMCommand(msg);
}

void TEditorFrame::CMNoAction(RTMessage) {}
void TEditorFrame::CMAwaiting(RTMessage) {}

// --- messages ---

void TEditorFrame::WMInitMenu(RTMessage msg)
{
    RefreshMenu();
    DefWndProc(msg);
}

void TEditorFrame::WMQueryNewPalette(RTMessage msg)
{
    TWindow* child = ClientWnd ? ClientWnd->ActiveChild() : nullptr;
    if (!child || !child->HWindow) {
        DefWndProc(msg);
        return;
    }
    // The active document gets the first chance to realise its palette. By the message's
    // convention 0 means that it realised none; the child and the windows after it in z-order are
    // then told of a palette change so that they can adapt. The answer goes back to Windows as the
    // frame's own.
    LRESULT answer = SendMessage(child->HWindow, WM_QUERYNEWPALETTE, 0, 0);
    if (answer == 0)
        for (HWND w = child->HWindow; w; w = GetWindow(w, GW_HWNDNEXT))
            SendMessage(w, WM_PALETTECHANGED, child->HWindow, 0);
    msg.Result = answer;
}

void TEditorFrame::WMPaletteChanged(RTMessage msg)
{
    TWindow* child = ClientWnd ? ClientWnd->ActiveChild() : nullptr;
    if (!child || !child->HWindow) return;
    // The original WParam is passed on because it names the window that caused the change, which
    // lets a document recognise its own change and not answer it with another.
    for (HWND w = child->HWindow; w; w = GetWindow(w, GW_HWNDNEXT))
        SendMessage(w, WM_PALETTECHANGED, msg.WParam, msg.LParam);
}

void TEditorFrame::WMInfoChanged(RTMessage)
{
    // A set pointer is not enough: the panel must also have a window that still exists, the same
    // test RefreshMenu makes.
    if (pInfoPanel && pInfoPanel->HWindow && IsWindow(pInfoPanel->HWindow)) pInfoPanel->Refresh();
}

// Several ids may share one handler, which then tells them apart by WParam, as CMTransform does. A
// new id for such a handler needs an entry here and a case in the handler.
DEFINE_RESPONSE_TABLE(TEditorFrame, TMDIFrame)
EV_COMMAND(CMD_NEW, TEditorFrame::CMNew), EV_COMMAND(CMD_OPEN, TEditorFrame::CMOpen),
    EV_COMMAND(CMD_CLOSE, TEditorFrame::CMClose), EV_COMMAND(CMD_IMPORT, TEditorFrame::CMImport),
    EV_COMMAND(CMD_EXPORT, TEditorFrame::CMExport), EV_COMMAND(CMD_INK_SETTINGS, TEditorFrame::CMInkSettings),
    EV_COMMAND(CMD_ZOOM_IN, TEditorFrame::CMZoomIn), EV_COMMAND(CMD_ZOOM_OUT, TEditorFrame::CMZoomOut),
    EV_COMMAND(CMD_ZOOM_DIALOG, TEditorFrame::CMZoomDialog), EV_COMMAND(CMD_INFORMATION, TEditorFrame::CMInformation),
    EV_COMMAND(CMD_ROTATE_FREE, TEditorFrame::CMRotateFree), EV_COMMAND(CMD_HELP_INDEX, TEditorFrame::CMHelpIndex),
    EV_COMMAND(CMD_HELP_COMMANDS, TEditorFrame::CMHelpCommands),
    EV_COMMAND(CMD_HELP_ON_HELP, TEditorFrame::CMHelpOnHelp), EV_COMMAND(CMD_ABOUT, TEditorFrame::CMAbout),
    EV_COMMAND(CMD_COLORS_CHANGED, TEditorFrame::CMColorsChanged),
    EV_COMMAND(CMD_CHOOSE_FORE, TEditorFrame::CMChooseFore), EV_COMMAND(CMD_CHOOSE_BACK, TEditorFrame::CMChooseBack),
    EV_COMMAND(CMD_CREATE_PALETTE, TEditorFrame::CMCreatePalette),
    EV_COMMAND(CMD_OPEN_COMMAND_LINE, TEditorFrame::CMOpenCommandLine),
    EV_COMMAND(CMD_EDIT_CLEAR, TEditorFrame::CMNoAction), EV_COMMAND(CMD_STRETCH_UNUSED, TEditorFrame::CMNoAction),
    EV_COMMAND(132, TEditorFrame::CMNoAction), EV_COMMAND(133, TEditorFrame::CMNoAction),
    EV_COMMAND(134, TEditorFrame::CMNoAction), EV_COMMAND(193, TEditorFrame::CMNoAction),
    EV_COMMAND(201, TEditorFrame::CMNoAction), EV_COMMAND(202, TEditorFrame::CMNoAction),
    EV_COMMAND(203, TEditorFrame::CMNoAction), EV_COMMAND(205, TEditorFrame::CMNoAction),
    EV_COMMAND(206, TEditorFrame::CMNoAction), EV_COMMAND(CMD_REVERT, TEditorFrame::CMRevert),
    EV_COMMAND(CMD_PRINT, TEditorFrame::CMPrint), EV_COMMAND(CMD_PRINTER_SETUP, TEditorFrame::CMPrinterSetup),
    EV_COMMAND(CMD_VIDEO_CAPTURE, TEditorFrame::CMVideoCapture), EV_COMMAND(CMD_ADD_PLUGIN, TEditorFrame::CMAddPlugin),
    EV_COMMAND(CMD_CLIPBOARD_SETTINGS, TEditorFrame::CMClipboardSettings), EV_COMMAND(CMD_UNDO, TEditorFrame::CMUndo),
    EV_COMMAND(CMD_REDO, TEditorFrame::CMRedo), EV_COMMAND(CMD_CUT, TEditorFrame::CMCut),
    EV_COMMAND(CMD_COPY, TEditorFrame::CMCopy), EV_COMMAND(CMD_PASTE, TEditorFrame::CMPaste),
    EV_COMMAND(CMD_SPLIT, TEditorFrame::CMChannel), EV_COMMAND(CMD_MERGE, TEditorFrame::CMChannel),
    EV_COMMAND(CMD_ALPHA_EDIT, TEditorFrame::CMShowAlpha), EV_COMMAND(CMD_ALPHA_SELECT, TEditorFrame::CMChannel),
    EV_COMMAND(CMD_MODE_GREY, TEditorFrame::CMChannel), EV_COMMAND(CMD_MODE_RGB, TEditorFrame::CMChannel),
    EV_COMMAND(CMD_MODE_CMYK, TEditorFrame::CMChannel), EV_COMMAND(CMD_MODE_HSL, TEditorFrame::CMChannel),
    EV_COMMAND(CMD_MODE_HSB, TEditorFrame::CMChannel), EV_COMMAND(CMD_DUPLICATE, TEditorFrame::CMChannel),
    EV_COMMAND(CMD_CONSTANT, TEditorFrame::CMChannel), EV_COMMAND(380, TEditorFrame::CMChannel),
    EV_COMMAND(381, TEditorFrame::CMChannel), EV_COMMAND(382, TEditorFrame::CMChannel),
    EV_COMMAND(383, TEditorFrame::CMChannel), EV_COMMAND(384, TEditorFrame::CMChannel),
    EV_COMMAND(385, TEditorFrame::CMChannel), EV_COMMAND(386, TEditorFrame::CMChannel),
    EV_COMMAND(387, TEditorFrame::CMChannel), EV_COMMAND(388, TEditorFrame::CMChannel),
    EV_COMMAND(CMD_INVERT, TEditorFrame::CMToneLibrary), EV_COMMAND(CMD_EQUALIZE, TEditorFrame::CMToneLibrary),
    EV_COMMAND(CMD_THRESHOLD, TEditorFrame::CMToneLibrary), EV_COMMAND(CMD_POSTERIZE, TEditorFrame::CMToneLibrary),
    EV_COMMAND(CMD_CUSTOM_MAP, TEditorFrame::CMAdjust), EV_COMMAND(CMD_LEVEL, TEditorFrame::CMAdjust),
    EV_COMMAND(CMD_DENSITY, TEditorFrame::CMAdjust), EV_COMMAND(CMD_BRIGHTNESS, TEditorFrame::CMAdjust),
    EV_COMMAND(CMD_COLOR_BALANCE, TEditorFrame::CMAdjust), EV_COMMAND(CMD_HUE_SATURATION, TEditorFrame::CMAdjust),
    EV_COMMAND(CMD_HISTOGRAM, TEditorFrame::CMHistogram), EV_COMMAND(CMD_FLIP_H, TEditorFrame::CMFlip),
    EV_COMMAND(CMD_FLIP_V, TEditorFrame::CMFlip), EV_COMMAND(CMD_ROTATE_LEFT, TEditorFrame::CMRotate),
    EV_COMMAND(CMD_ROTATE_RIGHT, TEditorFrame::CMRotate), EV_COMMAND(CMD_ROTATE_180, TEditorFrame::CMRotate),
    EV_COMMAND(CMD_ROTATE_ANGLE, TEditorFrame::CMRotate), EV_COMMAND(CMD_STRETCH, TEditorFrame::CMTransform),
    EV_COMMAND(CMD_SKEW, TEditorFrame::CMTransform), EV_COMMAND(CMD_DISTORT, TEditorFrame::CMTransform),
    EV_COMMAND(CMD_PERSPECTIVE_H, TEditorFrame::CMTransform), EV_COMMAND(CMD_PERSPECTIVE_V, TEditorFrame::CMTransform),
    EV_COMMAND(CMD_FILL_BACK, TEditorFrame::CMPatternFill),
    EV_COMMAND(CMD_FILL_PATTERN_ADJUST, TEditorFrame::CMPatternFill),
    EV_COMMAND(CMD_FILL_PATTERN_PLAIN, TEditorFrame::CMPatternFill),
    EV_COMMAND(CMD_SET_PATTERN, TEditorFrame::CMSetPattern), EV_MESSAGE(WM_INITMENU, TEditorFrame::WMInitMenu),
    EV_MESSAGE(WM_QUERYNEWPALETTE, TEditorFrame::WMQueryNewPalette),
    EV_MESSAGE(WM_PALETTECHANGED, TEditorFrame::WMPaletteChanged), EV_MESSAGE(WM_DROPFILES, TEditorFrame::WMDropFiles),
    EV_MESSAGE(WM_INFO_CHANGED, TEditorFrame::WMInfoChanged),
    EV_MESSAGE(WM_ROTATION_READY, TEditorFrame::WMRotationReady),
    EV_MESSAGE(WM_GRADIENT_READY, TEditorFrame::WMGradientReady), EV_MESSAGE(WM_DDE_ACK, TEditorFrame::WMDdeAck),
    EV_MESSAGE(WM_DDE_TERMINATE, TEditorFrame::WMDdeTerminate), EV_MESSAGE(WM_SETFOCUS, TEditorFrame::WMSetFocus),
    EV_MESSAGE(WM_ACTIVATEAPP, TEditorFrame::WMActivateApp), END_RESPONSE_TABLE(TEditorFrame, TMDIFrame);
