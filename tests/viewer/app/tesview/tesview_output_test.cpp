// The clipboard and the printer as a user reaches them: the crop box goes
// to the clipboard as a DIB at the chosen depth, and prints as pages with
// every picture pixel 2 x 2 device pixels.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/user/clipboard.h"
#include "platform/user/printing.h"
#include "platform/user/system.h"
#include "tests/viewer/app/tesview/viewer_fixtures.h"

namespace {

using namespace viewer_test;
using ts::harness::Session;
namespace fs = std::filesystem;

// With dbcs at 0 the viewer uses its English texts, which the printer message below is compared
// with.
ts::harness::Options English()
{
    ts::harness::Options o;
    o.dbcs = 0;
    return o;
}

class ViewerOutput : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open viewer and a filled w.
        ASSERT_TRUE(s.ok());
        MapUserRoot(s);
        WriteHost(fs::path(s.userRoot()) / "PIC.BMP", Bmp24(320, 200, PatternAt));
        ASSERT_GE(s.Start("tesview C:\\PIC.BMP"), 32u);
        ASSERT_TRUE(ViewerWindow(s, w));
    }
    // Takes picture coordinates. Adding the client's corner is enough because the picture is shown
    // unscrolled at its own size. The window is looked up again afterwards so that w stays
    // current.
    void DragBox(int x0, int y0, int x1, int y1)
    {
        s.Drag(w.client.left + x0, w.client.top + y0, w.client.left + x1, w.client.top + y1);
        ASSERT_TRUE(ViewerWindow(s, w));
    }
    // A menu command by its mnemonics, as a user types it.
    void Menu(std::vector<int> keys)
    {
        // Only the first key is sent with Alt, to open the menu; the rest go to the menu that is
        // then open.
        s.Key(keys[0], {VK_MENU});
        for (std::size_t i = 1; i < keys.size(); ++i) s.Key(keys[i]);
    }

    Session s{English()};
    ts::user::WindowInfo w;
};

// Matches the first 16 bytes of a BITMAPINFOHEADER: three 4-byte and two 2-byte fields, with no
// padding between them. HeaderOf copies exactly that many.
struct DibHeader {
    std::int32_t size, width, height;
    std::int16_t planes, bitCount;
};

DibHeader HeaderOf(const Bytes& dib)
{
    DibHeader h{};
    // A block too short for the header leaves all fields zero, so the size checks fail instead of
    // reading past its end.
    if (dib.size() >= 16) std::memcpy(&h, dib.data(), 16);
    return h;
}

TEST_F(ViewerOutput, TheBoxGoesToTheClipboardAtTheChosenDepth)
{
    DragBox(10, 20, 110, 70);
    s.Key('T');  // 256 colours at first
    Bytes dib;
    ASSERT_TRUE(ts::user::ReadClipboardBytes(CF_DIB, dib));
    DibHeader h = HeaderOf(dib);
    EXPECT_EQ(h.width, 100);
    EXPECT_EQ(h.height, 50);
    EXPECT_EQ(h.bitCount, 8);
    Menu({'E', 'W', 'T'});  // Edit > Color Width > True Color
    s.Key('T');
    ASSERT_TRUE(ts::user::ReadClipboardBytes(CF_DIB, dib));
    h = HeaderOf(dib);
    ASSERT_EQ(h.bitCount, 24);
    // A 40-byte header, no colour table at 24 bits, and 50 rows of 100 * 3 = 300 bytes. 300 is
    // already a multiple of 4, so the rows need no padding.
    ASSERT_EQ(dib.size(), 40u + 300u * 50u);
    // Bottom-up rows of the box's pixels.
    for (int y : {0, 25, 49})
        for (int x : {0, 57, 99}) {
            // Row y of the box is stored as row 49 - y, and each pixel as blue, green, red. For x
            // = 57 and y = 25 the offset is 40 + 24 * 300 + 171 = 7411.
            const std::uint8_t* p = &dib[40 + static_cast<std::size_t>(49 - y) * 300 + 3 * x];
            Rgb e = PatternAt(10 + x, 20 + y);
            EXPECT_EQ(p[2], e.r);
            EXPECT_EQ(p[1], e.g);
            EXPECT_EQ(p[0], e.b);
        }
}

// The colour at a page point, through ImageMagick.
bool PagePixel(const std::string& png, int x, int y, Rgb& out)
{
    std::string cmd = "convert '" + png + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                      " -depth 8 rgb:- 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    unsigned char c[3] = {};
    // If convert fails, fewer than three bytes arrive, so the failure is noticed without its exit
    // status.
    bool ok = std::fread(c, 1, 3, p) == 3;
    pclose(p);
    out = {c[0], c[1], c[2]};
    return ok;
}

TEST_F(ViewerOutput, PrintingWritesPagesWithTwoByTwoDevicePixels)
{
    if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick is missing";
    // The Device entry names the default printer. The viewer is already running when it is
    // written, so it has to be looked up at the time of printing.
    WriteHost(fs::path(s.userRoot()) / "WINDOWS" / "WIN.INI",
              Bytes{'[', 'w', 'i', 'n', 'd', 'o', 'w', 's', ']', '\n', 'D', 'e', 'v', 'i', 'c', 'e', '=', 'P', 'a',
                    'g', 'e', 's', ',', 'T', 'S', 'P', 'R', 'I', 'N', 'T', ',', 'L', 'P', 'T', '1', ':', '\n'});
    DragBox(10, 20, 110, 170);  // 100 x 150: three bands
    std::size_t before = ts::user::PrintedDocuments().size();
    Menu({'F', 'C'});  // File > Color PrintOut
    ASSERT_TRUE(s.MessageBoxes().empty()) << s.MessageBoxes()[0].text;
    // A reference, so the count after the monochrome run includes the new document without another
    // call.
    const auto& docs = ts::user::PrintedDocuments();
    ASSERT_EQ(docs.size(), before + 1);
    ASSERT_EQ(docs.back().pages.size(), 1u);
    const std::string page = docs.back().pages[0];
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 149}, {63, 64}, {50, 130}}) {
        Rgb got;
        // Reads the lower right pixel of each 2 x 2 block, which is set only if the pixel was
        // doubled both ways: (63, 64) is read at (127, 129).
        ASSERT_TRUE(PagePixel(page, 2 * x + 1, 2 * y + 1, got));
        Rgb e = PatternAt(10 + x, 20 + y);
        EXPECT_EQ(got.r, e.r) << x << "," << y;
        EXPECT_EQ(got.g, e.g) << x << "," << y;
        EXPECT_EQ(got.b, e.b) << x << "," << y;
    }
    // Beyond the box the page is white.
    Rgb outside;
    // The 100 columns of the box end at device column 199, so 201 is just outside, at a height the
    // box still covers.
    ASSERT_TRUE(PagePixel(page, 201, 100, outside));
    EXPECT_EQ(outside.r + outside.g + outside.b, 3 * 255);
    // Monochrome: black and white only.
    Menu({'F', 'M'});
    ASSERT_EQ(docs.size(), before + 2);
    ASSERT_EQ(docs.back().pages.size(), 1u);
    Rgb mono;
    ASSERT_TRUE(PagePixel(docs.back().pages[0], 41, 61, mono));
    EXPECT_TRUE(mono.r == mono.g && mono.g == mono.b && (mono.r == 0 || mono.r == 255)) << mono.r;
}

// SetUp writes no WIN.INI, so no printer is set. The answer is queued first because the message
// box waits for one while the menu command runs.
TEST_F(ViewerOutput, PrintingWithoutAPrinterSaysSo)
{
    s.AnswerMessageBox(IDOK);
    Menu({'F', 'C'});
    ASSERT_EQ(s.MessageBoxes().size(), 1u);
    EXPECT_EQ(s.MessageBoxes()[0].text, "Printer device is not defined.");
}

} // namespace
