// Photos with an Exif orientation open upright: each of the eight
// orientations of one file, its size in the title, the crop handed to a
// second viewer, the setting that turns it off, and the shared photos
// against an independent reader.
#include <algorithm>

#include "tests/viewer/app/tesview/exif_fixture.h"
#include "tests/viewer/app/tesview/viewer_fixtures.h"
#include "tests/viewer/decoders/common/decode_host.h"

namespace {

using namespace viewer_test;
using ts::harness::Session;
namespace fs = std::filesystem;

// Wide enough that the title shows the name both ways round.
constexpr int kWidth = 240, kHeight = 190;

// The client's pixels, w x h from its top-left corner.
std::vector<COLORREF> ClientPixels(const Session& s, const ts::user::WindowInfo& w, int width, int height)
{
    // Row by row without gaps, so pixel (x, y) is at y * width + x. The client rectangle is in
    // screen coordinates and must be the window's current one.
    std::vector<COLORREF> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(s.Pixel(w.client.left + x, w.client.top + y));
    return out;
}

// The eight files O1.JPG .. O8.JPG: one JPEG (made by cjpeg) with an Exif
// block of each orientation.
bool WriteOrientedFiles(const fs::path& root)
{
    // False lets the calling test skip itself when the JPEG cannot be made.
    if (!HaveTool("cjpeg") || !WriteJpeg(root / "plain.jpg", kWidth, kHeight)) return false;
    Bytes jpeg = ReadHost(root / "plain.jpg");
    // All eight files carry the same compressed picture and differ only in the Exif block, so
    // their decoded pixels can be compared exactly. Even orientations are written in the other
    // byte order from the odd ones.
    for (int o = 1; o <= 8; ++o)
        WriteHost(root / ("O" + std::to_string(o) + ".JPG"), WithSegment(jpeg, OrientationSegment(o, o % 2 == 0)));
    return true;
}

// Every upright pixel of orientation o equals the stored picture's pixel
// that the orientation puts there; the number of pixels that do not.
int MisplacedPixels(const std::vector<COLORREF>& stored, const std::vector<COLORREF>& upright, int o)
{
    // From 5 on the sides are swapped and an upright row is kHeight pixels long. For orientation 6
    // the pixel at (ux, uy) is therefore at uy * 190 + ux, while the stored one stays at y * 240 +
    // x.
    int uw = o >= 5 ? kHeight : kWidth, wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int ux = 0, uy = 0;
            UprightPoint(o, x, y, kWidth, kHeight, ux, uy);
            wrong +=
                upright[static_cast<std::size_t>(uy) * uw + ux] != stored[static_cast<std::size_t>(y) * kWidth + x];
        }
    return wrong;
}

TEST(ViewerUpright, EachOrientationShowsTheUprightPictureAndItsSize)
{
    Session s;
    ASSERT_TRUE(s.ok());
    MapUserRoot(s);
    if (!WriteOrientedFiles(s.userRoot())) GTEST_SKIP() << "cjpeg is missing";
    ASSERT_GE(s.Start("tesview C:\\O1.JPG"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w, "O1.JPG(240x190)"));
    // Orientation 1 needs no turning, so what the screen shows here serves as the stored picture
    // for the other seven.
    std::vector<COLORREF> stored = ClientPixels(s, w, kWidth, kHeight);
    s.Key(VK_ESCAPE);
    for (int o = 2; o <= 8; ++o) {
        SCOPED_TRACE(o);
        bool swapped = o >= 5;
        int uw = swapped ? kHeight : kWidth, uh = swapped ? kWidth : kHeight;
        std::string name = "O" + std::to_string(o) + ".JPG";
        ASSERT_GE(s.Start("tesview C:\\" + name), 32u);
        ASSERT_TRUE(ViewerWindow(s, w, (name + "(" + std::to_string(uw) + "x" + std::to_string(uh) + ")").c_str()));
        EXPECT_EQ(ClientWidth(w), uw);
        EXPECT_EQ(ClientHeight(w), uh);
        EXPECT_TRUE(s.MessageBoxes().empty());
        // No tolerance is needed: both sides come from the same JPEG data and a turn only moves
        // pixels.
        EXPECT_EQ(MisplacedPixels(stored, ClientPixels(s, w, uw, uh), o), 0);
        s.Key(VK_ESCAPE);
    }
    EXPECT_EQ(s.LiveTasks(), 0);
}

TEST(ViewerUpright, TheCropOfATurnedPhotoIsItsUprightPixels)
{
    Session s;
    ASSERT_TRUE(s.ok());
    MapUserRoot(s);
    if (!WriteOrientedFiles(s.userRoot())) GTEST_SKIP() << "cjpeg is missing";
    ASSERT_GE(s.Start("tesview C:\\O6.JPG"), 32u);
    ts::user::WindowInfo w;
    ASSERT_TRUE(ViewerWindow(s, w, "O6.JPG(190x240)"));
    // Width and height are passed swapped because orientation 6 turns the picture. The pixels are
    // taken before the drag, so nothing drawn for the box can get into the reference.
    std::vector<COLORREF> upright = ClientPixels(s, w, kHeight, kWidth);
    // The box goes from (5, 10) to (105, 70) in the client, which makes it 100 x 60.
    s.Drag(w.client.left + 5, w.client.top + 10, w.client.left + 105, w.client.top + 70);
    // The window is looked up again because w still holds the title from before the drag.
    ASSERT_TRUE(ViewerWindow(s, w));
    EXPECT_EQ(w.text, "(190x240)[100x60]"); // a client this narrow leaves the name out
    s.Key('C');
    std::vector<ts::user::WindowInfo> viewers = ViewerWindows(s);
    ASSERT_EQ(viewers.size(), 2u);
    // The new viewer is expected first in the list; the size checks below would fail on the 190 x
    // 240 one.
    const auto& second = viewers[0];
    EXPECT_EQ(ClientWidth(second), 100);
    EXPECT_EQ(ClientHeight(second), 60);
    int wrong = 0;
    // Crop pixel (x, y) belongs to upright pixel (5 + x, 10 + y), in rows of kHeight = 190: the
    // crop's first pixel is number 10 * 190 + 5 = 1905.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            wrong += s.Pixel(second.client.left + x, second.client.top + y) !=
                upright[static_cast<std::size_t>(10 + y) * kHeight + 5 + x];
    EXPECT_EQ(wrong, 0);
}

TEST(ViewerUpright, TheViewerIniCanTurnItOff)
{
    // A program directory of our own, so its tesview.ini can say so.
    decode_test::TempDir programDir;
    const fs::path& program = programDir.path();
    for (const char* file : {"tesview.so", "img.so", "pic.so", "jpegdec.so", "tesview.ini"})
        fs::copy_file(fs::path(TS_PROGRAM_DIR) / file, program / file, fs::copy_options::overwrite_existing);
    // The copy can take over a read-only mode from the installed file, and the changed text is
    // written back to it below.
    fs::permissions(program / "tesview.ini", fs::perms::owner_write, fs::perm_options::add);
    Bytes ini = ReadHost(program / "tesview.ini");
    std::string text(ini.begin(), ini.end());
    // The leading line break ties the match to the start of a line, so a longer key that ends in
    // the same word is not taken.
    std::size_t at = text.find("\norientation=1");
    ASSERT_NE(at, std::string::npos) << "the installed tesview.ini sets the orientation";
    // 14 is the length of the text searched for, line break included; the replacement is just as
    // long.
    text.replace(at, 14, "\norientation=0");
    WriteHost(program / "tesview.ini", Bytes(text.begin(), text.end()));
    ts::kernel::UnmapDrive('C');
    ts::kernel::UnmapDrive('P');
    ts::harness::Options options;
    options.programDir = program.string();
    {
        // programDir is declared outside this block, so the directory outlives the Session that
        // runs programs from it.
        Session s(options);
        ASSERT_TRUE(s.ok());
        MapUserRoot(s);
        if (!WriteOrientedFiles(s.userRoot())) GTEST_SKIP() << "cjpeg is missing";
        ASSERT_GE(s.Start("tesview C:\\O1.JPG"), 32u);
        ts::user::WindowInfo w;
        ASSERT_TRUE(ViewerWindow(s, w, "O1.JPG(240x190)"));
        std::vector<COLORREF> stored = ClientPixels(s, w, kWidth, kHeight);
        s.Key(VK_ESCAPE);
        ASSERT_GE(s.Start("tesview C:\\O6.JPG"), 32u);
        ASSERT_TRUE(ViewerWindow(s, w, "O6.JPG(240x190)"));
        // With the setting off, the file marked 6 must look exactly like the one marked 1,
        // unswapped size included. Comparing the vectors checks every pixel.
        EXPECT_EQ(ClientPixels(s, w, kWidth, kHeight), stored);
        s.Key(VK_ESCAPE);
    }
}

TEST(ViewerUpright, SharedPhotosLookAsAnIndependentReaderTurnsThem)
{
    const fs::path photos = fs::path(TS_SHARED_DATA) / "photos";
    if (!fs::exists(photos / "Landscape_6.jpg") || !HaveTool("convert")) GTEST_SKIP() << "photos or convert missing";
    Session s;
    ASSERT_TRUE(s.ok());
    MapUserRoot(s);
    decode_test::TempDir scratch;
    struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"Landscape_6.jpg", "LANDSCAPE_6.JPG(1800x1200)"},
        {"Portrait_6.jpg", "PORTRAIT_6.JPG(1200x1800)"},
        {"Landscape_1.jpg", "LANDSCAPE_1.JPG(1800x1200)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::copy_file(photos / c.file, fs::path(s.userRoot()) / c.file);
        decode_test::Picture reference;
        std::string oriented = (scratch.path() / "upright.ppm").string();
        // convert applies the Exif orientation itself through -auto-orient, so the reference does
        // not depend on the viewer's own turning code.
        ASSERT_TRUE(decode_test::RunQuiet(
            "convert '" + (photos / c.file).string() + "' -auto-orient -depth 8 ppm:'" + oriented + "'"));
        ASSERT_TRUE(decode_test::ReadPpmAsBgr(oriented, reference));
        ASSERT_GE(s.Start(std::string("tesview C:\\") + c.file), 32u);
        ts::user::WindowInfo w;
        ASSERT_TRUE(ViewerWindow(s, w, c.title));
        EXPECT_TRUE(s.MessageBoxes().empty());
        // What the screen shows of the picture (the window reaches past the
        // screen's edges), against the turned reference.
        const int shownWidth = std::min({ClientWidth(w), reference.width, 1024 - w.client.left});
        const int shownHeight = std::min({ClientHeight(w), reference.height, 768 - w.client.top});
        double sum = 0;
        int samples = 0;
        for (int y = 0; y < shownHeight; y += 7)
            for (int x = 0; x < shownWidth; x += 7) {
                COLORREF p = s.Pixel(w.client.left + x, w.client.top + y);
                // The reference holds blue, green, red for each pixel, hence the order of the
                // three differences.
                const BYTE* q = &reference.bgr[(static_cast<std::size_t>(y) * reference.width + x) * 3];
                sum += std::abs(int(GetBValue(p)) - q[0]) + std::abs(int(GetGValue(p)) - q[1]) +
                    std::abs(int(GetRValue(p)) - q[2]);
                samples += 3;
            }
        // This also keeps the mean below from resting on a handful of points or dividing by zero.
        // A client that filled the screen would give 147 x 110 = 16170 points, three samples each.
        ASSERT_GT(samples, 3 * 5000); // most of the screen
        // Two JPEG decoders may round differently, so the mean difference per channel is limited
        // instead of asking for equal pixels; a wrongly turned photo would be far off.
        EXPECT_LT(sum / samples, 3.0);
        s.Key(VK_ESCAPE);
    }
}

} // namespace
