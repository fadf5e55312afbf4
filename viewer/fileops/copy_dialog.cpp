// The copy/move driver (FILECOPY): a dialog that runs the copy engine on a
// 100 ms timer, so that it stays responsive and Cancel is honoured between
// 16 KB blocks.
#include <string>

#include "viewer/fileops/copy_engine.h"
#include "viewer/fileops/fileops_entries.h"
#include "viewer/fileops/library_state.h"

namespace {

using namespace ts::fileops;

constexpr UINT kCopyTimer = 321;
constexpr UINT kCopyPeriodMs = 100;
// One block per 100 ms tick limits a transfer to about 160 KB a second: a file of 1 MB takes 64
// block ticks.
constexpr DWORD kCopyBufferBytes = 16384;

// Lives on FILECOPY's stack while the modal dialog runs. The two strings remember what the
// controls show.
struct CopyDialogState {
    CopyEngine* engine;
    std::string shownSource, shownDestination;
};

// Null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the tests in
// COPYPROC.
CopyDialogState* StateOf(HWND dialog) { return LParamToPtr<CopyDialogState>(GetWindowLong(dialog, DWL_USER)); }

// Relies on each move text following its copy text: kTextReplace gives 16 for a copy and 17 for a
// move.
UINT ModeText(const CopyEngine& e, UINT copyId) { return copyId + (e.Moving() ? 1 : 0); }

void Finish(HWND dialog, std::int16_t result)
{
    // The timer stops first, since EndDialog only marks the dialog for closing and lets the
    // current message finish.
    KillTimer(dialog, kCopyTimer);
    EndDialog(dialog, result);
}

// Shows the pair, and either the replace question or the transfer.
void Show(HWND dialog, CopyDialogState& s, Step step)
{
    const CopyEngine& e = *s.engine;
    // Show runs on each block's tick; comparing first avoids setting an unchanged text again and
    // again.
    if (s.shownSource != e.Source()) SetDlgItemText(dialog, kSourceText, (s.shownSource = e.Source()).c_str());
    if (s.shownDestination != e.Destination())
        SetDlgItemText(dialog, kDestText, (s.shownDestination = e.Destination()).c_str());
    const bool asking = step == Step::AskReplace;
    EnableWindow(GetDlgItem(dialog, IDYES), asking);
    EnableWindow(GetDlgItem(dialog, IDNO), asking);
    if (asking) {
        SetDlgItemText(dialog, kStatusText, LibraryText(ModeText(e, kTextReplace)).c_str());
        // Works only after the EnableWindow calls above, as a disabled button cannot take the
        // focus.
        SetFocus(GetDlgItem(dialog, IDYES));
    } else {
        SetDlgItemText(dialog, kStatusText, e.Transferring() ? LibraryText(ModeText(e, kTextCaption)).c_str() : "");
    }
}

void Advance(HWND dialog, Step step)
{
    CopyDialogState& s = *StateOf(dialog);
    if (step == Step::Finished) return Finish(dialog, s.engine->Result());
    Show(dialog, s, step);
}

BOOL Init(HWND dialog, LPARAM param)
{
    // Has to come first: StateOf in the next line reads this value back.
    SetWindowLong(dialog, DWL_USER, param);
    const CopyEngine& e = *StateOf(dialog)->engine;
    SetWindowText(dialog, LibraryText(ModeText(e, kTextCaption)).c_str());
    SetDlgItemText(dialog, kSourceLabel, LibraryText(ModeText(e, kTextSourceLabel)).c_str());
    SetDlgItemText(dialog, kDestLabel, LibraryText(ModeText(e, kTextDestLabel)).c_str());
    // Ticks are what drives the engine, so without a timer the dialog ends at once, before any
    // pair has been fetched.
    if (!SetTimer(dialog, kCopyTimer, kCopyPeriodMs, nullptr)) EndDialog(dialog, FILEOPS_NOTIMER);
    return TRUE;
}

} // namespace

BOOL COPYPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CopyDialogState* s = msg == WM_INITDIALOG ? nullptr : StateOf(dialog);
    switch (msg) {
    case WM_INITDIALOG: return Init(dialog, lParam);
    case WM_TIMER:
        // Ticks are ignored while the question is open. Tick would return AskReplace again, and
        // Show would pull the focus back to Yes ten times a second.
        if (s && wParam == kCopyTimer && !s->engine->Asking() && !s->engine->Finished()) Advance(dialog, s->engine->Tick());
        return TRUE;
    case WM_COMMAND:
        if (!s) return FALSE;
        switch (static_cast<WORD>(wParam)) {
        case IDYES:
        case IDNO:
            // Answer outside the asking phase would act as an extra tick, so a stray Yes or No is
            // dropped here.
            if (s->engine->Asking()) Advance(dialog, s->engine->Answer(static_cast<WORD>(wParam) == IDYES));
            return TRUE;
        case IDCANCEL:
            // The engine closes its files and deletes the temporary one before the dialog ends
            // with 100.
            s->engine->Cancel();
            Finish(dialog, FILEOPS_STOPPED);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        if (s) s->engine->Cancel();
        Finish(dialog, FILEOPS_STOPPED);
        return TRUE;
    }
    return FALSE;
}

std::int16_t FILECOPY(HWND owner, std::int16_t move, FILEPAIRPROC next)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kCopyBufferBytes);
    BYTE* buffer = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!buffer) {
        if (block) GlobalFree(block);
        return FILEOPS_NOMEMORY;
    }
    // The inner scope destroys the engine, which holds a span over the buffer, before the block is
    // unlocked and freed.
    std::int16_t result;
    {
        CopyEngine engine(move != 0, next, std::span<BYTE>(buffer, kCopyBufferBytes));
        CopyDialogState state{&engine, {}, {}};
        const int r = DialogBoxParam(Lib().instance, DialogResource(kCopyDialog), owner, COPYPROC, PtrToLParam(&state));
        // A dialog that could not be made copies nothing: out of resources.
        if (r < 0) engine.Cancel();
        result = r < 0 ? FILEOPS_NOMEMORY : static_cast<std::int16_t>(r);
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}
