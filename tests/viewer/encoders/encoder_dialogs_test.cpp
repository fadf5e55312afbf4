// The dialog resources of the encoder libraries: the JPEG ratio dialog and
// the manager's format chooser, each in Japanese and in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
