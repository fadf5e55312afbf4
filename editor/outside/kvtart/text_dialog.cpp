// The text tool's dialog: the text, the face among the installed Japanese
// outline faces, the size, bold, horizontal or vertical writing, with a
// preview in the document's colours; OK renders the text for the window.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/outside/dialog_fields.h"
#include "editor/outside/kvtart/colour_view.h"
#include "editor/outside/kvtart/kvtart.h"
#include "platform/gdi/outline_text.h"

namespace ts::kvtart {

namespace {

constexpr int kDialog = 110;
constexpr int kText = 501, kFace = 502, kSize = 503, kBold = 504, kHorizontal = 505, kVertical = 506;
constexpr int kPreview = 507;
constexpr UINT kTooLarge = 1, kCaption = 7;
constexpr const char* kTextViewClass = "KVTTEXTVIEW";
// The preview sets the text at most this size, then fits it in.
constexpr int kPreviewSize = 48;

// What one run of KvtTextDialog edits. Faces that are not installed are left out of the combo, so
// an item's position can differ from its face number and faces translates between them.
struct Editing {
    TextSettings settings;
    std::vector<int> faces; // the combo's items
};

// The dialog and preview procedures get no pointer of their own and find the current Editing here.
// KvtTextDialog sets it before the dialog opens and restores the former value afterwards; the
// preview also copes with null.
thread_local Editing* tEditing = nullptr;

// The buffer has one byte more than the reported length, for the terminator GetWindowText writes.
// The result is then cut at its first zero byte and held to kMaxTextBytes.
std::string TextOf(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, kText);
    std::string text(std::size_t(std::max(0, GetWindowTextLength(edit))) + 1, '\0');
    GetWindowText(edit, text.data(), int(text.size()));
    text.resize(std::min(std::strlen(text.c_str()), kMaxTextBytes));
    return text;
}

// The settings as the fields hold them; the size stays when its text is
// not a number.
void ReadFields(HWND dialog, TextSettings& s)
{
    s.text = TextOf(dialog);
    ts::outside::ReadNumber(dialog, kSize, kMinSize, kMaxSize, s.size);
    const LRESULT item = SendDlgItemMessage(dialog, kFace, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when nothing is selected; the face then stays as it was.
    if (item >= 0 && std::size_t(item) < tEditing->faces.size()) s.face = tEditing->faces[std::size_t(item)];
    s.bold = IsDlgButtonChecked(dialog, kBold) != 0;
    s.vertical = IsDlgButtonChecked(dialog, kVertical) != 0;
}

void Initialise(HWND dialog)
{
    Editing& e = *tEditing;
    ts::outside::CentreOver(dialog, GetParent(dialog));
    const bool japanese = ts::outside::DialogId(0) == 0;
    for (int f = 0; f < gdi::kOutlineFaceCount; ++f) {
        if (!gdi::OutlineFaceAvailable(gdi::OutlineFace(f))) continue;
        SendDlgItemMessage(
            dialog, kFace, CB_ADDSTRING, 0, PtrToLParam(gdi::OutlineFaceName(gdi::OutlineFace(f), japanese)));
        if (f == e.settings.face) SendDlgItemMessage(dialog, kFace, CB_SETCURSEL, WPARAM(e.faces.size()), 0);
        e.faces.push_back(f);
    }
    // With no item selected, as when the stored face is not installed, the first installed one is
    // taken.
    if (SendDlgItemMessage(dialog, kFace, CB_GETCURSEL, 0, 0) < 0)
        SendDlgItemMessage(dialog, kFace, CB_SETCURSEL, 0, 0);
    SetDlgItemText(dialog, kText, e.settings.text.c_str());
    SetDlgItemInt(dialog, kSize, UINT(e.settings.size), FALSE);
    CheckDlgButton(dialog, kBold, e.settings.bold ? 1 : 0);
    CheckRadioButton(dialog, kHorizontal, kVertical, e.settings.vertical ? kVertical : kHorizontal);
    // Start 0 and end -1 select the whole text, so typing replaces it.
    SendDlgItemMessage(dialog, kText, EM_SETSEL, 0, MAKELONG(0, -1));
    SetFocus(GetDlgItem(dialog, kText));
}

// Each message has two strings with neighbouring numbers: 1 or 2 for the text, 7 or 8 for the
// caption. The test on DialogId(0) is the one Initialise uses to pick the language of the face
// names.
void TellTooLarge(HWND owner)
{
    char text[128] = {}, caption[64] = {};
    const UINT english = ts::outside::DialogId(0) == 0 ? 0 : 1;
    LoadString(ModuleInstance(), kTooLarge + english, text, sizeof text);
    LoadString(ModuleInstance(), kCaption + english, caption, sizeof caption);
    MessageBox(owner, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

BOOL TextProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: Initialise(dialog); return FALSE; // the focus is set
    case WM_COMMAND: {
        // The command's id is all of wParam, and the notification code is the high word of lParam,
        // as in 16-bit Windows messages.
        const int id = int(wParam);
        Editing& e = *tEditing;
        if (id == IDOK) {
            int size = 0;
            // The size is first read into a local, so a refused number keeps the dialog open and
            // leaves the settings alone. ReadFields by itself would quietly keep the last good
            // size.
            if (!ts::outside::ReadNumber(dialog, kSize, kMinSize, kMaxSize, size)) {
                ts::outside::Refuse(dialog, kSize);
                return TRUE;
            }
            ReadFields(dialog, e.settings);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        const WORD code = HIWORD(lParam);
        // Every change of a field rereads all of them and repaints the preview; other
        // notifications leave through the FALSE below.
        if ((id == kText || id == kSize) && code == EN_CHANGE) {
            ReadFields(dialog, e.settings);
        } else if ((id == kBold || id == kHorizontal || id == kVertical) && code == BN_CLICKED) {
            ReadFields(dialog, e.settings);
        } else if (id == kFace && code == CBN_SELCHANGE) {
            ReadFields(dialog, e.settings);
        } else {
            return FALSE;
        }
        // No erasing is asked for, since PaintPreview covers every pixel of the control and
        // erasing first would flicker.
        InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, FALSE);
        return TRUE;
    }
    }
    return FALSE;
}

// The preview: the text in the document's colours, fitted into the
// control and centred, on the background colour.
void PaintPreview(HWND hwnd, HDC dc)
{
    RECT r;
    GetClientRect(hwnd, &r);
    const Editing* e = tEditing;
    // At least one pixel each way, so the buffer is never empty even for a collapsed control.
    const int w = std::max(1, int(r.right)), h = std::max(1, int(r.bottom));
    std::vector<BYTE> bgr(std::size_t(w) * std::size_t(h) * 3);
    const TextSettings* s = e ? &e->settings : nullptr;
    // A packed colour has red in its low byte, then green, then blue. The arrays below are filled
    // blue first, as PaintPixels expects: 0x0000FF becomes 0, 0, 255. At depth 8 the low byte is
    // the grey level and serves all three channels.
    auto channel = [](DWORD c, int shift, bool grey) { return int(grey ? c & 0xFF : c >> shift & 0xFF); };
    const bool grey = s && s->depth == 8;
    const int back[3] = {
        s ? channel(s->back, 16, grey) : 255, s ? channel(s->back, 8, grey) : 255, s ? channel(s->back, 0, grey) : 255};
    const int fore[3] = {
        s ? channel(s->fore, 16, grey) : 0, s ? channel(s->fore, 8, grey) : 0, s ? channel(s->fore, 0, grey) : 0};
    gdi::CoverageImage c;
    if (s) {
        gdi::OutlineTextStyle style;
        style.face = s->face == 1 ? gdi::OutlineFace::Mincho : gdi::OutlineFace::Gothic;
        style.pixelSize = std::min(s->size, kPreviewSize);
        style.bold = s->bold;
        style.vertical = s->vertical;
        // Text that cannot be set leaves an empty image, and the preview then shows the plain
        // background.
        if (!gdi::SetOutlineText(s->text, style, c)) c = gdi::CoverageImage{};
    }
    // One scale for both directions, never enlarging.
    const double scale = c.width ? std::min({1.0, double(w - 4) / c.width, double(h - 4) / c.height}) : 1.0;
    // Text 392 wide in a control 200 wide is scaled by 196 / 392 = 0.5 if the height allows,
    // giving cw = 196 and x0 = 2. In a control no more than 4 pixels wide or high, cw or ch is not
    // positive and no pixel passes the test below, so the division by scale is never reached.
    const int cw = int(c.width * scale), ch = int(c.height * scale);
    const int x0 = (w - cw) / 2, y0 = (h - ch) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cover = 0;
            // Each pixel of the control is traced back to one pixel of the text image; the minimum
            // holds the division to the last column and row.
            if (c.width && x >= x0 && x < x0 + cw && y >= y0 && y < y0 + ch)
                cover =
                    c.at(std::min(c.width - 1, int((x - x0) / scale)), std::min(c.height - 1, int((y - y0) / scale)));
            BYTE* p = &bgr[(std::size_t(y) * w + x) * 3];
            // Coverage 0 gives the background and 255 the text colour; 127 rounds the division.
            // Black on white at coverage 128 gives (255 * 127 + 127) / 255 = 127.
            for (int i = 0; i < 3; ++i) p[i] = BYTE((fore[i] * cover + back[i] * (255 - cover) + 127) / 255);
        }
    PaintPixels(dc, r, w, h, bgr);
}

LRESULT TextViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintPreview(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

bool RegisterTextView(HINSTANCE instance)
{
    // Removes a registration left under this name, which would make RegisterClass fail.
    UnregisterClass(kTextViewClass, instance);
    // Zeroing leaves the class without a background brush, so default processing erases nothing
    // before the preview is painted.
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = TextViewProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kTextViewClass;
    return RegisterClass(&wc) != 0;
}

void UnregisterViews(HINSTANCE instance)
{
    UnregisterClass(kTextViewClass, instance);
    UnregisterClass("KVTCOLORVIEW", instance);
}

} // namespace ts::kvtart

HGLOBAL KvtTextDialog(HWND owner, HGLOBAL FAR* block)
{
    using namespace ts::kvtart;
    // Without a block of full length there is nowhere to keep the settings, so the call ends like
    // a cancelled one.
    if (!block || !*block || GlobalSize(*block) < kTextBlockBytes) return 0;
    Editing e;
    e.settings = ReadTextBlock(*block);
    // Saving the outer pointer lets a second text dialog open on the same thread while the first
    // is still running.
    Editing* outer = tEditing;
    tEditing = &e;
    const int id = ts::outside::DialogId(kDialog);
    HGLOBAL result = 0;
    // Runs until the user cancels, the text is blank or a picture is made. When RenderText returns
    // 0 the user is told and the dialog opens again over the same Editing.
    for (;;) {
        if (DialogBox(ModuleInstance(), MAKEINTRESOURCE(id), owner, TextProc) != IDOK) break;
        // What was typed is kept for the next use even when nothing is drawn.
        WriteTextBlock(block, e.settings);
        int width = 0, height = 0;
        bool any = false;
        // Spaces and line ends alone count as no text: the caller gets 0, though the block already
        // holds what was typed.
        for (char ch : e.settings.text) any = any || (ch != '\r' && ch != '\n' && ch != ' ');
        if (!any) break;
        result = RenderText(e.settings, width, height);
        if (result) {
            // WriteTextBlock may have replaced the handle, so it is taken from *block again here.
            WriteTextRect(*block, width, height);
            break;
        }
        TellTooLarge(owner);
    }
    tEditing = outer;
    return result;
}
