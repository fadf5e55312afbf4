// Printing from the editor through the print server, and the clipboard
// exchange with another program, driven as a user would: File Print and its
// dialog give a PDF whose rendered page (pdftoppm) shows the picture;
// Printer Setup's choices shape the pages; without a server the user is
// told and nothing stays greyed or allocated. Copy, then another program
// reads the clipboard at each format and depth setting; a picture another
// program put there is pasted into a document, a malformed one refused.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/app/command_ids.h"
#include "tests/editor/app/clip_peer_state.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/support/host_tools.h"
#include "tests/support/pnm_file.h"
#include "tests/support/program_dir.h"
#include "tests/support/temp_dir.h"

using namespace editortest;
using namespace tsedit;
using ts::harness::ChooseItem;
using ts::harness::ClickItem;
using ts::harness::FillEdit;
using ts::harness::FrontDialog;
using ts::harness::ReadDialogItem;

namespace {

// The printer's paper, orientation and copies as PRINT.INI stores them.
std::string ReadIni(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Near(COLORREF a, COLORREF b)
{
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
        std::abs(GetBValue(a) - GetBValue(b))});
}

class Printing : public Editor {
protected:
    // Opens the print dialog of the server for the active document.
    HWND OpenPrintDialog()
    {
        Command(CMD_PRINT);
        HWND d = FrontDialog();
        EXPECT_NE(d, HWND(0));
        return d;
    }
    std::size_t printedBefore = ts::harness::PrintedDocuments().size();
};

} // namespace

TEST_F(Printing, PrintFromTheEditorGivesAPdfShowingThePicture)
{
    Start(Picture("PHOTO.BMP"));
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    HWND d = OpenPrintDialog();
    ASSERT_NE(d, HWND(0));
    ts::user::ControlInfo ok;
    ASSERT_TRUE(ReadDialogItem(d, IDOK, ok));
    EXPECT_EQ(ok.text, Sjis("印刷"));
    // While the server has the request, both items are greyed.
    EXPECT_TRUE(Item(CMD_PRINT).grey);
    EXPECT_TRUE(Item(CMD_PRINTER_SETUP).grey);
    ASSERT_TRUE(ClickItem(session, FrontDialog(), IDOK));
    session.Run();
    const auto& printed = ts::harness::PrintedDocuments();
    ASSERT_EQ(printed.size(), printedBefore + 1);
    const ts::user::PrintedDocument& doc = printed.back();
    EXPECT_EQ(doc.name, "PHOTO.BMP");
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_FALSE(doc.pdf.empty());
    // The conversation is over: the server has gone, the items are back,
    // and no block or atom of the request is left.
    EXPECT_EQ(session.LiveTasks(), 1);
    OpenAndCloseMenu();
    EXPECT_FALSE(Item(CMD_PRINT).grey);
    EXPECT_FALSE(Item(CMD_PRINTER_SETUP).grey);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    for (const char* name : {"Print", "DDE_PRINT DDE_DEVICE", "DDE_PRINT", "C:\\PHOTO.BMP"})
        EXPECT_EQ(GlobalFindAtom(name), 0) << name;

    // An A4 page at 30 dpi: the picture fitted inside the margins, centred.
    ASSERT_TRUE(tstest::HaveTool("pdftoppm"));
    tstest::TempDir out("print");
    ASSERT_TRUE(tstest::RunQuiet("pdftoppm -r 30 '" + doc.pdf + "' '" + out / "page" + "'"));
    tstest::PnmPicture page;
    ASSERT_TRUE(tstest::ReadPnm(out / "page-1.ppm", page));
    EXPECT_EQ(page.width, 248);
    EXPECT_EQ(page.height, 351);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &page.rgb[(std::size_t(y) * std::size_t(page.width) + std::size_t(x)) * 3];
        return COLORREF(RGB(p[0], p[1], p[2]));
    };
    // The picture is 64 x 48 of (3x, 5y, 128), 224 x 168 on this page.
    EXPECT_LE(Near(at(124, 175), RGB(96, 120, 128)), 8);
    EXPECT_LE(Near(at(124 - 100, 175 - 75), RGB(3 * 3, 3 * 5, 128)), 12);
    EXPECT_LE(Near(at(124 + 100, 175 + 75), RGB(60 * 3, 45 * 5, 128)), 12);
    EXPECT_LE(Near(at(5, 5), RGB(255, 255, 255)), 2);
    EXPECT_LE(Near(at(124, 50), RGB(255, 255, 255)), 2);
}

TEST_F(Printing, PrinterSetupChoicesShapeThePages)
{
    Start(Picture("PHOTO.BMP"));
    Command(CMD_PRINTER_SETUP);
    HWND d = FrontDialog();
    ASSERT_NE(d, HWND(0));
    EXPECT_TRUE(Item(CMD_PRINT).grey);
    ASSERT_TRUE(ChooseItem(session, d, 101, 5)); // Letter
    ASSERT_TRUE(ClickItem(session, d, 202)); // landscape
    ASSERT_TRUE(ClickItem(session, d, 204)); // at the picture's own size
    ASSERT_TRUE(FillEdit(session, d, 105, "2"));
    ASSERT_TRUE(ClickItem(session, d, IDOK));
    EXPECT_EQ(session.LiveTasks(), 1);
    EXPECT_EQ(ts::harness::PrintedDocuments().size(), printedBefore);
    std::string ini = ReadIni(session.userRoot() + "/WINDOWS/PRINT.INI");
    EXPECT_NE(ini.find("paper=Letter"), std::string::npos) << ini;
    EXPECT_NE(ini.find("copies=2"), std::string::npos) << ini;

    // The print dialog starts from the stored choices; 0 copies is refused.
    d = OpenPrintDialog();
    ts::user::ControlInfo c;
    ASSERT_TRUE(ReadDialogItem(d, 202, c));
    EXPECT_EQ(c.check, 1);
    ASSERT_TRUE(ReadDialogItem(d, 204, c));
    EXPECT_EQ(c.check, 1);
    ASSERT_TRUE(FillEdit(session, d, 105, "0"));
    session.AnswerMessageBox(IDOK);
    ASSERT_TRUE(ClickItem(session, d, IDOK));
    EXPECT_EQ(FrontDialog(), d);
    ASSERT_TRUE(FillEdit(session, d, 105, "2"));
    ASSERT_TRUE(ClickItem(session, d, IDOK));
    const ts::user::PrintedDocument& doc = ts::harness::PrintedDocuments().back();
    ASSERT_EQ(doc.pages.size(), 2u);
    // Letter turned: 11 x 8.5 inches at the printer's 300 dpi; the picture
    // (2835 pixels a metre, 72 a inch) 64 x 48 points: 267 x 200 dots.
    tstest::PnmPicture page;
    ASSERT_TRUE(tstest::HaveTool("convert"));
    tstest::TempDir out("print");
    ASSERT_TRUE(tstest::RunQuiet("convert '" + doc.pages[1] + "' '" + out / "p.ppm" + "'"));
    ASSERT_TRUE(tstest::ReadPnm(out / "p.ppm", page));
    EXPECT_EQ(page.width, 3300);
    EXPECT_EQ(page.height, 2550);
    int left = 0;
    const int mid = page.height / 2;
    while (left < page.width && page.rgb[(std::size_t(mid) * std::size_t(page.width) + std::size_t(left)) * 3] == 255)
        ++left;
    int right = left;
    while (right < page.width &&
        page.rgb[(std::size_t(mid) * std::size_t(page.width) + std::size_t(right)) * 3 + 2] == 128)
        ++right;
    EXPECT_NEAR(right - left, 267, 2);
    EXPECT_NEAR(left, (3300 - 267) / 2, 2);
}

TEST(NoPrintServer, PrintTellsTheUserAndLeavesNothingOutstanding)
{
    tstest::TempDir dir("noprint");
    namespace fs = std::filesystem;
    ASSERT_TRUE(tstest::MirrorProgramDir(TS_PROGRAM_DIR, dir.path(), {}, {"print.so"}));
    ts::harness::Options o;
    o.programDir = dir.path();
    ts::harness::Session session(o);
    ASSERT_TRUE(session.ok());
    WriteBmp(session.userRoot() + "/PHOTO.BMP", 24, 16, 16, [](int, int) { return DWORD(0x808080); });
    ASSERT_GE(session.Start("tsedit C:\\PHOTO.BMP"), 32);
    ts::user::WindowInfo w;
    ASSERT_TRUE(session.FindWindow("KVTAPP", w));
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    for (UINT command : {UINT(CMD_PRINT), UINT(CMD_PRINTER_SETUP), UINT(CMD_PRINT)}) {
        session.AnswerMessageBox(IDOK);
        PostMessage(w.hwnd, WM_COMMAND, command, 0);
        session.Run();
    }
    ASSERT_EQ(session.MessageBoxes().size(), 3u);
    EXPECT_NE(session.MessageBoxes().back().text.find("PRINT.EXE"), std::string::npos);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    for (const char* name : {"Print", "DDE_PRINT DDE_DEVICE", "DDE_PRINT", "[DDE_DEVICE]", "C:\\PHOTO.BMP"})
        EXPECT_EQ(GlobalFindAtom(name), 0) << name;
    HMENU bar = GetMenu(w.hwnd);
    // Print is not greyed: the enabling routine runs when the menu opens.
    SendMessage(w.hwnd, WM_INITMENU, WPARAM(bar), 0);
    EXPECT_FALSE(GetMenuState(bar, CMD_PRINT, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(bar, CMD_PRINTER_SETUP, MF_BYCOMMAND) & MF_GRAYED);
}

// --- the clipboard ---

namespace {

class Clipboard : public Editor {
protected:
    Clipboard() = default;
    explicit Clipboard(int depth) : Editor(ScreenOf(depth)) {}
    static ts::harness::Options ScreenOf(int depth)
    {
        ts::harness::Options o;
        o.depth = depth;
        return o;
    }

    void StartPeer()
    {
        ASSERT_GE(session.Start("clippeer"), 32);
        ts::user::WindowInfo w;
        ASSERT_TRUE(session.FindWindow("ClipPeer", w));
        peer = w.hwnd;
        auto get = ts::ProcAs<ClipPeerState* (*)()>(GetProcAddress(GetModuleHandle("CLIPPEER"), "CLIPPEERSTATE"));
        ASSERT_TRUE(get);
        state = get();
    }
    // The peer comes to the front as the active program.
    void ActivatePeer() { PeerCommand(kPeerActivate); }
    void ActivateEditor()
    {
        RECT r;
        GetWindowRect(frame, &r);
        session.Click(r.left + 200, r.bottom - 10);
    }
    void PeerCommand(WPARAM id)
    {
        PostMessage(peer, WM_COMMAND, id, 0);
        session.Run();
    }
    // The clipboard settings dialog with entry `index` chosen.
    void ChooseClipboardFormat(int index)
    {
        Command(CMD_CLIPBOARD_SETTINGS);
        HWND d = FrontDialog();
        ASSERT_NE(d, HWND(0));
        ASSERT_TRUE(ChooseItem(session, d, 121, index));
        ASSERT_TRUE(ClickItem(session, d, IDOK));
    }

    HWND peer = 0;
    ClipPeerState* state = nullptr;
};

struct ExportCase {
    int entry; // the settings' combo entry
    UINT format; // what the other program finds
    int bits, planes; // of the DIB or the bitmap
    bool palette;
    bool exact; // the picture's own colours
};

} // namespace

TEST_F(Clipboard, CopyThenAnotherProgramReadsEachFormatAndDepth)
{
    const ExportCase cases[] = {
        {-1, CF_BITMAP, 24, 1, false, true}, // as the editor starts: DDB(Color)
        {1, CF_BITMAP, 1, 1, true, false},
        {2, CF_DIB, 24, 0, false, true},
        {0, CF_BITMAP, 24, 1, false, true},
    };
    Start(Picture("PHOTO.BMP"));
    StartPeer();
    for (const ExportCase& c : cases) {
        ActivateEditor();
        if (c.entry >= 0) ChooseClipboardFormat(c.entry);
        Command(CMD_SELECT_ALL);
        Command(CMD_COPY);
        ActivatePeer();
        PeerCommand(kPeerRead);
        ASSERT_EQ(state->format, c.format) << c.entry;
        EXPECT_EQ(state->width, 64);
        EXPECT_EQ(state->height, 48);
        EXPECT_EQ(state->bits, c.bits) << c.entry;
        if (c.format == CF_BITMAP) {
            EXPECT_EQ(state->planes, c.planes) << c.entry;
        }
        EXPECT_EQ(state->palette, c.palette) << c.entry;
        for (int y = 0; y < 48; y += 7)
            for (int x = 0; x < 64; x += 9) {
                COLORREF got = state->At(x, y);
                if (c.exact) {
                    EXPECT_EQ(got, RGB(x * 3, y * 5, 128)) << c.entry << " " << x << "," << y;
                } else {
                    EXPECT_TRUE(got == RGB(0, 0, 0) || got == RGB(255, 255, 255)) << c.entry;
                }
            }
    }
}

TEST_F(Clipboard, SelectionGoesOutOnTheBackgroundColour)
{
    Start(Picture("PHOTO.BMP"));
    StartPeer();
    ActivateEditor();
    ChooseClipboardFormat(2);
    // An elliptical selection: the corners of its rectangle are background.
    ts::user::WindowInfo doc = Documents().at(0);
    POINT o = ImageOrigin(doc);
    Command(CMD_TOOL_FIRST + 1); // the ellipse
    session.Drag(o.x + 4, o.y + 4, o.x + 44, o.y + 34);
    Command(CMD_COPY);
    ActivatePeer();
    PeerCommand(kPeerRead);
    ASSERT_EQ(state->format, CF_DIB);
    ASSERT_GT(state->width, 30);
    EXPECT_EQ(state->At(0, 0), RGB(255, 255, 255));
    int cx = state->width / 2, cy = state->height / 2;
    EXPECT_EQ(state->At(cx, cy), RGB((4 + cx) * 3, (4 + cy) * 5, 128));
}

TEST_F(Clipboard, APictureAnotherProgramPutIsPastedAndAMalformedOneRefused)
{
    Start(Picture("PHOTO.BMP"));
    StartPeer();
    ts::user::WindowInfo doc = Documents().at(0);
    ActivateEditor();
    POINT o = ImageOrigin(doc);
    // The editor's own copy first: the top-left 8 x 8 of the picture.
    Command(CMD_TOOL_FIRST);
    session.Drag(o.x, o.y, o.x + 8, o.y + 8);
    Command(CMD_COPY);

    ActivatePeer();
    PeerCommand(kPeerPutBroken);
    ActivateEditor();
    Command(CMD_PASTE);
    session.Click(o.x + 30, o.y + 20);
    session.MoveMouse(300, 700); // the cursor off the pixels read
    Command(CMD_DESELECT_ALL); // and the selection's frame
    // The malformed picture was refused: the editor's own copy is pasted.
    EXPECT_EQ(session.Pixel(o.x + 30, o.y + 20), RGB(0, 0, 128));
    EXPECT_EQ(session.Pixel(o.x + 31, o.y + 21), RGB(3, 5, 128));

    for (WPARAM put : {kPeerPutDib, kPeerPutDib32}) {
        ActivatePeer();
        PeerCommand(put);
        ActivateEditor();
        Command(CMD_PASTE);
        session.Click(o.x + 40, o.y + 10);
        session.MoveMouse(300, 700);
        Command(CMD_DESELECT_ALL);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(session.Pixel(o.x + 40 + x, o.y + 10 + y), PeerColour(x, y)) << put << " " << x << "," << y;
    }
    // Back in the editor with its own picture on the clipboard, nothing changes.
    Command(CMD_SELECT_ALL);
    Command(CMD_COPY);
    ActivatePeer();
    ActivateEditor();
    ActivatePeer();
    PeerCommand(kPeerRead);
    EXPECT_EQ(state->width, 64);
}

namespace {

class ClipboardOn8Bits : public Clipboard {
protected:
    ClipboardOn8Bits() : Clipboard(8) {}
};

} // namespace

TEST_F(ClipboardOn8Bits, ColourPicturesGoOutAtTheDisplaysDepthWithAPalette)
{
    Start(Picture("PHOTO.BMP"));
    StartPeer();
    for (int entry : {0, 2}) {
        ActivateEditor();
        ChooseClipboardFormat(entry);
        Command(CMD_SELECT_ALL);
        Command(CMD_COPY);
        ActivatePeer();
        PeerCommand(kPeerRead);
        EXPECT_EQ(state->format, entry == 2 ? CF_DIB : CF_BITMAP) << entry;
        EXPECT_EQ(state->bits, 8) << entry;
        EXPECT_TRUE(state->palette) << entry;
        ASSERT_EQ(state->width, 64);
        // The dithered colours stay near the picture's.
        EXPECT_LE(Near(state->At(32, 24), RGB(96, 120, 128)), 80) << entry;
    }
}
