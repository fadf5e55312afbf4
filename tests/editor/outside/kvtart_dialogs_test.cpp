// KVTART's dialogs as the editor's user meets them, bound by ordinal in the
// test program: the colour dialog in each model (typed, picked in the field,
// OK, Cancel, bad text) and the text dialog (typed Japanese, face, size,
// bold, both writing directions, the rendered picture read back).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "tests/editor/outside/outside_dialog_fixture.h"

namespace {

class ArtDialogs : public OutsideDialogs {
protected:
    void Record(DWORD colour, BYTE model, WORD kind)
    {
        BYTE* r = state->colourRecord;
        for (int i = 0; i < 4; ++i) r[i] = BYTE(colour >> (8 * i));
        r[4] = model;
        r[5] = BYTE(kind), r[6] = BYTE(kind >> 8);
    }
    DWORD Colour() const
    {
        const BYTE* r = state->colourRecord;
        return DWORD(r[0]) | DWORD(r[1]) << 8 | DWORD(r[2]) << 16 | DWORD(r[3]) << 24;
    }
    // A click at (fx, fy) of a control's client area, as fractions.
    void ClickIn(HWND d, int id, double fx, double fy)
    {
        ts::user::ControlInfo c;
        ASSERT_TRUE(ts::harness::ReadDialogItem(d, id, c));
        const int w = c.rect.right - c.rect.left - 2, h = c.rect.bottom - c.rect.top - 2;
        session.Click(c.rect.left + 1 + int(fx * (w - 1)), c.rect.top + 1 + int(fy * (h - 1)));
    }
    // The rendered DIB's header fields.
    int DibInt(int at) const
    {
        std::int32_t v;
        std::memcpy(&v, state->textDib.data() + at, 4);
        return v;
    }
    int DibBits() const { return state->textDib[14] | state->textDib[15] << 8; }
    // Pixel (x, y) from the top of a 24-bit DIB as COLORREF.
    DWORD DibPixel(int x, int y) const
    {
        const int w = DibInt(4), h = DibInt(8);
        const int stride = (w * 3 + 3) & ~3;
        const BYTE* p = state->textDib.data() + 40 + std::size_t(h - 1 - y) * stride + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    std::string BlockText() const
    {
        const auto& b = state->textBlockBytes;
        return b.size() > 85 ? std::string(reinterpret_cast<const char*>(b.data() + 85)) : std::string();
    }
};

TEST_P(ArtDialogs, TheColourDialogEditsAnRgbColourByNumbers)
{
    Record(RGB(10, 20, 30), 0, 1);
    HWND d = Open(VK_F5);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("色の設定") : std::string("Colour"));
    EXPECT_EQ(Item(d, 201), "10");
    EXPECT_EQ(Item(d, 202), "20");
    EXPECT_EQ(Item(d, 203), "30");
    EXPECT_EQ(Item(d, 211), "210"); // hue of (10, 20, 30)
    EXPECT_FALSE(Visible(d, 221)); // no inks for an RGB document
    EXPECT_FALSE(Visible(d, 231));
    Type(d, 201, "255");
    Type(d, 202, "0");
    Type(d, 203, "0");
    EXPECT_EQ(Item(d, 211), "0");
    EXPECT_EQ(Item(d, 212), "100");
    EXPECT_EQ(Item(d, 213), "100");
    Press(d, IDOK);
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    EXPECT_EQ(state->colourResult, IDOK);
    EXPECT_EQ(Colour(), RGB(255, 0, 0));
    EXPECT_EQ(state->colourRecord[4], 0);
    EXPECT_EQ(state->colourRecord[5], 1);

    // Hue, saturation and brightness typed; then Cancel keeps the colour.
    d = Open(VK_F5);
    Type(d, 211, "120");
    EXPECT_EQ(Item(d, 201), "0");
    EXPECT_EQ(Item(d, 202), "255");
    Press(d, IDCANCEL);
    EXPECT_EQ(state->colourResult, IDCANCEL);
    EXPECT_EQ(Colour(), RGB(255, 0, 0));

    d = Open(VK_F5);
    Type(d, 211, "120");
    Type(d, 213, "50"); // HSB: half brightness
    Press(d, IDOK);
    EXPECT_EQ(Colour(), RGB(0, 128, 0));
    // HSL: the lightness field.
    d = Open(VK_F5);
    Press(d, 215);
    EXPECT_EQ(Item(d, 216), japanese() ? Sjis("輝度:") : std::string("Lig.:"));
    EXPECT_EQ(Item(d, 213), "25");
    Type(d, 213, "50");
    Press(d, IDOK);
    EXPECT_EQ(Colour(), RGB(0, 255, 0));
    d = Open(VK_F5);
    Press(d, 214); // back to HSB for the other tests
    Press(d, IDCANCEL);
}

TEST_P(ArtDialogs, TheColourFieldAndStripPickByClicking)
{
    Record(RGB(255, 255, 255), 1, 1);
    HWND d = Open(VK_F5);
    ASSERT_TRUE(d);
    ClickIn(d, 400, 0.0, 0.0); // hue 0, full saturation, full brightness
    EXPECT_EQ(Item(d, 211), "0");
    EXPECT_EQ(Item(d, 212), "100");
    EXPECT_EQ(Item(d, 201), "255");
    EXPECT_EQ(Item(d, 202), "0");
    ClickIn(d, 400, 0.5, 0.0);
    EXPECT_NEAR(std::stoi(Item(d, 211)), 180, 2);
    ClickIn(d, 400, 0.0, 1.0); // no saturation: white
    EXPECT_EQ(Item(d, 202), "255");
    ClickIn(d, 400, 0.0, 0.0);
    ClickIn(d, 401, 0.5, 1.0); // no brightness
    EXPECT_EQ(Item(d, 213), "0");
    EXPECT_EQ(Item(d, 201), "0");
    ClickIn(d, 401, 0.5, 0.5);
    Press(d, IDOK);
    const DWORD c = Colour();
    EXPECT_NEAR(GetRValue(c), 128, 3);
    EXPECT_EQ(GetGValue(c), 0);
    EXPECT_EQ(GetBValue(c), 0);
    // A hue picked for black comes at full brightness.
    Record(RGB(0, 0, 0), 0, 1);
    d = Open(VK_F5);
    ClickIn(d, 400, 0.0, 0.0);
    Press(d, IDOK);
    EXPECT_EQ(Colour(), RGB(255, 0, 0));
}

TEST_P(ArtDialogs, TheColourDialogEditsInksForACmykDocument)
{
    // Inks not on whole percentages stay exactly as they were unless edited.
    const DWORD inks = 3 | 200u << 8 | 17u << 16 | 90u << 24;
    Record(inks, 2, 1);
    HWND d = Open(VK_F5);
    ASSERT_TRUE(d);
    EXPECT_TRUE(Visible(d, 221));
    EXPECT_EQ(Item(d, 221), "1");
    EXPECT_EQ(Item(d, 222), "78");
    EXPECT_EQ(Item(d, 224), "35");
    const DWORD rgb = KvtCmykToRgb(3, 200, 17, 90);
    EXPECT_EQ(Item(d, 201), std::to_string(GetRValue(rgb)));
    Press(d, IDOK);
    EXPECT_EQ(Colour(), inks);

    d = Open(VK_F5);
    Type(d, 221, "0");
    Type(d, 222, "0");
    Type(d, 223, "0");
    Type(d, 224, "100");
    EXPECT_EQ(Item(d, 201), "0"); // black
    Press(d, IDOK);
    EXPECT_EQ(Colour(), 255u << 24);

    // Red typed as RGB goes through the ink conversion.
    d = Open(VK_F5);
    Type(d, 201, "255");
    Type(d, 202, "0");
    Type(d, 203, "0");
    Press(d, IDOK);
    BYTE ink[4];
    EXPECT_EQ(Colour(), KvtRgbToCmyk(ink, 255, 0, 0));
}

TEST_P(ArtDialogs, AGreyDocumentChoosesALevelAndBadTextIsRefused)
{
    Record(RGB(100, 100, 100), 0, 0);
    HWND d = Open(VK_F5);
    ASSERT_TRUE(d);
    EXPECT_TRUE(Visible(d, 231));
    EXPECT_FALSE(Visible(d, 201));
    EXPECT_FALSE(Visible(d, 400));
    EXPECT_EQ(Item(d, 231), "100");
    Type(d, 231, "abc");
    Press(d, IDOK);
    ASSERT_EQ(ts::harness::FrontDialog(), d);
    EXPECT_EQ(Colour(), RGB(100, 100, 100));
    Type(d, 231, "999"); // held to 255
    Press(d, IDOK);
    EXPECT_EQ(Colour(), RGB(255, 255, 255));
    // A colour grey documents cannot hold comes back as its grey level.
    Record(RGB(255, 0, 0), 0, 0);
    d = Open(VK_F5);
    EXPECT_EQ(Item(d, 231), "76");
    Press(d, IDOK);
    EXPECT_EQ(Colour(), RGB(76, 76, 76));
}

TEST_P(ArtDialogs, TheTextDialogRendersTypedJapaneseInTheDocumentsColours)
{
    state->textKind = 1;
    state->textFore = RGB(255, 0, 0);
    state->textBack = RGB(255, 255, 255);
    HWND d = Open(VK_F6);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("文字の入力") : std::string("Text"));
    EXPECT_EQ(Item(d, 503), "24");
    ts::user::ControlInfo face;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 502, face));
    ASSERT_EQ(face.items.size(), 2u);
    EXPECT_EQ(face.items[1], japanese() ? Sjis("IPA明朝") : std::string("IPA Mincho"));
    Type(d, 501, Sjis("日本語"));
    Type(d, 503, "40");
    Press(d, IDOK);
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    ASSERT_FALSE(state->textDib.empty());
    EXPECT_EQ(DibBits(), 24);
    const int w = DibInt(4), h = DibInt(8);
    EXPECT_GE(w, 3 * 40 - 4);
    EXPECT_LT(h, 60);
    // The rectangle at byte 75 is the picture's, from the click point.
    std::int16_t rect[4];
    std::memcpy(rect, state->textBlockBytes.data() + 75, 8);
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[2], w);
    EXPECT_EQ(rect[3], h);
    // Text colour, background and anti-aliased steps between them.
    int red = 0, white = 0, between = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD p = DibPixel(x, y);
            red += p == RGB(255, 0, 0);
            white += p == RGB(255, 255, 255);
            between += p != RGB(255, 0, 0) && p != RGB(255, 255, 255);
            ASSERT_EQ(GetRValue(p), 255);
            ASSERT_EQ(GetGValue(p), GetBValue(p));
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(white, red);
    EXPECT_GT(between, 50);
    EXPECT_EQ(BlockText(), Sjis("日本語"));

    // Kept for the next use; vertical writing makes a column.
    d = Open(VK_F6);
    EXPECT_EQ(Item(d, 501), Sjis("日本語"));
    EXPECT_EQ(Item(d, 503), "40");
    Press(d, 506);
    Press(d, IDOK);
    ASSERT_FALSE(state->textDib.empty());
    EXPECT_GE(DibInt(8), 3 * 40 - 4);
    EXPECT_LT(DibInt(4), 60);
    EXPECT_EQ(state->textBlockBytes[7] & 2, 2);

    // Ctrl+Enter starts a new line: a second column.
    d = Open(VK_F6);
    ASSERT_TRUE(ts::harness::ClickItem(session, d, 501));
    session.Key(VK_END, {VK_CONTROL});
    session.Key(VK_RETURN, {VK_CONTROL});
    session.TypeText(Sjis("縦"));
    Press(d, IDOK);
    ASSERT_FALSE(state->textDib.empty());
    EXPECT_EQ(BlockText(), Sjis("日本語\r\n縦"));
    EXPECT_GE(DibInt(4), 2 * 40);

    // Cancel: no picture, the block as it was.
    d = Open(VK_F6);
    Type(d, 501, "other");
    Press(d, IDCANCEL);
    EXPECT_TRUE(state->textDib.empty());
    EXPECT_EQ(BlockText(), Sjis("日本語\r\n縦"));
}

TEST_P(ArtDialogs, TheTextDialogsFaceBoldAndSizeAndAGreyDocument)
{
    state->textKind = 0;
    state->textFore = 0; // grey levels
    state->textBack = 255;
    HWND d = Open(VK_F6);
    ASSERT_TRUE(d);
    Type(d, 501, "Ab");
    ASSERT_TRUE(ts::harness::ChooseItem(session, d, 502, 1));
    Press(d, 504);
    Type(d, 503, "x");
    Press(d, IDOK);
    ASSERT_EQ(ts::harness::FrontDialog(), d); // the size is not a number
    Type(d, 503, "999"); // held to 400
    Press(d, IDOK);
    ASSERT_FALSE(state->textDib.empty());
    EXPECT_EQ(DibBits(), 8);
    EXPECT_GT(DibInt(8), 380);
    const auto& b = state->textBlockBytes;
    EXPECT_EQ(b[5] | b[6] << 8, 400);
    EXPECT_EQ(b[7] & 1, 1); // bold
    EXPECT_EQ(b[8], 1); // Mincho
    // An empty text draws nothing.
    d = Open(VK_F6);
    Type(d, 501, "");
    session.Key(VK_DELETE);
    Press(d, IDOK);
    EXPECT_TRUE(state->textDib.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ArtDialogs, ::testing::Values(1, 0),
    [](const auto& test) { return test.param ? "Japanese" : "English"; });

} // namespace
