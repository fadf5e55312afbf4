// A run over fifty copies of the shared photos: every file gets its
// thumbnail, and every one still decodes to its original pixels.
#include "tests/viewer/tools/tool_fixtures.h"

namespace {

using namespace tools_test;
using ts::harness::Session;

TEST(IconEmbedPhotos, FiftyCopiesKeepTheirPixels)
{
    const fs::path photos = fs::path(TS_SHARED_DATA) / "photos";
    std::vector<fs::path> sources;
    // Iterating over a missing directory would throw, so the check lets the test skip instead.
    if (fs::is_directory(photos))
        for (const auto& entry : fs::directory_iterator(photos))
            if (entry.path().extension() == ".jpg") sources.push_back(entry.path());
    if (sources.empty()) GTEST_SKIP() << "the shared photos are missing";
    // Directory order is unspecified; sorting makes each copy come from the same photo in every
    // run.
    std::sort(sources.begin(), sources.end());

    ProgramDir program;
    Session s(program.options());
    ASSERT_TRUE(s.ok());
    const fs::path dir = fs::path(s.userRoot()) / "ALBUM";
    fs::create_directories(dir);
    constexpr int kCopies = 50;
    // Adding 100 and dropping the first digit pads to two places: 7 becomes "107", then
    // copy07.jpg. This holds for i below 100.
    auto name = [](int i) { return "copy" + std::to_string(100 + i).substr(1) + ".jpg"; };
    auto dos = [&](int i) { return "C:\\ALBUM\\" + name(i); };
    // The shared photos are read-only, and the embedder leaves read-only
    // files alone: the copies are the user's own, writable ones.
    for (int i = 0; i < kCopies; ++i) {
        fs::copy_file(sources[i % sources.size()], dir / name(i));
        fs::permissions(dir / name(i), fs::perms::owner_write, fs::perm_options::add);
    }
    std::vector<Decoded> originals;
    // Copy i is photo i as long as i is below the number of photos, so the first copies serve as
    // the originals. They must be decoded before the embedder runs, and there may be no more
    // photos than kCopies.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        originals.push_back(DecodeJpeg(dos(static_cast<int>(i))));
        ASSERT_EQ(originals.back().result, 0) << sources[i];
    }

    // Drive 3 is C. The embedder works in the current directory, so it must be set before the
    // start.
    DosSetDrive(3);
    DosChDir("C:\\ALBUM");
    ASSERT_GE(s.Start("iconembed"), 32u);
    ts::harness::ClickItem(s, ts::harness::FrontDialog(), 1006);
    EXPECT_TRUE(s.MessageBoxes().empty());

    for (int i = 0; i < kCopies; ++i) {
        SCOPED_TRACE(name(i));
        // The same modulo as in the copying loop finds the photo this copy was made from.
        const Decoded& original = originals[i % sources.size()];
        Decoded now = DecodeJpeg(dos(i));
        ASSERT_EQ(now.result, 0);
        EXPECT_EQ(now.width, original.width);
        EXPECT_EQ(now.height, original.height);
        EXPECT_TRUE(now.pixels == original.pixels);
        Decoded thumb = DecodeJpeg(dos(i), DECODE_THUMB_INFO, false);
        EXPECT_EQ(thumb.result, 0);
        // Scaling keeps the shape, so one side lands on its limit: 640 x 480 becomes 200 x 150.
        EXPECT_TRUE(thumb.width == 200 || thumb.height == 160) << thumb.width << " x " << thumb.height;
        EXPECT_LT(thumb.width * thumb.height, original.width * original.height);
    }
    // The count also shows that no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), kCopies);
}

} // namespace
