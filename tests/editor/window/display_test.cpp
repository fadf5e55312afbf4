// What the document window puts on the screen: a 12-megapixel picture at
// 1:1, x4 and 1/8 on 24-, 8- and 4-bit screens, each screen pixel compared
// with the picture's pixel under it (through the dithered copy and its
// palette on 8 and 4 bits); refreshes of a rectangle, also one that leaves
// the picture; the marching selection frame's four phases; and the palette
// taken back when another window changed it.
#include <algorithm>

#include "editor/outside/kvtutl/kvtutl.h"
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;

constexpr int kWidth = 4000, kHeight = 3000;

class Display : public dochost::Session, public ::testing::WithParamInterface<int> {
protected:
    Display() : dochost::Session(GetParam()) {}

    // The colour the screen must show for image pixel (x, y): the picture's
    // own on 24 bits, else its colour in the dithered copy.
    COLORREF Expected(int x, int y)
    {
        if (!converted) return inverted ? RGB(255, 255, 255) ^ Pattern(x, y) : Pattern(x, y);
        auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(converted);
        const BYTE* row = converted + 40 + 4 * h->biClrUsed +
            std::uint64_t(h->biHeight - 1 - y) * ((h->biWidth * h->biBitCount + 31) / 32 * 4);
        int index = h->biBitCount == 8 ? row[x] : (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4;
        const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(converted + 40)[index];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }

    void OpenPicture()
    {
        doc = Open(
            "1", nullptr, [] { return dochost::MakePicture(24, kWidth, kHeight, Pattern); }, 700, 560);
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->bHasImage, 1);
        Convert();
    }

    // The dithered copy the screen must show, on 8 bits and fewer.
    void Convert()
    {
        if (GetParam() <= 8) {
            InProgram([&] {
                HGLOBAL h = KvtConvertDepth(doc->Dib->hDib, GetParam(), nullptr, nullptr);
                ASSERT_TRUE(h);
                auto* p = static_cast<const BYTE*>(GlobalLock(h));
                copy.assign(p, p + GlobalSize(h));
                GlobalUnlock(h);
                GlobalFree(h);
            });
            converted = copy.data();
        }
    }

    // Every sampled client pixel shows the image pixel the mapping puts there.
    void ExpectScreenShowsPicture(int s)
    {
        RECT c = Client(doc);
        LONG sx = doc->Scroller->XPos * doc->Scroller->XUnit, sy = doc->Scroller->YPos * doc->Scroller->YUnit;
        int checked = 0, wrong = 0;
        for (int Y = 0; Y < c.bottom; Y += 13)
            for (int X = 0; X < c.right; X += 11) {
                LONG ix = X - doc->ptOrigin.x + sx, iy = Y - doc->ptOrigin.y + sy;
                if (s >= 2)
                    ix /= s, iy /= s;
                else if (s <= -2)
                    ix *= -s, iy *= -s;
                if (ix < 0 || iy < 0 || ix >= kWidth || iy >= kHeight) continue;
                ++checked;
                if (At(doc, X, Y) != Expected(int(ix), int(iy)) && ++wrong < 5)
                    ADD_FAILURE() << "factor " << s << " client " << X << "," << Y << " image " << ix << "," << iy;
            }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(wrong, 0) << "factor " << s;
    }

    // The display copy's raw bits.
    std::vector<BYTE> CopyBits()
    {
        std::vector<BYTE> bits;
        InProgram([&] {
            BITMAP bm{};
            ASSERT_TRUE(GetObject(doc->hDDB, sizeof bm, &bm));
            bits.resize(std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight));
            GetBitmapBits(doc->hDDB, LONG(bits.size()), bits.data());
        });
        return bits;
    }

    TDibWindow* doc = nullptr;
    std::vector<BYTE> copy;
    const BYTE* converted = nullptr;
    bool inverted = false;
};

TEST_P(Display, LargePictureAtOneToOneTimesFourAndAnEighth)
{
    OpenPicture();
    EXPECT_EQ(doc->bDither, GetParam() <= 8 ? 1 : 0);
    EXPECT_EQ(doc->hPalette != 0, GetParam() <= 8);
    for (int s : {1, 4, -8, 2}) {
        InProgram([&] {
            doc->SetScale(s);
            // Somewhere in the middle, so that the mapping's scroll terms count.
            doc->Scroller->ScrollTo(doc->Scroller->XRange / 2 + 1, doc->Scroller->YRange / 3 + 1);
        });
        ExpectScreenShowsPicture(s);
        // A damaged rectangle that starts inside a zoomed pixel is drawn again the same.
        InProgram([&] {
            RECT odd{7, 5, 333, 222};
            InvalidateRect(doc->HWindow, &odd, FALSE);
            UpdateWindow(doc->HWindow);
        });
        ExpectScreenShowsPicture(s);
        // Scrolled by a unit, the strip that came into view is right too.
        InProgram([&] { doc->Scroller->ScrollBy(1, 1); });
        ExpectScreenShowsPicture(s);
    }
}

// A change of the whole picture reaches every part of the screen that shows
// it, at any factor and scrolled anywhere, and a tool drawing into the
// display copy finds all of it refreshed.
TEST_P(Display, WholePictureChangeShownEverywhere)
{
    OpenPicture();
    InProgram([&] {
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = doc->Dib->GetLinePointer(DWORD(y));
            for (int x = 0; x < 3 * kWidth; ++x) row[x] = BYTE(~row[x]);
            GlobalUnlock(doc->Dib->hDib);
        }
        doc->UpdateDDBfromDIB(&doc->rcImage, doc->Dib);
        InvalidateRect(doc->HWindow, nullptr, FALSE);
    });
    inverted = true;
    Convert();
    for (int s : {1, 4, 1, -8}) {
        InProgram([&] {
            doc->SetScale(s);
            doc->Scroller->ScrollTo(doc->Scroller->XRange / 3 + 1, doc->Scroller->YRange / 2 + 1);
        });
        ExpectScreenShowsPicture(s);
        InProgram([&] { doc->Scroller->ScrollBy(5, 3); });
        ExpectScreenShowsPicture(s);
    }
    // What the tools draw into holds the new picture everywhere, as the copy
    // made again from it does.
    InProgram([&] { doc->FlushDisplay(); });
    std::vector<BYTE> flushed = CopyBits();
    InProgram([&] { doc->SetupDisplay(); });
    EXPECT_TRUE(flushed == CopyBits());
}

// A changed rectangle reaches the screen; one that leaves the picture is cut
// to it and the rest of the display is untouched.
TEST_P(Display, RefreshOfARectangleCutToThePicture)
{
    doc = Open(
        "1", nullptr, [] { return dochost::MakePicture(24, 300, 200, Pattern); }, 500, 400);
    ASSERT_TRUE(doc);
    auto changed = [](int x, int y) { return RGB(255 - (x & 0xFF), 40, y & 0xFF); };
    InProgram([&] {
        // The picture changes in its bottom-right corner 250..300 x 150..200.
        for (int y = 150; y < 200; ++y)
            for (int x = 250; x < 300; ++x) doc->Dib->SetPixel(POINT{std::int16_t(x), std::int16_t(y)}, changed(x, y));
        RECT r{250, 150, 400, 260}; // reaches past both edges
        doc->UpdateDDBfromDIB(&r, doc->Dib);
        InvalidateRect(doc->HWindow, nullptr, FALSE);
    });
    if (GetParam() <= 8) {
        InProgram([&] {
            HGLOBAL h = KvtConvertDepth(doc->Dib->hDib, GetParam(), nullptr, nullptr);
            auto* p = static_cast<const BYTE*>(GlobalLock(h));
            copy.assign(p, p + GlobalSize(h));
            GlobalUnlock(h);
            GlobalFree(h);
        });
        converted = copy.data();
    }
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 300; x += 3) {
            COLORREF want = converted ? Expected(x, y) : (x >= 250 && y >= 150 ? changed(x, y) : Pattern(x, y));
            ASSERT_EQ(At(doc, doc->ptOrigin.x + x, doc->ptOrigin.y + y), want) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Display, ::testing::Values(24, 8, 4), [](const auto& p) { return std::to_string(p.param) + "bit"; });

// On 8-bit screens the dithered display copy, made whole and refreshed in
// part, holds exactly the device indices of setting the converted picture
// into a bitmap through the window's palette.
class DitheredCopy : public dochost::Session, public ::testing::WithParamInterface<int> {
protected:
    DitheredCopy() : dochost::Session(8) {}

    // The raw bits of the display copy, and of the converted picture set
    // into a bitmap like it.
    void Compare(TDibWindow* doc, const char* when)
    {
        std::vector<BYTE> got, want;
        InProgram([&] {
            BITMAP bm{};
            ASSERT_TRUE(GetObject(doc->hDDB, sizeof bm, &bm));
            LONG bytes = LONG(bm.bmWidthBytes) * bm.bmHeight;
            got.resize(std::size_t(bytes));
            ASSERT_EQ(GetBitmapBits(doc->hDDB, bytes, got.data()), bytes);
            HGLOBAL h = KvtConvertDepth(doc->Dib->hDib, 8, nullptr, nullptr);
            ASSERT_TRUE(h);
            HDC dc = GetDC(doc->HWindow);
            HBITMAP reference = CreateCompatibleBitmap(dc, bm.bmWidth, bm.bmHeight);
            HPALETTE old = SelectPalette(dc, doc->hPalette, FALSE);
            RealizePalette(dc);
            auto* p = static_cast<const BYTE*>(GlobalLock(h));
            auto* info = reinterpret_cast<const BITMAPINFO*>(p);
            SetDIBits(
                dc, reference, 0, UINT(bm.bmHeight), p + 40 + 4 * info->bmiHeader.biClrUsed, info, DIB_RGB_COLORS);
            GlobalUnlock(h);
            GlobalFree(h);
            SelectPalette(dc, old, FALSE);
            ReleaseDC(doc->HWindow, dc);
            want.resize(got.size());
            GetBitmapBits(reference, bytes, want.data());
            DeleteObject(reference);
        });
        ASSERT_EQ(got.size(), want.size()) << when;
        EXPECT_TRUE(got == want) << when;
    }
};

TEST_P(DitheredCopy, SameIndicesAsSettingTheConvertedPicture)
{
    const int bits = GetParam();
    auto colour = [bits](int x, int y) -> DWORD {
        COLORREF c = Pattern(x, y);
        // Inks: cyan, magenta, yellow from the colour, black from x.
        return bits == 32 ? DWORD(255 - GetRValue(c)) | DWORD(255 - GetGValue(c)) << 8 |
                DWORD(255 - GetBValue(c)) << 16 | DWORD(x & 0x3F) << 24
                          : c;
    };
    TDibWindow* doc = Open(
        "1", nullptr, [&] { return dochost::MakePicture(bits, 301, 203, colour); }, 500, 400);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->bDither, 1);
    Compare(doc, "after the set-up");
    // A rectangle starting off the dither's 8-pixel phase, changed and
    // refreshed in place: the window keeps its palette.
    HPALETTE palette = doc->hPalette;
    InProgram([&] {
        for (int y = 21; y < 150; ++y)
            for (int x = 37; x < 180; ++x)
                doc->Dib->SetPixel(POINT{std::int16_t(x), std::int16_t(y)}, RGB(255 - x, y, (x * y) & 0xFF));
        RECT r{37, 21, 180, 150};
        doc->UpdateDDBfromDIB(&r, doc->Dib);
    });
    Compare(doc, "after a refresh");
    EXPECT_EQ(doc->hPalette, palette);
    // Set up again on the same copy.
    InProgram([&] { doc->SetupData(); });
    Compare(doc, "after a second set-up");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DitheredCopy, ::testing::Values(24, 32), [](const auto& p) { return std::to_string(p.param) + "bit"; });

class Frame : public dochost::Session {};

// Each idle cycle frames the selection with the next of the four pattern
// brushes; the frame is drawn at the zoom and clipped to the picture.
TEST_F(Frame, MarchingFrameShowsTheFourPhases)
{
    TDibWindow* doc = Open(
        "1", nullptr, [] { return dochost::MakePicture(24, 200, 150, [](int, int) { return RGB(0, 128, 0); }); }, 500,
        400);
    ASSERT_TRUE(doc);
    state->marchOnIdle = false;
    InProgram([&] {
        doc->hRgn = CreateRectRgn(20, 10, 60, 40);
        InvalidateRect(doc->HWindow, nullptr, TRUE);
    });
    // The brushes' pattern bits, phase by phase.
    std::vector<std::vector<COLORREF>> phases;
    for (int phase = 0; phase < 4; ++phase) {
        InProgram([&] { doc->UniUni(); });
        EXPECT_EQ(doc->iMarchPhase, (phase + 2) % 4); // the paint drew one phase first
        std::vector<COLORREF> top;
        for (int x = 20; x < 60; ++x) top.push_back(At(doc, doc->ptOrigin.x + x, doc->ptOrigin.y + 10));
        phases.push_back(top);
        // Inside the frame the picture is untouched.
        EXPECT_EQ(At(doc, doc->ptOrigin.x + 30, doc->ptOrigin.y + 20), RGB(0, 128, 0));
    }
    for (int phase = 0; phase < 4; ++phase) {
        // The top edge is patterned (not one colour) and differs from the next phase.
        bool patterned =
            std::any_of(phases[phase].begin(), phases[phase].end(), [&](COLORREF c) { return c != phases[phase][0]; });
        EXPECT_TRUE(patterned) << phase;
        EXPECT_NE(phases[phase], phases[(phase + 1) % 4]) << phase;
    }
    EXPECT_EQ(phases[0] == phases[2], false);
    // Not while a drag runs.
    InProgram([&] { doc->bMarching = 0; });
    int before = doc->iMarchPhase;
    InProgram([&] { doc->UniUni(); });
    EXPECT_EQ(doc->iMarchPhase, before);
    // At x2 the frame lies on the zoomed region's edge.
    InProgram([&] {
        doc->bMarching = 1;
        doc->SetScale(2);
    });
    InProgram([&] { doc->UniUni(); });
    POINT corner{20, 10};
    InProgram([&] { doc->MyLPtoDP(&corner, 1); });
    EXPECT_NE(At(doc, corner.x + 5, corner.y), RGB(0, 128, 0));
    EXPECT_EQ(At(doc, corner.x + 5, corner.y + 4), RGB(0, 128, 0));
}

} // namespace
