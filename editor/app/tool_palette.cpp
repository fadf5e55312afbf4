/*
 * Registers three small window classes and runs the tool palette, which hosts the tool grid and
 * the colour chips. Grid and chips keep their state in extra window bytes, the logo in a map by
 * window handle. A click travels as WM_COMMAND from a control to the palette, which posts a
 * command to its parent; RefreshChips brings colours back. RegisterEditorControls must run before
 * such a control is created, on the thread that will paint it.
 */
#include "editor/app/tool_palette.h"

#include <algorithm>
#include <map>

#include "editor/app/command_ids.h"
#include "editor/app/dialog_values.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"

using namespace tsedit;

namespace {

constexpr int kPanelWidth = 48;
constexpr int kToolHeight = 216;
constexpr int kChipSide = 24;
constexpr int kCellSide = 24; // a cell of the bitmap, and its inverted square

thread_local HINSTANCE controlInstance = 0;

// --- KVTTOOL ---

RECT CellRect(int cell)
{
    // Two cells to a row: cell 5 lies at x 24, y 48.
    int x = (cell % 2) * kCellSide, y = (cell / 2) * kCellSide;
    return RECT{std::int16_t(x), std::int16_t(y), std::int16_t(x + kCellSide), std::int16_t(y + kCellSide)};
}

// Inverting twice restores the pixels, so the same call both marks and unmarks a cell.
void InvertCell(HWND hwnd, int cell)
{
    HDC dc = GetDC(hwnd);
    RECT r = CellRect(cell);
    InvertRect(dc, &r);
    ReleaseDC(hwnd, dc);
}

void PaintTools(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    if (HBITMAP panel = LoadBitmap(controlInstance, "PANEL")) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, panel);
        StretchBlt(dc, 0, 0, client.right, client.bottom, mem, 48, 0, 48, 216, SRCCOPY);
        // The bitmap must leave the memory DC before it can be deleted.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(panel);
    }
    // The copy has painted over the mark, so the chosen cell is inverted again.
    RECT r = CellRect(GetWindowWord(hwnd, 0));
    InvertRect(dc, &r);
    EndPaint(hwnd, &ps);
}

int CellOfPoint(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return ToolCellAt(std::int16_t(LOWORD(lParam)), std::int16_t(HIWORD(lParam)), client.right, client.bottom);
}

LRESULT ToolProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(hwnd);
    WORD id = WORD(GetWindowWord(hwnd, GWW_ID));
    switch (msg) {
    case WM_PAINT: PaintTools(hwnd); return 0;
    case WM_LBUTTONDOWN: {
        int cell = CellOfPoint(hwnd, lParam);
        // The old cell is unmarked while the window word still names it. A click on the chosen
        // cell inverts it twice and leaves it marked.
        InvertCell(hwnd, GetWindowWord(hwnd, 0));
        SetWindowWord(hwnd, 0, WORD(cell));
        InvertCell(hwnd, cell);
        // The cell is stored first because the palette asks for it with TOOL_GETCELL when this
        // arrives. The high word tells a click (0) from a double click (1).
        PostMessage(parent, WM_COMMAND, id, MAKELONG(hwnd, 0));
        return 0;
    }
    case WM_LBUTTONDBLCLK: SendMessage(parent, WM_COMMAND, id, MAKELONG(hwnd, 1)); return 0;
    case TOOL_GETCELL: return GetWindowWord(hwnd, 0);
    // Sets the cell without telling the parent, so no tool command follows.
    case TOOL_SETCELL:
        SetWindowWord(hwnd, 0, WORD(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// --- KVTCOLOR ---

void PaintChip(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // Extra window bytes start at zero, so a chip is black until its first CHIP_SETCOLOR.
    HBRUSH fill = CreateSolidBrush(COLORREF(GetWindowLong(hwnd, 0)));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    Rectangle(dc, 0, 0, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(fill);
    EndPaint(hwnd, &ps);
}

LRESULT ChipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: PaintChip(hwnd); return 0;
    case WM_LBUTTONDOWN:
        PostMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, 0));
        return 0;
    case CHIP_SETCOLOR:
        SetWindowLong(hwnd, 0, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// --- BMPCTRL: the About box's logo, two bitmaps shown in turn ---

struct Logo {
    // Loaded on WM_CREATE and owned by the entry until WM_DESTROY; either may be null.
    HBITMAP bitmaps[2] = {};
    int current = 0;
};

std::map<HWND, Logo>& Logos()
{
    thread_local std::map<HWND, Logo> logos;
    return logos;
}

void PaintLogo(HWND hwnd, const Logo& logo)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (logo.bitmaps[0] && logo.bitmaps[logo.current]) {
        // The first bitmap's size is the source of both.
        BITMAP size{};
        GetObject(logo.bitmaps[0], sizeof size, &size);
        RECT client;
        GetClientRect(hwnd, &client);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, logo.bitmaps[logo.current]);
        StretchBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    // Runs even when no bitmap was drawn: without BeginPaint and EndPaint the window would stay
    // invalid and WM_PAINT would keep coming.
    EndPaint(hwnd, &ps);
}

LRESULT LogoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        Logo& logo = Logos()[hwnd];
        logo.bitmaps[0] = LoadBitmap(controlInstance, "KVTLOGO");
        logo.bitmaps[1] = LoadBitmap(controlInstance, "KVTLOGO1");
        return 0;
    }
    case WM_DESTROY:
        if (auto it = Logos().find(hwnd); it != Logos().end()) {
            for (HBITMAP b : it->second.bitmaps)
                if (b) DeleteObject(b);
            Logos().erase(it);
        }
        return 0;
    case WM_PAINT: PaintLogo(hwnd, Logos()[hwnd]); return 0;
    case WM_LBUTTONDOWN:
        Logos()[hwnd].current ^= 1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool RegisterOne(HINSTANCE instance, const char* name, WNDPROC proc, UINT style, int extra)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    // Bytes kept per window: 2 hold the tool grid's cell, 4 a chip's colour.
    wc.cbWndExtra = extra;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

} // namespace

bool RegisterEditorControls(HINSTANCE instance)
{
    controlInstance = instance;
    // CS_DBLCLKS is what makes Windows send the WM_LBUTTONDBLCLK that ToolProc handles. A class
    // that fails to register ends the chain, and those after it are not tried.
    return RegisterOne(instance, "KVTTOOL", ToolProc, CS_DBLCLKS, 2) &&
        RegisterOne(instance, "KVTCOLOR", ChipProc, CS_DBLCLKS, 4) && RegisterOne(instance, "BMPCTRL", LogoProc, 0, 4);
}

// --- the palette ---

TToolPanel::TToolPanel(TWindowsObject* parent, TModule* module)
    : TDialog(parent, ResourceName("KVTPANEL").c_str(), module)
{}

TToolPanel::~TToolPanel()
{
    // The frame may be gone or hold another panel by now; only a pointer to this one is cleared.
    if (TEditorFrame* frame = EditorFrame(); frame && frame->pToolPanel == this) frame->pToolPanel = nullptr;
}

void TToolPanel::SetupWindow()
{
    TDialog::SetupWindow();
    MoveWindow(GetDlgItem(HWindow, ID_TOOLS), 0, 0, kPanelWidth, kToolHeight, TRUE);
    // The chips overlap by 5 pixels at a corner: this one covers 2 to 26 across, the next 21 to
    // 45.
    MoveWindow(GetDlgItem(HWindow, ID_FORE_CHIP), 2, 218, kChipSide, kChipSide, TRUE);
    MoveWindow(GetDlgItem(HWindow, ID_BACK_CHIP), 21, 237, kChipSide, kChipSide, TRUE);
    // Tools count from 1 and cells from 0: tool 1 is cell 0, and tool 0 falls back to cell 0 as
    // well. The remainder keeps the result within the 18 cells, two columns of nine.
    SendDlgItemMessage(HWindow, ID_TOOLS, TOOL_SETCELL, WORD(std::max(0, TDibWindow::Info.iTool - 1) % 18), 0);
    RefreshChips();
}

void TToolPanel::RefreshChips()
{
    if (!HWindow) return;
    COLORREF fore = TDibWindow::Info.crFore, back = TDibWindow::Info.crBack;
    TEditorFrame* frame = EditorFrame();
    // An active document's own colours take precedence over the shared ones.
    if (TDibWindow* doc = frame ? frame->ActiveDocument() : nullptr) {
        fore = doc->GetColor(0);
        back = doc->GetColor(1);
    }
    SendDlgItemMessage(HWindow, ID_FORE_CHIP, CHIP_SETCOLOR, 0, LPARAM(fore));
    SendDlgItemMessage(HWindow, ID_BACK_CHIP, CHIP_SETCOLOR, 0, LPARAM(back));
}

void TToolPanel::WMCommand(TMessage& msg)
{
    HWND frame = Parent ? Parent->HWindow : 0;
    switch (msg.WParam) {
    case ID_TOOLS: {
        WORD cell = WORD(SendDlgItemMessage(HWindow, ID_TOOLS, TOOL_GETCELL, 0, 0));
        // Cell 3 sends CMD_TOOL_FIRST + 3 after a click and CMD_TOOL_SETTINGS_FIRST + 3 after a
        // double click.
        WORD base = msg.LP.Hi == 0 ? CMD_TOOL_FIRST : CMD_TOOL_SETTINGS_FIRST;
        PostMessage(frame, WM_COMMAND, WORD(base + cell), 0);
        return;
    }
    case ID_FORE_CHIP: PostMessage(frame, WM_COMMAND, CMD_CHOOSE_FORE, 0); return;
    case ID_BACK_CHIP: PostMessage(frame, WM_COMMAND, CMD_CHOOSE_BACK, 0); return;
    }
    TDialog::WMCommand(msg);
}

void TToolPanel::WMGetMinMaxInfo(TMessage& msg)
{
    // The default handling goes first, so that it cannot overwrite the minimum size set below.
    DefWndProc(msg);
    if (auto* mm = LParamToPtr<MINMAXINFO>(msg.LParam))
        mm->ptMinTrackSize = POINT{kPanelWidth, std::int16_t(GetSystemMetrics(SM_CYCAPTION))};
}

DEFINE_RESPONSE_TABLE(TToolPanel, TDialog)
EV_MESSAGE(WM_GETMINMAXINFO, TToolPanel::WMGetMinMaxInfo), END_RESPONSE_TABLE(TToolPanel, TDialog);
