// File Import and Export in the editor program, driven through the harness:
// the imported picture becomes a document marked as converted, a file a
// decoder refuses makes none, and saving an imported picture asks for a
// bitmap's name instead of writing over the file it came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/editor/app/editor_fixture.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "tests/viewer/decoders/tiffdec/tiff_fixture.h"

namespace {

using editortest::Editor;
namespace fs = std::filesystem;

class ForeignFiles : public Editor {
protected:
    // A 40 x 30 TIFF picture in the user's folder.
    std::string Tiff(const char* name)
    {
        std::vector<std::uint8_t> rgb(40 * 30 * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE(i * 5);
        const auto bytes = decode_test::SimpleTiff(24, 40, 30, rgb).bytes();
        std::ofstream(fs::path(session.userRoot()) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return std::string("C:\\") + name;
    }
};

TEST_F(ForeignFiles, AnImportedPictureIsSavedAsABitmapUnderANewName)
{
    Start();
    const HWND palette = ts::harness::FrontDialog(); // the tool palette, a modeless dialog
    const std::string tiff = Tiff("SCAN.TIF");
    const auto before = decode_test::ReadHostFile(fs::path(session.userRoot()) / "SCAN.TIF");
    Command(130);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, tiff));
    const auto docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_NE(docs[0].text.find("SCAN.TIF"), std::string::npos) << docs[0].text;
    // A dot with the pencil in the middle of the picture, then Save: the
    // save dialog proposes a bitmap's name.
    Command(901 + TOOL_PENCIL - 1);
    const POINT centre = ts::harness::Session::Centre(docs[0].client);
    session.Click(centre.x, centre.y);
    Command(24333);
    HWND save = ts::harness::FrontDialog();
    ASSERT_TRUE(save);
    ts::user::ControlInfo name;
    ASSERT_TRUE(ts::harness::ReadDialogItem(save, 1152, name));
    EXPECT_EQ(name.text, "C:\\SCAN.BMP");
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\SCAN.BMP"));
    EXPECT_EQ(decode_test::ReadHostFile(fs::path(session.userRoot()) / "SCAN.TIF"), before);
    EXPECT_TRUE(fs::exists(fs::path(session.userRoot()) / "SCAN.BMP"));
    EXPECT_EQ(ts::harness::FrontDialog(), palette);
    // The document is the bitmap's now: Save writes it again, without asking.
    session.Click(centre.x + 1, centre.y);
    Command(24333);
    EXPECT_EQ(ts::harness::FrontDialog(), palette);
}

TEST_F(ForeignFiles, AFileTheDecoderRefusesMakesNoDocument)
{
    Start();
    std::ofstream(fs::path(session.userRoot()) / "BAD.TIF", std::ios::binary) << "II*\0 nothing more";
    session.AnswerMessageBox(IDOK);
    const std::size_t boxes = session.MessageBoxes().size();
    Command(130);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\BAD.TIF"));
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(session.MessageBoxes().size(), boxes + 1);
}

TEST_F(ForeignFiles, ExportWritesTheActiveDocument)
{
    Start(Picture("EXP.BMP"));
    session.AnswerMessageBox(IDOK);
    Command(131);
    ASSERT_TRUE(ts::harness::AnswerFileDialog(session, "C:\\EXP.PNG"));
    HWND chooser = ts::harness::FrontDialog();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(ts::harness::ChooseItem(session, chooser, 200, 2)); // PNG 24 bits
    ASSERT_TRUE(ts::harness::ClickItem(session, chooser, IDOK));
    const auto png = decode_test::ReadHostFile(fs::path(session.userRoot()) / "EXP.PNG");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
}

} // namespace
