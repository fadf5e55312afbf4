// The Channel menu: split and merge, the mode changes, duplicate, the
// constant image and the two-operand calculations. Every result opens as a
// new document; operands are found by their documents' captions.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/adjust_commands.h"
#include "editor/app/channel_dialogs.h"
#include "editor/app/channel_rules.h"
#include "editor/app/command_ids.h"
#include "editor/app/editor_frame.h"
#include "editor/app/editor_texts.h"

namespace tsedit {

namespace {

// Clear() gives up the memory block, which a plain delete leaves alive; SelectAlpha relies on that
// difference.
void Release(TDib* image)
{
    if (!image) return;
    image->Clear();
    delete image;
}

// An image the command owns until it hands it to a new document.
using Owned = std::unique_ptr<TDib, void (*)(TDib*)>;
// A null image is allowed and simply makes an empty owner, so results can be wrapped before they
// are tested.
Owned Own(TDib* image) { return Owned(image, Release); }

// The class name is compared before the handle is looked up as a window object, so other child
// windows give null at once. A longer class name is cut to 15 characters and still cannot match.
TDibWindow* AsDocument(HWND hwnd)
{
    char name[16] = {};
    ::GetClassName(hwnd, name, sizeof name);
    if (std::strcmp(name, "KVTCHILD") != 0) return nullptr;
    return dynamic_cast<TDibWindow*>(TWindowsObject::FromHandle(hwnd));
}

// The frame's document windows in child order.
std::vector<TDibWindow*> Documents(TEditorFrame& frame)
{
    std::vector<TDibWindow*> out;
    if (!frame.ClientWnd || !frame.ClientWnd->HWindow) return out;
    // GW_CHILD starts at the top of the Z order, so the topmost document comes first. Documents
    // without a bitmap are left out, which is why callers of Resolve use the Dib without testing
    // it.
    for (HWND w = GetWindow(frame.ClientWnd->HWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (TDibWindow* doc = AsDocument(w); doc && doc->Dib && doc->Dib->hDib) out.push_back(doc);
    return out;
}

std::string CaptionOf(TDibWindow* doc) { return doc->lpszCaption ? doc->lpszCaption : ""; }

// With greyOnly, just the documents of one byte per pixel are listed: the possible sources for
// merging, alpha and masks.
std::vector<std::string> Captions(TEditorFrame& frame, bool greyOnly)
{
    std::vector<std::string> out;
    for (TDibWindow* doc : Documents(frame))
        if (!greyOnly || doc->wBytesPerPixel == 1) out.push_back(CaptionOf(doc));
    return out;
}

// The first document with that caption.
TDibWindow* Resolve(TEditorFrame& frame, const std::string& caption)
{
    // The list is built anew on each call, so a caption that no longer belongs to an open document
    // gives null.
    for (TDibWindow* doc : Documents(frame))
        if (CaptionOf(doc) == caption) return doc;
    return nullptr;
}

void NoData(TEditorFrame& frame)
{
    ShowMessage(frame.HWindow, "データがありません。\x01No data.",
        "エラー\x01"
        "Error",
        MB_OK);
}

// Takes the image over in every case: a missing or empty one is dropped here, a good one is
// released to the new document.
void Open(TEditorFrame& frame, Owned image, const char* fileName = nullptr)
{
    if (!image || !image->hDib) return;
    frame.OpenDocument(fileName, image.release(), 0);
}

// --- split and merge ---

void Split(TEditorFrame& frame, TDibWindow* doc)
{
    // The suffixes decide how many planes are separated, one new document for each. No suffixes
    // means the picture cannot be split.
    std::vector<std::string> suffixes = SplitSuffixes(doc->wBytesPerPixel, doc->Dib->Mode);
    if (suffixes.empty()) return;
    TDib* planes[4] = {};
    if (!doc->Dib->Separate(int(suffixes.size()), planes)) return;
    // Untitled documents pass null, so that SplitChannelName does not build on a file name that
    // was never given.
    const char* name = !doc->bUntitled && doc->lpszFileName ? doc->lpszFileName : nullptr;
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        // A plane that is missing does not keep the others from opening.
        if (!planes[i]) continue;
        std::string file = SplitChannelName(name, suffixes[i]);
        Open(frame, Own(planes[i]), file.c_str());
    }
}

// The dialog returns captions. They are resolved to images, a result large enough for them is
// allocated, and the image's own Merge fills it.
void Merge(TEditorFrame& frame)
{
    TMergeData data;
    data.greys = Captions(frame, true);
    if (data.greys.empty()) return NoData(frame);
    if (frame.GetModule()->ExecDialog(new TMergeDialog(&frame, &data)) != IDOK) return;
    // CMYK, list entry 1, takes four greys and the other modes three. The same number gives the
    // depth: 32 or 24 bits.
    int n = data.mode == 1 ? 4 : 3;
    TDib* sources[4] = {};
    std::vector<ImageSize> sizes;
    for (int i = 0; i < n; ++i) {
        TDibWindow* doc = Resolve(frame, data.source[i]);
        // Given up before anything is allocated; the sources stay the property of their documents.
        if (!doc) return;
        sources[i] = doc->Dib;
        sizes.push_back({sources[i]->Header.biWidth, sources[i]->Header.biHeight});
    }
    ImageSize size = LargestSize(sizes);
    Owned result = Own(new TDib(WORD(8 * n), DWORD(size.width), DWORD(size.height)));
    if (!result->hDib) return;
    // The list index moves up by one to become the image's Mode: CMYK is 1 in the dialog and 2
    // here.
    result->Mode = std::int16_t(data.mode + 1);
    if (!result->Merge(n, sources)) return;
    Open(frame, std::move(result));
}

// --- the alpha channel ---

// A grey document's picture becomes the active document's alpha channel.
void SelectAlpha(TEditorFrame& frame, TDibWindow* doc)
{
    TAlphaData data;
    data.greys = Captions(frame, true);
    if (data.greys.empty()) return NoData(frame);
    if (frame.GetModule()->ExecDialog(new TAlphaDialog(&frame, &data)) != IDOK) return;
    TDibWindow* source = Resolve(frame, data.source);
    if (!source) return;
    // Works on a duplicate, so the source document keeps its own block, even when it is the active
    // document itself.
    TDib* copy = source->Dib->DibDup();
    if (!copy) return;
    // The handle has to be saved before the wrapper goes. From here until SetHandle succeeds, this
    // function owns the block.
    HGLOBAL block = copy->hDib;
    delete copy; // its block goes on to the floating image
    doc->FloatDib->Clear();
    // When the handle is refused nobody else has taken the block, so it is freed here. The former
    // floating image is already cleared by then.
    if (!doc->FloatDib->SetHandle(UINT(block))) {
        GlobalFree(block);
        return;
    }
    doc->Alpha();
}

// --- modes, duplicate, constant ---

void Convert(TEditorFrame& frame, TDibWindow* doc, UINT id)
{
    // Changes of depth open a new document. RGB, HSL and HSB all have three bytes per pixel, so
    // switching among them just changes the Mode of the active picture and leaves its pixels
    // alone.
    TDib* image = doc->Dib;
    int bytes = doc->wBytesPerPixel;
    TDib* result = nullptr;
    int mode = MODE_RGB;
    switch (id) {
    case CMD_MODE_GREY:
        if (bytes == 1) return;
        result = image->Dib24to8();
        mode = MODE_GREY;
        break;
    case CMD_MODE_RGB:
        // Already three bytes per pixel: only the label changes and no document opens.
        if (bytes == 3) {
            image->Mode = MODE_RGB;
            frame.RefreshMenu();
            return;
        }
        // A depth with no conversion leaves the result null, and the test after the switch then
        // ends the command quietly.
        result = bytes == 1 ? image->Dib8to24() : bytes == 4 ? image->Dib32to24() : nullptr;
        break;
    case CMD_MODE_CMYK:
        result = bytes == 1 ? image->Dib8to32() : bytes == 3 ? image->Dib24to32() : nullptr;
        mode = MODE_CMYK;
        break;
    case CMD_MODE_HSL:
    case CMD_MODE_HSB:
        // Pictures of another depth are left as they are; they have to be converted to RGB first.
        if (bytes == 3) image->Mode = id == CMD_MODE_HSL ? MODE_HSL : MODE_HSB;
        frame.RefreshMenu();
        return;
    default: return;
    }
    if (!result) return;
    result->Mode = std::int16_t(mode);
    Open(frame, Own(result));
}

void Duplicate(TEditorFrame& frame, TDibWindow* doc)
{
    TDib* copy = doc->Dib->DibDup();
    if (!copy) return;
    // Set explicitly, so that the copy of an HSL picture is labelled HSL too. The copy opens
    // without a file name.
    copy->Mode = doc->Dib->Mode;
    Open(frame, Own(copy));
}

void Constant(TEditorFrame& frame, TDibWindow* doc)
{
    char buffer[4];
    wsprintf(buffer, "%d", int(frame.iGreyValue) % 1000);
    std::string caption = Text("グレイスケール\x01Grey Level"), prompt = Text("設定する値(0-255):\x01Value (0-255):");
    if (frame.GetModule()->ExecDialog(
            new TInputDialog(&frame, caption.c_str(), prompt.c_str(), buffer, sizeof buffer)) != IDOK)
        return;
    // Ends the text whatever the dialog left in the last place, before it is parsed.
    buffer[sizeof buffer - 1] = 0;
    int value = LeadingInteger(buffer);
    // Remembers the number as typed, limited to 16 bits, whereas the picture gets what
    // ConstantLevel makes of it. After an entry of 300 the next dialog offers 300 again.
    frame.iGreyValue = std::int16_t(std::clamp(value, -32768, 32767));
    TDib* result = doc->Dib->DibConst(ConstantLevel(value));
    if (result) Open(frame, Own(result));
}

// --- calculations ---

struct Calculation {
    UINT id;
    const char* caption;
    int kind; // the dialog: 1 plain, 2 scale and offset, 3 percentage, 4 mask
};

// RunChannelCommand recognises a calculation by this table, and Run has its own switch on the same
// numbers. A new entry needs a case there as well, or Run returns 0 and no document opens.
constexpr Calculation kCalculations[] = {{380,
                                             "加算\x01"
                                             "Add",
                                             2},
    {381, "減算\x01Subtract", 2}, {382, "ﾎﾟｼﾞ合成\x01Multiply", 1},
    {383,
        "差\x01"
        "Difference",
        1},
    {384, "明るい点\x01Lighter", 1},
    {385,
        "暗い点\x01"
        "Darker",
        1},
    {386, "ﾈｶﾞ合成\x01Screen", 1},
    {387,
        "ﾌﾞﾚﾝﾄﾞ\x01"
        "Blend",
        3},
    {388, "ﾏｽｸ合成\x01Mask Composite", 4}};

// Writes into the result, which must be allocated already. Scale and value matter to add and
// subtract, value alone to blend; the rest ignore both. Zero means failure to Calculate.
int Run(UINT id, TDib& result, TDib** ops, const TCalcData& d)
{
    switch (id) {
    case 380: return result.DibAdd(ops, d.scale, d.value);
    case 381: return result.DibSub(ops, d.scale, d.value);
    case 382: return result.DibMul(ops);
    case 383: return result.DibDiff(ops);
    case 384: return result.DibLighter(ops);
    case 385: return result.DibDarker(ops);
    case 386: return result.DibScreen(ops);
    case 387: return result.DibBlend(ops, BYTE(d.value));
    case 388: return result.DibComposite(ops);
    default: return 0;
    }
}

// Copies the rows of the one-channel `part` into the top-left corner of the
// one-channel `whole` (as far as both reach).
void CopyCorner(TDib& whole, TDib& part)
{
    LONG w = std::min(whole.Header.biWidth, part.Header.biWidth);
    LONG h = std::min(whole.Header.biHeight, part.Header.biHeight);
    for (LONG y = 0; y < h; ++y) {
        BYTE* to = whole.GetLinePointer(DWORD(y));
        BYTE* from = part.GetLinePointer(DWORD(y));
        // One channel is one byte per pixel, so the width is also the number of bytes to copy.
        if (to && from) std::memcpy(to, from, std::size_t(w));
        // These pair with the two GetLinePointer calls of this row and therefore belong inside the
        // loop.
        GlobalUnlock(whole.hDib);
        GlobalUnlock(part.hDib);
    }
}

// The calculated channel back in a copy of the operand's whole picture, or
// null when that copy cannot be made (the result then opens as computed).
TDib* Reinsert(TDib& result, TDib& picture, int channel)
{
    // Duplicates the picture, takes the channel out as a plane, overwrites part of it and puts it
    // back. The operand's own document is not changed, and leaving early frees whatever was made
    // so far.
    Owned copy = Own(picture.DibDup());
    if (!copy) return nullptr;
    copy->Mode = picture.Mode;
    Owned plane = Own(copy->DibGet(WORD(channel)));
    if (!plane) return nullptr;
    // The result may be smaller than the picture. With a 60 x 50 result and a 100 x 80 picture,
    // the first 60 pixels of rows 0 to 49 change and the rest keeps the operand's values.
    CopyCorner(*plane, result);
    copy->DibPut(plane.get(), WORD(channel));
    return copy.release();
}

// Runs in stages: ask, resolve captions to pictures, extract single channels, allocate the result,
// compute, and perhaps put the channel back. Each stage that fails returns without opening
// anything, and the owners free what exists.
void Calculate(TEditorFrame& frame, const Calculation& calc)
{
    TCalcData data;
    data.documents = Captions(frame, false);
    data.greys = Captions(frame, true);
    if (data.documents.empty() || (calc.kind == 4 && data.greys.empty())) return NoData(frame);
    // The dialog calls this while it is open, to fill the channel list for a caption. It gives 0
    // when the caption matches no document.
    data.modeOf = [&frame](const std::string& caption) {
        TDibWindow* doc = Resolve(frame, caption);
        return doc ? int(doc->Dib->Mode) : 0;
    };
    // The frame keeps the last settings of add, subtract and blend, each apart from the others,
    // and they are offered again here.
    if (calc.id == 380) data.scale = frame.dAddScale, data.value = frame.iAddOffset;
    if (calc.id == 381) data.scale = frame.dSubScale, data.value = frame.iSubOffset;
    if (calc.id == 387) data.value = frame.ucBlendRatio;
    if (frame.GetModule()->ExecDialog(new TCalcDialog(&frame, calc.kind, Text(calc.caption), &data)) != IDOK) return;

    TDib* pictures[3] = {};
    for (int k = 0; k < 2; ++k) {
        TDibWindow* doc = Resolve(frame, data.operand[k]);
        if (!doc) return;
        pictures[k] = doc->Dib;
    }
    if (calc.kind == 4) {
        TDibWindow* mask = Resolve(frame, data.mask);
        if (!mask) return;
        pictures[2] = mask->Dib;
    }
    // A channel of a colour picture takes part as a grey image of its own.
    Owned extracted[2] = {Own(nullptr), Own(nullptr)};
    // Starts with the whole pictures; an extracted channel takes the place of its picture below.
    // These pointers own nothing, so extracted must live until Run is done.
    TDib* ops[3] = {pictures[0], pictures[1], pictures[2]};
    for (int k = 0; k < 2; ++k) {
        // Channel 0 stands for the whole picture. A grey picture is used directly, whatever
        // channel was chosen.
        if (pictures[k]->Mode == MODE_GREY || data.channel[k] == 0) continue;
        extracted[k] = Own(pictures[k]->DibGet(WORD(data.channel[k])));
        if (!extracted[k]) return;
        ops[k] = extracted[k].get();
    }
    int operands = calc.kind == 4 ? 3 : 2;
    std::vector<ImageSize> sizes;
    int bits = 0;
    for (int k = 0; k < operands; ++k) {
        sizes.push_back({ops[k]->Header.biWidth, ops[k]->Header.biHeight});
        // The deepest operand sets the depth: a grey picture of 8 bits with a colour one of 24
        // gives 24. A mask is counted too.
        bits = std::max<int>(bits, ops[k]->Header.biBitCount);
    }
    // Unlike Merge, a calculation is limited to the smallest size among the operands.
    ImageSize size = SmallestSize(sizes);
    Owned result = Own(new TDib(WORD(bits), DWORD(size.width), DWORD(size.height)));
    if (!result->hDib) return;
    // Stored once the result exists, so cancelling the dialog or running out of memory keeps the
    // former settings.
    if (calc.id == 380) frame.dAddScale = data.scale, frame.iAddOffset = std::int16_t(data.value);
    if (calc.id == 381) frame.dSubScale = data.scale, frame.iSubOffset = std::int16_t(data.value);
    if (calc.id == 387) frame.ucBlendRatio = BYTE(data.value);
    if (!Run(calc.id, *result, ops, data)) return;
    // Answers 0 for none, otherwise the operand counted from 1, hence the - 1 below: 2 selects
    // pictures[1] and channel[1].
    int which = ReinsertedOperand(bool(extracted[0]), bool(extracted[1]), result->Header.biBitCount);
    if (which)
        if (TDib* whole = Reinsert(*result, *pictures[which - 1], data.channel[which - 1])) result = Own(whole);
    Open(frame, std::move(result));
}

} // namespace

// False means just that the id is not one of these commands. A known id gives true even when it is
// cancelled, fails or finds no document.
bool RunChannelCommand(TEditorFrame& frame, UINT id)
{
    const Calculation* calc = nullptr;
    for (const Calculation& c : kCalculations)
        if (c.id == id) calc = &c;
    bool known = calc || id == CMD_SPLIT || id == CMD_MERGE || id == CMD_ALPHA_SELECT || id == CMD_DUPLICATE ||
        id == CMD_CONSTANT || id == CMD_MODE_GREY || id == CMD_MODE_RGB || id == CMD_MODE_CMYK || id == CMD_MODE_HSL ||
        id == CMD_MODE_HSB;
    if (!known) return false;
    TDibWindow* doc = frame.ActiveDocument();
    // Applies to all the commands, so even Merge, which does not use the active document, needs
    // one with a bitmap.
    if (!doc || !doc->Dib || !doc->Dib->hDib) return true;
    if (calc)
        Calculate(frame, *calc);
    else if (id == CMD_SPLIT)
        Split(frame, doc);
    else if (id == CMD_MERGE)
        Merge(frame);
    else if (id == CMD_ALPHA_SELECT)
        SelectAlpha(frame, doc);
    else if (id == CMD_DUPLICATE)
        Duplicate(frame, doc);
    else if (id == CMD_CONSTANT)
        Constant(frame, doc);
    else
        Convert(frame, doc, id);
    // Refreshed after each command that was started, including those the user cancelled.
    frame.RefreshMenu();
    return true;
}

} // namespace tsedit
