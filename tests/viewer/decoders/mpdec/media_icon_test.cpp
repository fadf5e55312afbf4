// The media decoder's choice of picture and its reader of BMP files held in
// memory, on small BMPs made byte by byte.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/byte_builder.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/mpdec/media_icon.h"

namespace {

using namespace decode_test;

// The tests compare the reader's output with values worked out separately in each test. MakeBmp
// turns a pixel formula into a complete file, DecodeBmp runs ReadIconBmp over it through the
// recording host, and the delivered strips come back as a Picture. The pixel check repeats
// MakeBmp's index and palette formulas, so a change to one has to be made in the other. The
// malformed files are patched or shortened copies of one good file and go straight to ReadIconBmp,
// without the host in between.
TEST(MediaIcon, ThePictureFollowsTheExtensionOfTheFileName)
{
    const struct {
        const char* path;
        const char* extension;
        WORD type;
    } cases[] = {
        {"C:\\MOVIES\\CLIP.AVI", "AVI", kVideoIconType},
        {"clip.avi", "avi", kVideoIconType},
        {"Z:\\tmp\\Song.Wav", "Wav", kSoundIconType},
        {"TUNE.MID", "MID", kMidiIconType},
        {"a.b.mid", "mid", kMidiIconType},               // the last dot counts
        {"C:\\CLIPS.AVI\\README", "", kOtherIconType},   // so does the last component
        {"C:\\SONG.WAV\\TAKE.2", "2", kOtherIconType},
        {"NOEXT", "", kOtherIconType},
        {"MOVIE.MPG", "MPG", kOtherIconType},
        {"TRAILER.", "", kOtherIconType},
        {"CLIP.AVIX", "AVIX", kOtherIconType},
        {"C:\\\x95\x5C.AVI", "AVI", kVideoIconType},     // a trail byte 0x5C is no separator
        {"C:\\\x95\x5C\\SONG.WAV", "WAV", kSoundIconType},
    };
    for (const auto& c : cases) {
        // The extension comes back in the case of the path, while the type ignores case: AVI and
        // avi both give the video picture.
        EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(IconTypeFor(c.path), c.type) << c.path;
    }
}

// A bottom-up BMP of the given size and depth; pixel (x, y) of the picture
// gets palette index pick(x, y); palette entry i is (i, 2i, 3i).
Bytes MakeBmp(int width, int height, int bitCount, int gap = 0)
{
    // Rows are padded to whole 32-bit units: 13 pixels of 1 bit take (13 + 31) / 32 = 1 unit, 4
    // bytes; 7 pixels of 8 bits take (56 + 31) / 32 = 2 units, 8 bytes.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    const int colours = 1 << bitCount;
    // The gap puts unused bytes between palette and rows, so a reader that computes the row start
    // instead of taking it from the header reads the wrong bytes. For 64 x 48 at 4 bits and a gap
    // of 10: 14 + 40 + 64 + 10 = 128.
    const int offset = 14 + 40 + 4 * colours + gap;
    ByteBuilder b;
    b.text("BM").u32(offset + stride * height).u32(0).u32(offset);
    b.u32(40).u32(width).u32(height).u16(1).u16(bitCount).u32(0).u32(stride * height).u32(0).u32(0).u32(colours).u32(0);
    // At 8 bits the products pass 255 (3 * 255 = 765, low byte 253), which is why the pixel check
    // casts its expected values to BYTE.
    for (int i = 0; i < colours; ++i) b.u8(i).u8(2 * i).u8(3 * i).u8(0);
    b.fill(gap);
    for (int row = height - 1; row >= 0; --row) {  // stored bottom-up
        // One entry for each pixel the padded row can hold, not just for the width. The packing
        // loop below runs over the whole stride and takes index 0 for the padding.
        std::vector<int> line(stride * 8 / bitCount, 0);
        for (int x = 0; x < width; ++x) line[x] = (x + 3 * row) % colours;
        for (int i = 0; i < stride; ++i) {
            int byte = 0;
            // The leftmost pixel ends in the highest bits: at 4 bits, indexes 1 and 2 become 0x12.
            for (int k = 0; k < 8 / bitCount; ++k) byte = (byte << bitCount) | line[i * (8 / bitCount) + k];
            b.u8(byte);
        }
    }
    return b.bytes();
}

// The recording host over a BMP in memory.
std::int16_t DecodeBmp(const Bytes& bmp, Picture& picture, RecordingHost& host)
{
    // A lambda converts to a plain function pointer only without captures, so the file reaches it
    // through this static, which is set again on each call.
    static const Bytes* current;
    current = &bmp;
    IMAGEDECODEPROC decoder = [](HWND, LPCSTR, std::int16_t mode, void* arg) {
        return ReadIconBmp(current->data(), current->size(), mode, arg);
    };
    return host.decode(decoder, "ICON", picture, DECODE_THUMB_PIXELS);
}

TEST(MediaIcon, ReadsOneFourAndEightBitFilesTopDownInStripsOfTheLineBuffer)
{
    const struct {
        // The expected strip height is 2,048 / (3 * width) rounded down: 2,048 / 39 = 52, 2,048 /
        // 21 = 97 and 2,048 / 2,046 = 1.
        int width, height, bitCount, gap, linesPerStrip;
    } cases[] = {
        {64, 48, 4, 10, 10},  // the decoder's own pictures: 2,048 / 192 = 10 lines
        {13, 5, 1, 0, 52},
        {7, 9, 8, 3, 97},
        {682, 4, 4, 0, 1},    // the widest line that fits the buffer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bitCount));
        RecordingHost host;
        Picture picture;
        ASSERT_EQ(DecodeBmp(MakeBmp(c.width, c.height, c.bitCount, c.gap), picture, host), DEC_OK);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        EXPECT_TRUE(picture.everyPixelOnce());
        int y = 0;
        for (const Block& b : picture.blocks) {
            EXPECT_EQ(b.y, y);
            EXPECT_EQ(b.lineBytes, 3 * c.width);
            // The last strip holds what is left: 48 lines arrive as 10, 10, 10, 10 and 8, and the
            // 9 lines of the third case as a single strip.
            EXPECT_EQ(b.height, std::min(c.linesPerStrip, c.height - y));
            y += b.height;
        }
        const int colours = 1 << c.bitCount;
        // Mismatches are counted, so a wrong palette or row order gives one failure for the case
        // instead of one for each pixel.
        int wrong = 0;
        for (int py = 0; py < c.height; ++py)
            for (int x = 0; x < c.width; ++x) {
                const int index = (x + 3 * py) % colours;
                const BYTE* p = picture.pixel(x, py);
                wrong += p[0] != BYTE(index) || p[1] != BYTE(2 * index) || p[2] != BYTE(3 * index);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MediaIcon, MalformedFilesAreRefusedWithoutReadingPastThem)
{
    // This file is 128 + 32 * 48 = 1,664 bytes and its rows end at the last byte, so one byte less
    // or one line more no longer fits.
    const Bytes good = MakeBmp(64, 48, 4, 10);
    // Overwrites header bytes in a fresh copy, which leaves every case with a single fault. The
    // patches are little-endian: 0xAB, 0x02 is a width of 683, whose 2,049 bytes per line are one
    // more than the buffer holds.
    auto with = [&](std::size_t at, std::initializer_list<BYTE> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"only the file header", Bytes(good.begin(), good.begin() + 14)},
        {"no BM", with(0, {'M', 'B'})},
        {"rows cut short", Bytes(good.begin(), good.end() - 1)},
        {"bits offset past the end", with(10, {0xFF, 0xFF, 0, 0})},
        {"bits offset huge", with(10, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"header size huge", with(14, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"header size under 40", with(14, {12, 0, 0, 0})},
        {"24 bits", with(28, {24, 0})},
        {"2 bits", with(28, {2, 0})},
        {"compressed", with(30, {2, 0, 0, 0})},
        {"zero width", with(18, {0, 0, 0, 0})},
        {"negative height", with(22, {0xD0, 0xFF, 0xFF, 0xFF})},
        {"wider than the line buffer", with(18, {0xAB, 0x02, 0, 0})},
        {"taller than the rows", with(22, {49, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        // The -1 shows that a refused file leaves the caller's size record untouched.
        DECODESIZE size{-1, -1};
        EXPECT_EQ(ReadIconBmp(c.bytes.data(), c.bytes.size(), DECODE_THUMB_INFO, &size), DEC_UNSUPPORTED) << c.what;
        EXPECT_EQ(size.width, -1) << c.what;
        RecordingHost host;
        Picture picture;
        // The pixel mode has to refuse the file by itself, without a size request before it. The
        // unary plus turns the lambda into a function pointer, which can then be cast to the void
        // pointer argument.
        EXPECT_EQ(ReadIconBmp(c.bytes.data(), c.bytes.size(), DECODE_THUMB_PIXELS,
                              reinterpret_cast<void*>(+[](std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                                          std::int16_t, BYTE*) { return std::int16_t{0}; })),
                  DEC_UNSUPPORTED)
            << c.what;
    }
}

} // namespace
