// The embedder's file logic on its own: the segment walk that decides
// whether a file has a thumbnail and where it lies, the settings with their
// fallbacks, and the size a picture's thumbnail gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "viewer/tools/iconembed/jpeg_segments.h"
#include "viewer/tools/iconembed/thumb_settings.h"

namespace {

using namespace iconembed;
using Bytes = std::vector<std::uint8_t>;

TEST(SegmentWalk, FindsTheFirstApp8BeforeScanAndRefusesWhatCannotBeWalked)
{
    // The SOS length of 8 counts its own two bytes and six more; 0x12 0x34 stand for scan data and
    // FF D9 ends the file.
    const Bytes sos = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 63, 0, 0x12, 0x34, 0xFF, 0xD9};
    auto file = [&](Bytes head) {
        head.insert(head.end(), sos.begin(), sos.end());
        return head;
    };
    // A file is walkable when each segment from SOI on leads to the next marker until SOS is
    // reached. The row with an APP8 after SOS shows that the walk stops at the marker itself: the
    // bytes behind it, read as a length, would be 0xFFE8, far past the end, yet the file counts as
    // walkable.
    struct {
        const char* what;
        Bytes bytes;
        // An APP8 counts as a thumbnail when its payload starts with FF D8. With two APP8 segments
        // the first decides, so the 'x' payload gives false although the second one starts with FF
        // D8.
        bool walkable, hasApp8, thumbnail;
        // The offset is that of the marker's FF, and the size is the stored length plus the two
        // marker bytes. Behind SOI (2 bytes) and an empty APP0 (4 bytes), an APP8 of length 5 lies
        // at offset 6 with size 7.
        std::size_t offset, size;
    } cases[] = {
        {"no segments at all", file({0xFF, 0xD8}), true, false, false, 0, 0},
        {"APP0 only", file({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'}), true, false, false, 0, 0},
        {"our thumbnail right after SOI",
         file({0xFF, 0xD8, 0xFF, 0xE8, 0x00, 0x06, 0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xE0, 0x00, 0x02}), true, true, true,
         2, 8},
        {"another writer's APP8 after APP0",
         file({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xE8, 0x00, 0x05, 'a', 'b', 'c'}), true, true, false, 6, 7},
        {"the first of two APP8 counts",
         file({0xFF, 0xD8, 0xFF, 0xE8, 0x00, 0x03, 'x', 0xFF, 0xE8, 0x00, 0x04, 0xFF, 0xD8}), true, true, false, 2, 5},
        {"fill bytes before a marker", file({0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xE0, 0x00, 0x02}), true, false, false, 0,
         0},
        {"an APP8 after SOS is not looked at", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0xFF, 0xE8, 0x00, 0x04, 0xFF, 0xD8}, true,
         false, false, 0, 0},
        {"SOI is not first", file({0xFF, 0xE0, 0x00, 0x02}), false, false, false, 0, 0},
        {"a length below 2", file({0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01}), false, false, false, 0, 0},
        {"a length past the end", Bytes{0xFF, 0xD8, 0xFF, 0xE8, 0x40, 0x00, 0xFF, 0xD8}, false, false, false, 0, 0},
        {"a length cut off", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0x00}, false, false, false, 0, 0},
        {"garbage between segments", file({0xFF, 0xD8, 0x12, 0x34}), false, false, false, 0, 0},
        {"EOI before SOS", Bytes{0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x00}, false, false, false, 0, 0},
        {"no SOS at all", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02}, false, false, false, 0, 0},
        {"empty", Bytes{}, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SegmentWalk w = WalkSegments(c.bytes);
        EXPECT_EQ(w.walkable, c.walkable);
        // For a file that cannot be walked the other fields are left unchecked, so callers must
        // look at walkable first.
        if (!c.walkable) continue;
        EXPECT_EQ(w.hasApp8, c.hasApp8);
        EXPECT_EQ(w.app8IsThumbnail, c.thumbnail);
        if (c.hasApp8) {
            EXPECT_EQ(w.app8Offset, c.offset);
            EXPECT_EQ(w.app8Size, c.size);
        }
    }
}

TEST(ThumbSettings, StoredTextsOrTheDefaults)
{
    // Each of the three texts falls back on its own, but width and height go together: "0,100" and
    // "99999,100" both lose their usable 100 and give 200 x 160. Blanks around the numbers are
    // accepted.
    struct {
        const char *size, *mode, *quant;
        int lw, lh, m, q;
    } cases[] = {
        {"", "", "", 200, 160, 3, 10},
        {"200,160", "3", "10", 200, 160, 3, 10},
        {" 120 , 90 ", "0", "25", 120, 90, 0, 25},
        {"160", "1", "5", 200, 160, 1, 5},        // no comma
        {"0,100", "4", "0", 200, 160, 3, 10},    // a zero size, mode out of range, scale 0
        {"100,x", "-1", "abc", 200, 160, 3, 10},
        {"99999,100", "2", "1", 200, 160, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.mode + " / " + c.quant);
        ThumbSettings s = ParseSettings(c.size, c.mode, c.quant);
        EXPECT_EQ(s.largestWidth, c.lw);
        EXPECT_EQ(s.largestHeight, c.lh);
        EXPECT_EQ(s.mode, c.m);
        EXPECT_EQ(s.quant, c.q);
    }
}

TEST(ThumbSettings, ThumbnailKeepsTheShapeWithinTheLargestSize)
{
    ThumbSettings s;  // 200 x 160
    // A picture gets a thumbnail once it reaches the largest width or the largest height; 199 x
    // 159 reaches neither. The side that hits its limit first sets the scale and the other is
    // rounded down: 1200 x 1800 gives 1200 * 160 / 1800 = 106, and 1800 x 1200 gives 1200 * 200 /
    // 1800 = 133. A result of 0 is raised to 1, as for 32767 x 1. For 20000 x 30000 the product
    // 20000 * 160 is 3,200,000, so 16-bit arithmetic would go wrong.
    struct {
        int w, h;
        bool gets;
        int tw, th;
    } cases[] = {
        {640, 480, true, 200, 150},
        {480, 640, true, 120, 160},
        {1800, 1200, true, 200, 133},
        {1200, 1800, true, 106, 160},
        {100, 100, false, 0, 0},
        {199, 159, false, 0, 0},
        {200, 10, true, 200, 10},   // wide enough alone
        {10, 160, true, 10, 160},   // high enough alone
        {32767, 1, true, 200, 1},   // never below one line
        {1, 32767, true, 1, 160},
        {20000, 30000, true, 106, 160},  // products beyond 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ThumbSize t;
        EXPECT_EQ(ThumbnailSize(c.w, c.h, s, t), c.gets);
        if (!c.gets) continue;
        EXPECT_EQ(t.width, c.tw);
        EXPECT_EQ(t.height, c.th);
    }
}

} // namespace
