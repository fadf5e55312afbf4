// KVTFLTIO as the editor's user meets it, bound by ordinal in the test
// program: the open dialog over the decoders' types, a picture read, a file
// refused with the decoder's message, a cancel; the save dialog over the
// encoders' types, the formats' own dialogs, the file read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/outside/kvtfltio/kvtfltio.h"
#include "tests/editor/outside/outside_dialog_fixture.h"
#include "tests/viewer/decoders/common/decode_host.h"

namespace {

namespace fs = std::filesystem;

// Drives the import and export dialogs inside the host program, once in Japanese and once in
// English. A test opens a dialog with F7 or F8, answers it through the harness and then reads what
// the host stored in the shared state. Exported files are checked by importing them again without
// a dialog and comparing them with the gradient that the host draws. Answers to message boxes must
// be queued before the step that raises the box.
class ForeignDialogs : public OutsideDialogs {
protected:
    std::string Ini() const { return decode_test::DosPathOf(fs::path(TS_PROGRAM_DIR) / "tesview.ini"); }
    int DibInt(const std::vector<BYTE>& dib, int at) const
    {
        // Copied bytewise, so the offset needs no alignment; the caller must keep at + 4 within
        // the block.
        std::int32_t v;
        std::memcpy(&v, dib.data() + at, 4);
        return v;
    }
    // The exported file read back through the decoders; the largest
    // difference from the program's document, or -1.
    int ReadBack(const std::string& dosPath)
    {
        const ts::kvtfltio::Imported back = ts::kvtfltio::ImportPicture(dosPath, Ini());
        // Callers must test for -1 separately, since it would pass an upper limit such as "less
        // than 40".
        if (!back.dib) return -1;
        const BYTE* b = static_cast<const BYTE*>(GlobalLock(back.dib));
        std::int32_t w, h;
        std::memcpy(&w, b + 4, 4), std::memcpy(&h, b + 8, 4);
        // A wrong size gives 1000, more than two bytes can differ by, and skips the pixel loops,
        // which would otherwise index by the wrong dimensions.
        int worst = w == 64 && h == 32 ? 0 : 1000;
        for (int y = 0; y < h && worst < 1000; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    // Rows are stored bottom-up, so line y is row h - 1 - y. A row is 64 * 3 = 192
                    // bytes, already a multiple of 4, so no padding enters the offset.
                    const int got = b[40 + std::size_t(h - 1 - y) * w * 3 + 3 * x + c];
                    // The expected value peaks at 63 * 2 + 31 * 2 + 2 * 20 = 228, so the gradient
                    // never wraps within a byte.
                    worst = std::max(worst, std::abs(got - (x * 2 + y * 2 + c * 20)));
                }
        GlobalUnlock(back.dib);
        GlobalFree(back.dib);
        return worst;
    }
};

TEST_P(ForeignDialogs, ImportReadsThePictureChosenInTheOpenDialog)
{
    const fs::path photo = decode_test::SharedData("photos/Landscape_1.jpg");
    if (!fs::exists(photo)) GTEST_SKIP() << "no shared data";
    HWND d = Open(VK_F7);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("インポート") : std::string("Import"));
    ts::user::ControlInfo types;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 1136, types));
    ASSERT_GE(types.items.size(), 3u);
    // Only 20 bytes are compared, as the rest lists the extensions. The English text is exactly
    // that long; the Japanese one is seven two-byte characters and the first six bytes of the
    // pattern part.
    EXPECT_EQ(types.items[0].substr(0, 20),
        (japanese() ? Sjis("読み込める画像 (*.BMP;") : std::string("Readable pictures (*")).substr(0, 20));
    const std::string name = decode_test::DosPathOf(photo);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, name));
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    EXPECT_EQ(state->importResult, 1);
    // Compared without regard to case, so the dialog may return the path in other capitals.
    EXPECT_EQ(lstrcmpi(state->importPath.c_str(), name.c_str()), 0) << state->importPath;
    ASSERT_FALSE(state->importDib.empty());
    // Offsets 4 and 8 of the DIB header hold the width and the height.
    EXPECT_EQ(DibInt(state->importDib, 4), 1800);
    EXPECT_EQ(DibInt(state->importDib, 8), 1200);

    // Cancel: nothing.
    d = Open(VK_F7);
    ASSERT_TRUE(d);
    Press(d, IDCANCEL);
    // The previous import left 1 and a picture here, so 0 and an empty block prove that the
    // cancelled run replaced both.
    EXPECT_EQ(state->importResult, 0);
    EXPECT_TRUE(state->importDib.empty());
}

TEST_P(ForeignDialogs, AFileTheDecoderRefusesShowsItsMessageAndGivesNothing)
{
    const std::string bad = "C:\\BROKEN.JPG";
    // A JPEG start marker and an APP0 marker, then text. The bytes " n" are read as the segment
    // length, 0x206E = 8302, far beyond the end of the file. The temporary stream closes at the
    // end of the statement, so the file is complete before the dialog opens.
    std::ofstream(session.userRoot() + "/BROKEN.JPG", std::ios::binary) << "\xff\xd8\xff\xe0 not a picture";
    const std::size_t before = session.MessageBoxes().size();
    session.AnswerMessageBox(IDOK);
    HWND d = Open(VK_F7);
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, bad));
    ASSERT_EQ(session.MessageBoxes().size(), before + 1);
    const auto& box = session.MessageBoxes().back();
    EXPECT_EQ(box.caption, japanese() ? Sjis("インポート") : std::string("Import"));
    // Either message will do: the decoder may notice the missing data or the bad marker first.
    EXPECT_TRUE(box.text == ts::kvtfltio::ResultText(DEC_EARLY_END, japanese()) ||
        box.text == ts::kvtfltio::ResultText(DEC_BAD_MARKER, japanese()))
        << box.text;
    EXPECT_EQ(state->importResult, 0);
    EXPECT_TRUE(state->importDib.empty());
}

TEST_P(ForeignDialogs, ExportWritesEachFormatThroughItsOwnDialog)
{
    // JPEG: the ratio dialog of the encoder.
    HWND d = Open(VK_F8);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("エクスポート") : std::string("Export"));
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\OUT.JPG"));
    HWND ratio = ts::harness::FrontDialog();
    ASSERT_TRUE(ratio);
    Press(ratio, IDOK);
    EXPECT_EQ(state->exportResult, 1);
    const int jpeg = ReadBack("C:\\OUT.JPG");
    // JPEG is lossy, so a difference below 40 is accepted; this line rules out the -1 of a file
    // that could not be read.
    EXPECT_GE(jpeg, 0);
    EXPECT_LT(jpeg, 40);

    // WebP: the quality dialog of the encoder.
    d = Open(VK_F8);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\OUT.WEBP"));
    HWND chooser = ts::harness::FrontDialog();
    ASSERT_TRUE(chooser);
    // A front dialog without control 200 is taken to be the quality dialog itself, and the lookup
    // after this block finds it again.
    if (ts::user::ControlInfo list; ts::harness::ReadDialogItem(chooser, 200, list)) {
        ASSERT_TRUE(ts::harness::ChooseItem(session, chooser, 200, 0)); // lossy
        Press(chooser, IDOK);
    }
    HWND quality = ts::harness::FrontDialog();
    ASSERT_TRUE(quality);
    Press(quality, IDOK);
    EXPECT_EQ(state->exportResult, 1);
    const int webp = ReadBack("C:\\OUT.WEBP");
    EXPECT_GE(webp, 0);
    EXPECT_LT(webp, 40);

    // BMP: the manager asks for the depth; 24 bits read back exactly.
    d = Open(VK_F8);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\OUT.BMP"));
    chooser = ts::harness::FrontDialog();
    ASSERT_TRUE(chooser);
    // The index counts from zero, so 5 is the sixth depth in the list.
    ASSERT_TRUE(ts::harness::ChooseItem(session, chooser, 200, 5));
    Press(chooser, IDOK);
    EXPECT_EQ(state->exportResult, 1);
    EXPECT_EQ(ReadBack("C:\\OUT.BMP"), 0);

    // A name without an extension takes the type shown (the first: JPEG);
    // the format's dialog cancelled writes nothing.
    d = Open(VK_F8);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\PLAIN"));
    ratio = ts::harness::FrontDialog();
    ASSERT_TRUE(ratio);
    Press(ratio, IDCANCEL);
    EXPECT_EQ(state->exportResult, 0);
    EXPECT_FALSE(fs::exists(fs::path(session.userRoot()) / "PLAIN.JPG"));

    // A grey document exports in its levels.
    state->exportBits = 8;
    d = Open(VK_F8);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\GREY.PNG"));
    chooser = ts::harness::FrontDialog();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(ts::harness::ChooseItem(session, chooser, 200, 0)); // PNG grey
    Press(chooser, IDOK);
    EXPECT_EQ(state->exportResult, 1);
    const ts::kvtfltio::Imported grey = ts::kvtfltio::ImportPicture("C:\\GREY.PNG", Ini());
    ASSERT_TRUE(grey.dib);
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(grey.dib));
    const BYTE* top = b + 40 + std::size_t(31) * 64 * 3; // the top row, bottom-up
    // Pixel x = 10 of the top line has the level 10 * 2 + 0 * 2 = 20; equal blue and red bytes
    // show that it came back grey.
    EXPECT_EQ(top[3 * 10], 20);
    EXPECT_EQ(top[3 * 10 + 2], 20);
    GlobalUnlock(grey.dib);
    GlobalFree(grey.dib);
}

TEST_P(ForeignDialogs, AFailedExportLeavesTheOldFile)
{
    const fs::path host = fs::path(session.userRoot()) / "KEEP.BMP";
    std::ofstream(host, std::ios::binary) << "old";
    fs::permissions(host, fs::perms::owner_read);
    const std::size_t before = session.MessageBoxes().size();
    // The answers are used in the order they are queued, so the replace question has to come
    // before the failure notice.
    session.AnswerMessageBox(IDYES); // replace it? yes
    session.AnswerMessageBox(IDOK); // the failure
    HWND d = Open(VK_F8);
    ASSERT_TRUE(d);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\KEEP.BMP"));
    // Refused before any format is chosen or written.
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    EXPECT_EQ(state->exportResult, 0);
    // Two new boxes show that both the question and the refusal appeared.
    ASSERT_EQ(session.MessageBoxes().size(), before + 2);
    EXPECT_EQ(session.MessageBoxes().back().text,
        japanese() ? Sjis("C:\\KEEP.BMP は読み取り専用のため変更できません")
                   : std::string("C:\\KEEP.BMP is read-only: access denied."));
    fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(decode_test::ReadHostFile(host), (decode_test::Bytes{'o', 'l', 'd'}));
}

// The parameter selects the language: 1 runs the tests in Japanese and 0 in English, and the names
// make the two runs distinguishable.
INSTANTIATE_TEST_SUITE_P(Languages, ForeignDialogs, ::testing::Values(1, 0),
    [](const auto& test) { return test.param ? "Japanese" : "English"; });

} // namespace
