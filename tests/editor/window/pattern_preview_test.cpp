// The pattern previews: what a picture needs before it is shown on each
// screen depth, and the preview window painting a picture 1:1 on white.
#include "editor/window/pattern_dialog.h"
#include "editor/window/pattern_preview.h"
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;
using ts::dib::PreviewStep;

TEST(PatternPreview, StepsByPictureAndScreenDepth)
{
    struct Case {
        int bits, screen;
        PreviewStep step;
    } cases[] = {
        {24, 24, PreviewStep::Draw},
        {8, 24, PreviewStep::Draw},
        {32, 24, PreviewStep::Convert}, // CMYK always
        {24, 32, PreviewStep::Draw}, // deeper screens count as 24 bits
        {24, 8, PreviewStep::Convert},
        {8, 8, PreviewStep::UsePalette},
        {4, 8, PreviewStep::UsePalette},
        {8, 4, PreviewStep::Convert},
        {1, 4, PreviewStep::UsePalette},
        {32, 8, PreviewStep::Convert},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ts::dib::PreviewStepFor(c.bits, c.screen), c.step) << c.bits << " on " << c.screen;
}

class PreviewWindow : public dochost::Session {};

// A taller picture shows its top rows; beside it the window is white; a CMYK
// picture shows as its colours.
TEST_F(PreviewWindow, PaintsThePicture1To1OnWhite)
{
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 8, 8, Pattern); });
    ASSERT_TRUE(doc);
    TDib image, inks;
    TPreview* preview = nullptr;
    InProgram([&] {
        TDib* picture = dochost::MakePicture(24, 30, 80, Pattern);
        image.SetHandle(picture->hDib);
        delete picture;
        preview = new TPreview(doc, TPatDialog::kIdPreview, &image, 0);
        preview->Attr.X = 10, preview->Attr.Y = 10, preview->Attr.W = 60, preview->Attr.H = 40;
        preview->Create();
        UpdateWindow(preview->HWindow);
    });
    ASSERT_TRUE(preview && preview->HWindow);
    auto at = [&](int x, int y) {
        POINT s = ts::harness::Session::ToScreen(preview->HWindow, x, y);
        return session.Pixel(s.x, s.y);
    };
    RECT client{};
    GetClientRect(preview->HWindow, &client);
    EXPECT_EQ(at(0, 0), Pattern(0, 0));
    EXPECT_EQ(at(29, client.bottom - 1), Pattern(29, client.bottom - 1));
    EXPECT_EQ(at(31, 5), RGB(255, 255, 255));
    // The same picture as inks: converted for the screen, the same colours
    // as the ink conversion gives back.
    InProgram([&] {
        TDib* cmyk = image.Dib24to32();
        TDib* back = cmyk ? cmyk->Dib32to24() : nullptr;
        if (back) {
            inks.SetHandle(back->hDib);
            delete back;
        }
        image.Clear();
        if (cmyk) {
            image.SetHandle(cmyk->hDib);
            delete cmyk;
        }
        InvalidateRect(preview->HWindow, nullptr, TRUE);
        UpdateWindow(preview->HWindow);
    });
    ASSERT_EQ(image.Header.biBitCount, 24); // the paint replaced the inks by their screen copy
    EXPECT_EQ(at(5, 6), inks.GetPixel(POINT{5, 6}));
    InProgram([&] { preview->CloseWindow(); });
    image.Clear();
    inks.Clear();
}

} // namespace
