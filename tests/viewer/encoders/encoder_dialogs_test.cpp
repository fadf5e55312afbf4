// The dialog resources of the encoder libraries: the JPEG ratio dialog and
// the manager's format chooser, each in Japanese and in English; the JPEG
// and WebP dialogs and the chooser at work in a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/harness/harness.h"
#include "platform/kernel/kernel.h"
#include "platform/rc/templates.h"

namespace {

struct Control {
    int id;
    const char* text;  // UTF-8
};

// The dialog `id` of `library`, its caption and texts turned into UTF-8.
bool LoadDialog(const char* library, WORD id, ts::rc::DialogTemplate& out)
{
    const HINSTANCE h = LoadLibrary(library);
    if (h < 32)
        return false;
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(h, MAKEINTRESOURCE(id), MAKEINTRESOURCE(RT_DIALOG));
    std::string error;
    const bool ok = e != nullptr && ts::rc::ParseDialog(ts::rc::ByteSpan(e->data, e->size), out, error);
    FreeLibrary(h);
    return ok;
}

std::string Utf8(const std::string& sjis)
{
    std::string out;
    ts::text::SjisToUtf8(sjis, out);
    return out;
}

void ExpectControls(const ts::rc::DialogTemplate& d, const std::vector<Control>& want)
{
    for (const Control& c : want) {
        SCOPED_TRACE(c.id);
        auto it = std::find_if(d.controls.begin(), d.controls.end(),
                               [&](const ts::rc::DialogControl& k) { return k.id == c.id; });
        ASSERT_NE(it, d.controls.end());
        if (c.text != nullptr) {
            EXPECT_EQ(Utf8(it->text.name), c.text);
        }
    }
}

class EncoderDialogs : public ::testing::Test {
protected:
    void SetUp() override { ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR); }
};

} // namespace

TEST_F(EncoderDialogs, JpegRatioDialogInBothLanguages)
{
    const std::vector<Control> japanese = {
        {256, "画質０ 約1/ 6(&0)"}, {257, "画質１ 約1/ 8(&1)"}, {258, "画質２ 約1/10(&2)"},
        {259, "画質３ 約1/15(&3)"}, {260, "画質４ 約1/18(&4)"}, {261, "画質５ 約1/20(&5)"},
        {262, "画質６ 約1/25(&6)"}, {263, "画質７ 約1/30(&7)"}, {264, "画質８ 約1/35(&8)"},
        {265, "画質９ 約1/40(&9)"}, {1, nullptr},                {2, nullptr},
    };
    const std::vector<Control> english = {
        {256, "Quality &0 (1/6)"},  {257, "Quality &1 (1/8)"},  {258, "Quality &2 (1/10)"},
        {259, "Quality &3 (1/15)"}, {260, "Quality &4 (1/18)"}, {261, "Quality &5 (1/20)"},
        {262, "Quality &6 (1/25)"}, {263, "Quality &7 (1/30)"}, {264, "Quality &8 (1/35)"},
        {265, "Quality &9 (1/40)"}, {1, "OK"},                  {2, "Cancel"},
    };
    ts::rc::DialogTemplate d;
    ASSERT_TRUE(LoadDialog("jpegenc.dll", 1000, d));
    EXPECT_EQ(Utf8(d.caption), "JPEG圧縮率");
    ExpectControls(d, japanese);
    ASSERT_TRUE(LoadDialog("jpegenc.dll", 1001, d));
    EXPECT_EQ(d.caption, "JPEG Compression Ratio");
    ExpectControls(d, english);
}

TEST_F(EncoderDialogs, FormatChooserInBothLanguages)
{
    ts::rc::DialogTemplate d;
    ASSERT_TRUE(LoadDialog("enc.dll", 100, d));
    EXPECT_EQ(Utf8(d.caption), "ファイル形式");
    ExpectControls(d, {{200, nullptr}, {1, "OK"}, {2, "キャンセル"}});
    ASSERT_TRUE(LoadDialog("enc.dll", 101, d));
    EXPECT_EQ(d.caption, "File Type");
    ExpectControls(d, {{200, nullptr}, {1, "OK"}, {2, "Cancel"}});
}

// ---- the dialogs at work, driven through the harness as a user would ----

namespace {

// Starts the test program and returns the top-level window captioned
// `caption` (UTF-8) it shows, if any.
bool DialogShown(ts::harness::Session& s, const std::string& command, const std::string& caption,
                 ts::user::WindowInfo& dialog)
{
    std::filesystem::remove(std::filesystem::path(s.userRoot()) / "ENCSAVE.RES");  // no stale result
    if (s.Start(command) < 32)
        return false;
    std::string sjis;
    ts::text::Utf8ToSjis(caption, sjis);
    for (const ts::user::WindowInfo& w : s.Windows())
        if (w.depth == 0 && w.visible && w.text == sjis) {
            dialog = w;
            return true;
        }
    return false;
}

std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct JpegFacts {
    int firstLuminanceQ = -1;
    int lumaSampling = -1;
};
// The first quantiser value and the luma sampling of a file of ours.
JpegFacts Facts(const std::filesystem::path& p)
{
    const std::string f = ReadText(p);
    JpegFacts facts;
    if (f.size() > 200) {
        facts.firstLuminanceQ = static_cast<unsigned char>(f[25]);         // DQT after SOI and APP0
        facts.lumaSampling = static_cast<unsigned char>(f[20 + 134 + 6 + 11]);  // SOF0's first component
    }
    return facts;
}

} // namespace

// One session for every flow: a second harness session in the same process
// still finds C: at the first one's (removed) directory.
TEST_F(EncoderDialogs, TheDialogsAtWork)
{
    ts::harness::Session s;
    ASSERT_TRUE(s.ok());
    const std::filesystem::path root = s.userRoot();
    auto Result = [&] { return ReadText(root / "ENCSAVE.RES"); };
    ts::user::WindowInfo dialog;

    // The ratio dialog. Enter takes the level checked at first: 3 (2x1,
    // scale 7: 16 -> 11).
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 0 C:\\A.JPG", "JPEG圧縮率", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Facts(root / "A.JPG").firstLuminanceQ, 11);
    EXPECT_EQ(Facts(root / "A.JPG").lumaSampling, 0x21);
    // The mnemonic "&9" checks level 9 (2x2, scale 28: 16 -> 45).
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 0 C:\\B.JPG", "JPEG圧縮率", dialog));
    s.Key(VK_9, {VK_MENU});
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Facts(root / "B.JPG").firstLuminanceQ, 45);
    EXPECT_EQ(Facts(root / "B.JPG").lumaSampling, 0x22);
    // Cancel: result 0 and no file.
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 0 C:\\C.JPG", "JPEG圧縮率", dialog));
    s.Key(VK_ESCAPE);
    EXPECT_EQ(Result(), "0");
    EXPECT_FALSE(std::filesystem::exists(root / "C.JPG"));
    // After the dialog: a file that cannot be made (111), a disk that fills
    // up (107) and a host that fails (its value).
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 0 C:\\NODIR\\D.JPG", "JPEG圧縮率", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "111");
    // (F: is the same directory with its own free space; the result still
    // goes to C:.)
    ASSERT_TRUE(ts::kernel::MapDrive('F', root.string()));
    ts::kernel::SetDriveFreeBytes('F', 300);  // the file needs some 1,000 bytes
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 0 F:\\F.JPG", "JPEG圧縮率", dialog));
    s.Key(VK_RETURN);
    ts::kernel::ClearDriveFreeBytes('F');
    ts::kernel::UnmapDrive('F');
    EXPECT_EQ(Result(), "107");
    ASSERT_TRUE(DialogShown(s, "ENCSAVE fail 0 C:\\G.JPG", "JPEG圧縮率", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "77");

    // The WebP quality dialog (format 14, the lossy one), from the dialog
    // library webpenc loads when it is first wanted: Enter takes the quality
    // shown at first; Cancel makes no file.
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 14 C:\\A.WEBP", "WebP画質", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(ReadText(root / "A.WEBP").substr(8, 4), "WEBP");
    ASSERT_TRUE(DialogShown(s, "ENCSAVE 14 C:\\B.WEBP", "WebP画質", dialog));
    s.Key(VK_ESCAPE);
    EXPECT_EQ(Result(), "0");
    EXPECT_FALSE(std::filesystem::exists(root / "B.WEBP"));

    // The format chooser. The previous format is selected: Enter keeps it.
    ASSERT_TRUE(DialogShown(s, "ENCSAVE type 4 C:\\A.BMP", "ファイル形式", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "4");
    // Down moves to the next depth.
    ASSERT_TRUE(DialogShown(s, "ENCSAVE type 4 C:\\B.BMP", "ファイル形式", dialog));
    s.Key(VK_DOWN);
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "5");
    // A previous format of another extension selects the first BMP; Esc cancels.
    ASSERT_TRUE(DialogShown(s, "ENCSAVE type 0 C:\\C.BMP", "ファイル形式", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "1");
    ASSERT_TRUE(DialogShown(s, "ENCSAVE type 0 C:\\D.BMP", "ファイル形式", dialog));
    s.Key(VK_ESCAPE);
    EXPECT_EQ(Result(), "-1");
    // One format for the extension: no dialog.
    std::filesystem::remove(root / "ENCSAVE.RES");
    ASSERT_GE(s.Start("ENCSAVE type 0 C:\\E.PIC"), 32);
    EXPECT_EQ(Result(), "9");
    // A name no format's extension matches is offered every format, the
    // previous one selected.
    ASSERT_TRUE(DialogShown(s, "ENCSAVE type 6 C:\\NOEXT", "ファイル形式", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "6");
    ASSERT_TRUE(DialogShown(s, "ENCSAVE type 10 C:\\X.XYZ", "ファイル形式", dialog));
    s.Key(VK_RETURN);
    EXPECT_EQ(Result(), "10");

    // Without double-byte support both dialogs are the English ones.
    ts::kernel::SetDbcsEnabled(false);
    const bool english = DialogShown(s, "ENCSAVE 0 C:\\E.JPG", "JPEG Compression Ratio", dialog);
    s.Key(VK_ESCAPE);
    const bool englishChooser = DialogShown(s, "ENCSAVE type 1 C:\\E.BMP", "File Type", dialog);
    s.Key(VK_ESCAPE);
    ts::kernel::SetDbcsEnabled(true);
    EXPECT_TRUE(english);
    EXPECT_TRUE(englishChooser);
    EXPECT_EQ(Result(), "-1");
}
