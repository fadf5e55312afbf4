// The document's files as its user meets them: new pictures by unit and
// resolution, saving (only what changed, never over a file that cannot be
// replaced, the old file kept whole when the save fails), Save As at the
// five depths with its dialog, and Revert as a step that Undo takes back.
#include <sys/stat.h>

#include <algorithm>

#include "platform/harness/dialog_harness.h"
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;
namespace stdfs = std::filesystem;

fixtures::Bmp PatternBmp(int w, int h, int shift = 0)
{
    fixtures::Bmp b;
    b.width = w, b.height = h, b.bits = 24;
    int stride = (w * 3 + 3) & ~3;
    b.pixels.assign(size_t(stride) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = Pattern(x + shift, y);
            std::uint8_t* p = &b.pixels[size_t(h - 1 - y) * stride + 3 * x];
            p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
        }
    return b;
}

std::string Sjis(const char* utf8)
{
    std::string s;
    EXPECT_TRUE(ts::text::Utf8ToSjis(utf8, s)) << utf8;
    return s;
}

class DocumentFiles : public dochost::Session {
protected:
    void TearDown() override
    {
        ts::kernel::ClearDriveFreeBytes('C');
        state->realSave = false;
    }
    std::string Host(const std::string& rel) const { return session.userRoot() + "/" + rel; }
    fixtures::Bytes Bytes(const std::string& rel) const
    {
        std::ifstream in(Host(rel), std::ios::binary);
        return fixtures::Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Files(const std::string& rel) const
    {
        std::vector<std::string> names;
        for (const auto& e : stdfs::directory_iterator(Host(rel))) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The document of a file in C:\PIC, as the Open command leaves it.
    TDibWindow* OpenFile(const char* name, const fixtures::Bmp& bmp)
    {
        WriteFile(std::string("PIC/") + name, bmp);
        TDibWindow* doc = Open("1", (std::string("C:\\PIC\\") + name).c_str(), nullptr);
        if (doc) doc->wFileFlags |= 1;
        return doc;
    }
    // An edit of one pixel, counted as a step.
    void Edit(TDibWindow* doc, POINT p, DWORD colour)
    {
        InProgram([&] {
            doc->FixChange();
            doc->Dib->SetPixel(p, colour);
            ++doc->iModified;
        });
    }
    std::string LastMessage() const
    {
        return session.MessageBoxes().empty() ? std::string() : session.MessageBoxes().back().text;
    }
};

TEST_F(DocumentFiles, NewPictureSizesFromUnitsAndResolution)
{
    struct Case {
        WORD w, h, unitW, unitH, res, resUnit;
        LONG width, height, ppm; // width 0: no picture
    } cases[] = {
        {4, 3, 1, 1, 72, 0, 288, 216, 2834}, // inches at 72 ppi: 72 x 100 / 2.54 = 2834.6
        {10, 10, 2, 2, 100, 1, 1000, 1000, 10000}, // cm at 100 pixels/cm
        {5, 2, 2, 2, 254, 0, 500, 200, 10000}, // cm at 254 ppi: 5 x 254 / 2.54
        {1, 3, 1, 0, 10, 1, 25, 3, 1000}, // an inch at 10 pixels/cm: 25.4; pixels stay pixels
        {32767, 1, 0, 0, 72, 0, 32767, 1, 2834}, // the widest picture
        {0, 10, 0, 0, 72, 0, 0, 0, 0}, // no pixels
        {1, 10, 2, 0, 1, 0, 0, 0, 0}, // 1 cm at 1 ppi: 0.39 pixels
        {400, 10, 1, 0, 100, 0, 0, 0, 0}, // 40000 pixels: more than a side can have
        {40000, 10, 0, 0, 72, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " units " << c.unitW << " res " << c.res);
        TDibWindow::NewFileData = TNewFileData{};
        TDibWindow::NewFileData.wWidth = c.w, TDibWindow::NewFileData.wHeight = c.h;
        TDibWindow::NewFileData.wWidthUnit = c.unitW, TDibWindow::NewFileData.wHeightUnit = c.unitH;
        TDibWindow::NewFileData.wResolution = c.res, TDibWindow::NewFileData.wResUnit = c.resUnit;
        TDibWindow* doc = Open("1", "", nullptr);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->bHasImage, c.width ? 1 : 0);
        if (c.width) {
            EXPECT_EQ(doc->Dib->Header.biWidth, c.width);
            EXPECT_EQ(doc->Dib->Header.biHeight, c.height);
            EXPECT_EQ(doc->Dib->Header.biXPelsPerMeter, c.ppm);
            EXPECT_EQ(doc->MaskDib->Header.biWidth, c.width);
        } else {
            EXPECT_EQ(doc->Dib->hDib, 0);
        }
        InProgram([&] { doc->CloseWindow(); });
    }
    // A picture larger than the memory there is: no picture either.
    TDibWindow::NewFileData = TNewFileData{};
    TDibWindow::NewFileData.wWidth = 3000, TDibWindow::NewFileData.wHeight = 3000;
    ts::kernel::SetGlobalMemoryLimit(20u << 20); // the picture needs 27 MB
    TDibWindow* big = Open("1", "", nullptr);
    ts::kernel::SetGlobalMemoryLimit(0);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->bHasImage, 0);
    EXPECT_EQ(big->Dib->hDib, 0);
    EXPECT_EQ(big->MaskDib->hDib, 0);
    TDibWindow::NewFileData = TNewFileData{};
}

// Every file the image core refuses (the BMP Suite's bad and questionable
// files among them) gives the read message and no picture, and leaves the
// picture already open as it was.
TEST_F(DocumentFiles, RefusedFilesGiveTheMessageAndChangeNothingOpen)
{
    stdfs::path suite = stdfs::path(TS_SHARED_DATA) / "bmpsuite";
    if (!stdfs::is_directory(suite / "b")) GTEST_SKIP() << "no BMP Suite in " << TS_SHARED_DATA;
    TDibWindow* open = OpenFile("KEEP.BMP", PatternBmp(16, 8));
    ASSERT_TRUE(open);
    WriteFile("PIC/SHORT.BMP", PatternBmp(16, 8));
    stdfs::resize_file(Host("PIC/SHORT.BMP"), 100); // truncated
    std::vector<std::string> files = {"SHORT.BMP"};
    for (const char* dir : {"b", "q"})
        for (const auto& e : stdfs::directory_iterator(suite / dir)) {
            std::string name = std::string(dir) + "_" + e.path().filename().string();
            stdfs::copy_file(e.path(), Host("PIC/" + name));
            files.push_back(name);
        }
    int refused = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        std::string dos = "C:\\PIC\\" + name;
        TDib probe;
        bool readable = probe.ReadFile(dos.data()) && probe.AdjustToFullcolor();
        probe.Clear();
        std::size_t boxes = session.MessageBoxes().size();
        session.AnswerMessageBox(IDOK);
        TDibWindow* doc = Open("2", dos.c_str(), nullptr);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->bHasImage, readable ? 1 : 0);
        EXPECT_EQ(session.MessageBoxes().size(), boxes + (readable ? 0 : 1));
        if (!readable) {
            ++refused;
            EXPECT_EQ(LastMessage(), "\"" + dos + Sjis("\"の読込に失敗しました。"));
        }
        if (readable) ts::user::ClearMessageBoxScript();
        InProgram([&] { doc->CloseWindow(); });
    }
    EXPECT_GT(refused, 20);
    EXPECT_EQ(open->Dib->Header.biWidth, 16);
    EXPECT_EQ(open->Dib->GetPixel(POINT{5, 5}), Pattern(5, 5));
    EXPECT_EQ(At(open, open->ptOrigin.x + 5, open->ptOrigin.y + 5), Pattern(5, 5));
}

// ReplaceWith loads another file into the window; a file that cannot be
// read leaves the window's picture, name and selection as they were.
TEST_F(DocumentFiles, ReplaceWithKeepsEverythingWhenTheFileCannotBeRead)
{
    TDibWindow* doc = OpenFile("PHOTO.BMP", PatternBmp(16, 8));
    ASSERT_TRUE(doc);
    WriteFile("PIC/OTHER.BMP", PatternBmp(10, 12, 7));
    fixtures::Bmp broken;
    broken.width = 0, broken.height = 5;
    WriteFile("PIC/BROKEN.BMP", broken);
    InProgram([&] {
        RECT box = {1, 1, 4, 4};
        doc->MaskDib->FillDIB(&box, UINT(0), 255);
        doc->UpdateMask();
    });
    session.AnswerMessageBox(IDOK);
    InProgram([&] { doc->ReplaceWith("C:\\PIC\\BROKEN.BMP"); });
    EXPECT_EQ(LastMessage(), Sjis("\"C:\\PIC\\BROKEN.BMP\"の読込に失敗しました。"));
    EXPECT_EQ(std::string(doc->lpszFileName), "C:\\PIC\\PHOTO.BMP");
    EXPECT_EQ(doc->Dib->Header.biWidth, 16);
    EXPECT_EQ(doc->Dib->GetPixel(POINT{5, 5}), Pattern(5, 5));
    EXPECT_FALSE(IsRectEmpty(&doc->rcMask));

    // Shown, the alpha channel goes back to being the mask first.
    InProgram([&] { doc->ShowAlpha(); });
    ASSERT_EQ(doc->bAlphaShown, 1);
    InProgram([&] { doc->ReplaceWith("C:\\PIC\\OTHER.BMP"); });
    EXPECT_EQ(doc->bAlphaShown, 0);
    EXPECT_EQ(doc->SavedDib, nullptr);
    EXPECT_EQ(doc->wBytesPerPixel, 3);
    EXPECT_EQ(std::string(doc->lpszFileName), "C:\\PIC\\OTHER.BMP");
    EXPECT_EQ(Caption(doc->HWindow), "1-OTHER.BMP");
    EXPECT_EQ(doc->Dib->Header.biWidth, 10);
    EXPECT_EQ(doc->MaskDib->Header.biWidth, 10);
    EXPECT_EQ(doc->UndoDib->hDib, 0);
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask));
    EXPECT_EQ(At(doc, doc->ptOrigin.x + 5, doc->ptOrigin.y + 5), Pattern(12, 5));
}

// A common dialog that cannot be shown says why, with its error code.
TEST_F(DocumentFiles, ADialogThatFailsReportsItsError)
{
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 4, 4, Pattern); });
    ASSERT_TRUE(doc);
    // This program has no chooser template: the dialog cannot be made.
    session.AnswerMessageBox(IDOK);
    BOOL chosen = TRUE;
    InProgram([&] { chosen = doc->SetPattern(); });
    EXPECT_FALSE(chosen);
    ASSERT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(session.MessageBoxes()[0].text, Sjis("GetOpenFileName でエラー #6 が発生しました"));
    EXPECT_EQ(session.MessageBoxes()[0].caption, Sjis("警告"));
    EXPECT_EQ(session.MessageBoxes()[0].style & 0xF0, UINT(MB_ICONHAND));
    // Save of a picture without a file of its own asks for a name; a plain
    // cancel says nothing and the picture stays modified.
    state->realSave = true;
    InProgram([&] { chosen = doc->Save(); });
    ts::user::ControlInfo name;
    EXPECT_TRUE(ts::harness::ReadDialogItem(ts::harness::FrontDialog(), kIdFileName, name));
    session.Key(VK_ESCAPE);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(session.MessageBoxes().size(), 1u);
    EXPECT_EQ(doc->iModified, 1);
}

TEST_F(DocumentFiles, SaveWritesOnlyAChangedPictureAndAFailedSaveKeepsTheOldFile)
{
    state->realSave = true;
    TDibWindow* doc = OpenFile("PHOTO.BMP", PatternBmp(16, 8));
    ASSERT_TRUE(doc);
    fixtures::Bytes original = Bytes("PIC/PHOTO.BMP");
    // Nothing changed: nothing to write, and that is a success.
    ts::kernel::SetDriveFreeBytes('C', 0);
    BOOL saved = FALSE;
    InProgram([&] { saved = doc->Save(); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(session.MessageBoxes().empty());

    Edit(doc, POINT{2, 3}, RGB(9, 8, 7));
    std::string failed = Sjis("\"C:\\PIC\\PHOTO.BMP\"の書込に失敗しました。");
    struct Case {
        const char* what;
        std::function<void()> before, after;
    } cases[] = {
        {"a full drive", [] { ts::kernel::SetDriveFreeBytes('C', 100); }, [] { ts::kernel::ClearDriveFreeBytes('C'); }},
        {"a read-only folder", [&] { ::chmod(Host("PIC").c_str(), 0555); },
            [&] { ::chmod(Host("PIC").c_str(), 0755); }},
        {"a read-only file", [&] { ::chmod(Host("PIC/PHOTO.BMP").c_str(), 0444); },
            [&] { ::chmod(Host("PIC/PHOTO.BMP").c_str(), 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        session.AnswerMessageBox(IDOK);
        saved = TRUE;
        InProgram([&] { saved = doc->Save(); });
        c.after();
        EXPECT_FALSE(saved);
        EXPECT_EQ(LastMessage(), failed);
        EXPECT_EQ(Bytes("PIC/PHOTO.BMP"), original);
        EXPECT_EQ(Files("PIC"), std::vector<std::string>{"PHOTO.BMP"});
        EXPECT_EQ(doc->iModified, 1);
    }
    InProgram([&] { saved = doc->Save(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(doc->iModified, 0);
    EXPECT_EQ(Files("PIC"), std::vector<std::string>{"PHOTO.BMP"});
    TDib back;
    std::string path = "C:\\PIC\\PHOTO.BMP";
    ASSERT_TRUE(back.ReadFile(path.data()));
    EXPECT_EQ(back.GetPixel(POINT{2, 3}), RGB(9, 8, 7));
    EXPECT_EQ(back.GetPixel(POINT{3, 3}), Pattern(3, 3));
    back.Clear();
}

// Revert puts the file's picture in place as one step: Undo brings the
// edits back, Redo the file again. A file that no longer fits the document
// is refused and nothing changes.
TEST_F(DocumentFiles, RevertIsAStepThatUndoTakesBack)
{
    TDibWindow* doc = OpenFile("PHOTO.BMP", PatternBmp(16, 8));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->CanRevert());
    Edit(doc, POINT{2, 3}, RGB(9, 8, 7));
    InProgram([&] { SetRect(&doc->rcMask, 1, 1, 4, 4); });
    BOOL reverted = FALSE;
    InProgram([&] { reverted = doc->Revert(); });
    EXPECT_TRUE(reverted);
    EXPECT_EQ(doc->Dib->GetPixel(POINT{2, 3}), Pattern(2, 3));
    EXPECT_EQ(At(doc, doc->ptOrigin.x + 2, doc->ptOrigin.y + 3), Pattern(2, 3));
    EXPECT_EQ(doc->iModified, 0);
    EXPECT_EQ(doc->wUndo, UNDO_DONE | UNDO_FILTER);
    EXPECT_TRUE(IsRectEmpty(&doc->rcMask)); // the selection went with the edits
    InProgram([&] { doc->DoUndo(); });
    EXPECT_EQ(doc->Dib->GetPixel(POINT{2, 3}), RGB(9, 8, 7));
    EXPECT_EQ(At(doc, doc->ptOrigin.x + 2, doc->ptOrigin.y + 3), RGB(9, 8, 7));
    EXPECT_NE(doc->iModified, 0);
    InProgram([&] { doc->DoRedo(); });
    EXPECT_EQ(doc->Dib->GetPixel(POINT{2, 3}), Pattern(2, 3));
    EXPECT_EQ(doc->iModified, 0);
    EXPECT_TRUE(session.MessageBoxes().empty());

    // The file changed on disk: another size, or no picture at all.
    std::string failed = Sjis("\"C:\\PIC\\PHOTO.BMP\"の読込に失敗しました。");
    fixtures::Bmp broken;
    broken.width = 0, broken.height = 5;
    for (const fixtures::Bmp& onDisk : {PatternBmp(8, 8), broken}) {
        Edit(doc, POINT{2, 3}, RGB(1, 1, 1));
        WriteFile("PIC/PHOTO.BMP", onDisk);
        session.AnswerMessageBox(IDOK);
        reverted = TRUE;
        InProgram([&] { reverted = doc->Revert(); });
        EXPECT_FALSE(reverted);
        EXPECT_EQ(LastMessage(), failed);
        EXPECT_EQ(doc->Dib->Header.biWidth, 16);
        EXPECT_EQ(doc->Dib->GetPixel(POINT{2, 3}), RGB(1, 1, 1));
        EXPECT_EQ(doc->wUndo, UNDO_NONE);
        EXPECT_EQ(doc->iModified, 1);
        InProgram([&] { doc->iModified = 0; });
    }
    // No revert without the file, or for a picture that never came from one.
    stdfs::remove(Host("PIC/PHOTO.BMP"));
    EXPECT_FALSE(doc->CanRevert());
    TDibWindow* fresh = Open("2", nullptr, [] { return dochost::MakePicture(24, 4, 4, Pattern); });
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->CanRevert());
}

// Save As through its dialog: the proposed name, the first filter by the
// picture's depth, the copy at another depth that leaves the document as
// it was, and the question before an existing file is replaced.
TEST_F(DocumentFiles, SaveAsAtTheImagesDepthOrAnother)
{
    TDibWindow* doc = OpenFile("PHOTO.DIB", PatternBmp(16, 8));
    ASSERT_TRUE(doc);
    Edit(doc, POINT{0, 0}, RGB(200, 100, 50));
    BOOL result = TRUE;
    auto saveAs = [&](int filter, const std::string& name) {
        InProgram([&] { result = doc->SaveAs(); });
        HWND dlg = ts::harness::FrontDialog();
        ts::user::ControlInfo edit, types;
        EXPECT_TRUE(ts::harness::ReadDialogItem(dlg, kIdFileName, edit));
        EXPECT_TRUE(ts::harness::ReadDialogItem(dlg, kIdFileTypes, types));
        std::string proposed = edit.text;
        int first = types.selection;
        if (filter) {
            EXPECT_TRUE(ts::harness::ChooseItem(session, dlg, kIdFileTypes, filter - 1));
        }
        EXPECT_TRUE(ts::harness::AnswerFileDialog(session, name));
        return std::make_pair(proposed, first);
    };

    auto [proposed, first] = saveAs(3, "C:\\OUT8");
    EXPECT_EQ(proposed, "C:\\PIC\\PHOTO.BMP");
    EXPECT_EQ(first, 3); // 24 bits: the fourth filter
    EXPECT_FALSE(result); // a converted copy is not the document's file
    TDib eight;
    std::string out8 = "C:\\OUT8.BMP";
    ASSERT_TRUE(eight.ReadFile(out8.data()));
    EXPECT_EQ(eight.Header.biBitCount, 8);
    eight.Clear();
    EXPECT_EQ(doc->Dib->Header.biBitCount, 24);
    EXPECT_EQ(std::string(doc->lpszFileName), "C:\\PIC\\PHOTO.DIB");
    EXPECT_EQ(Caption(doc->HWindow), "1-PHOTO.DIB");
    EXPECT_EQ(doc->iModified, 0);

    // An existing name: No goes back to the dialog, which is then cancelled.
    Edit(doc, POINT{0, 0}, RGB(1, 2, 3));
    fixtures::Bytes before = Bytes("OUT8.BMP");
    session.AnswerMessageBox(IDNO);
    saveAs(4, "C:\\OUT8.BMP");
    ASSERT_TRUE(ts::harness::FrontDialog());
    session.Key(VK_ESCAPE);
    EXPECT_FALSE(result);
    EXPECT_EQ(Bytes("OUT8.BMP"), before);
    EXPECT_EQ(doc->iModified, 1);

    // The same depth: the document takes the name, and Save writes there.
    std::tie(proposed, first) = saveAs(0, "C:\\PIC\\COPY");
    EXPECT_TRUE(result);
    EXPECT_EQ(std::string(doc->lpszFileName), "C:\\PIC\\COPY.BMP");
    EXPECT_EQ(Caption(doc->HWindow), "1-COPY.BMP");
    EXPECT_EQ(doc->iModified, 0);
    EXPECT_EQ(doc->bUntitled, 0);
    state->realSave = true;
    Edit(doc, POINT{1, 0}, RGB(4, 5, 6));
    InProgram([&] { result = doc->Save(); });
    EXPECT_TRUE(result);
    EXPECT_FALSE(ts::harness::FrontDialog());
    TDib copy;
    std::string copyName = "C:\\PIC\\COPY.BMP";
    ASSERT_TRUE(copy.ReadFile(copyName.data()));
    EXPECT_EQ(copy.GetPixel(POINT{1, 0}), RGB(4, 5, 6));
    copy.Clear();

    // A failed save under a new name keeps the old name.
    ::chmod(Host("PIC").c_str(), 0555);
    Edit(doc, POINT{1, 0}, RGB(7, 7, 7));
    session.AnswerMessageBox(IDOK);
    saveAs(0, "C:\\PIC\\OTHER.BMP");
    ::chmod(Host("PIC").c_str(), 0755);
    EXPECT_FALSE(result);
    EXPECT_EQ(LastMessage(), Sjis("\"C:\\PIC\\OTHER.BMP\"の書込に失敗しました。"));
    EXPECT_EQ(std::string(doc->lpszFileName), "C:\\PIC\\COPY.BMP");
    EXPECT_EQ(doc->iModified, 1);

    // Grey pictures start at the third filter; 32 bits writes CMYK.
    TDibWindow* grey =
        Open("2", nullptr, [] { return dochost::MakePicture(8, 4, 4, [](int x, int) { return x * 80; }); });
    ASSERT_TRUE(grey);
    doc = grey;
    std::tie(proposed, first) = saveAs(5, "C:\\CMYK");
    EXPECT_EQ(proposed, "*.bmp"); // no name of its own: the dialog shows the pattern
    EXPECT_EQ(first, 2);
    TDib cmyk;
    std::string cmykName = "C:\\CMYK.BMP";
    ASSERT_TRUE(cmyk.ReadFile(cmykName.data()));
    EXPECT_EQ(cmyk.Header.biBitCount, 32);
    EXPECT_EQ(cmyk.GetPixel(POINT{0, 0}) >> 24, 255u); // level 0 is all black ink
    cmyk.Clear();
    EXPECT_EQ(grey->Dib->Header.biBitCount, 8);
}

} // namespace
