// The decoder's reader over a stand-in access library that hands out DIBs
// made byte by byte: the header values it must not trust, and the order of
// the calls it makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/memory.h"
#include "tests/viewer/decoders/common/byte_builder.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/pcddec/pcd_reader.h"

namespace {

using namespace decode_test;

// What the stand-in does; one instance at a time.
struct StandIn {
    // The defaults describe a library that works and reports a 4 x 3 picture. A test changes just
    // the fields for the failure it wants.
    std::int16_t openResult = PCD_OK;
    // With left and top at 0, right and bottom are the width and the height.
    RECT size{0, 0, 4, 3};
    std::int16_t sizeResult = PCD_OK;
    Bytes dib;  // empty: no image
    std::vector<std::string> calls;
    // The entries are plain function pointers without captures, so they find their object here.
    static inline StandIn* current = nullptr;

    // The last call decides which object all handed-out entries work on: calling this on a second
    // StandIn redirects the entries of the first as well.
    PcdEntries entries()
    {
        current = this;
        PcdEntries e;
        // The handle is written even when the open is set to fail, so a reader that goes by the
        // handle instead of the result would carry on and show up in the call list. The 7
        // reappears in the resolution entry, which proves that the handle was passed on.
        e.open = [](LPCSTR, WORD* h) { current->calls.push_back("open"); *h = 7; return current->openResult; };
        e.setResolution = [](WORD h, std::int16_t r) {
            current->calls.push_back("resolution " + std::to_string(h) + " " + std::to_string(r));
            return PCD_OK;
        };
        // The rectangle is filled in before a failure is returned: the reader has to go by the
        // result, not by a size that looks usable.
        e.getSize = [](WORD, RECT* r) { current->calls.push_back("size"); *r = current->size; return current->sizeResult; };
        e.setFormat = [](WORD, std::int16_t f) { current->calls.push_back("format " + std::to_string(f)); return PCD_OK; };
        // On success the new block belongs to the reader, which has to free it; the tests compare
        // block counts to see that it does.
        e.loadImage = [](WORD, std::int16_t, std::int16_t, HGLOBAL* out) {
            current->calls.push_back("load");
            *out = 0;
            if (current->dib.empty()) return PCD_ERR_NO_IMAGE;
            *out = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(current->dib.size()));
            // A moveable block has an address just while it is locked, so it is filled under the
            // lock and handed over unlocked.
            std::copy(current->dib.begin(), current->dib.end(), static_cast<BYTE*>(GlobalLock(*out)));
            GlobalUnlock(*out);
            return PCD_OK;
        };
        e.close = [](WORD) { current->calls.push_back("close"); return PCD_OK; };
        // This call leaves no entry in the list, so the expected sequences say nothing about it.
        e.freePalette = [](HPALETTE) { return PCD_OK; };
        return e;
    }
};

// A packed 24-bit DIB: header, colour table, bottom-up rows padded to 4.
Bytes MakeDib(std::int32_t width, std::int32_t height, std::uint32_t coloursUsed = 0, std::uint32_t headerBytes = 40,
              int bitCount = 24)
{
    ByteBuilder b;
    // Negative sizes keep their bit pattern: a height of -3 is stored as 0xFFFFFFFD.
    b.u32(headerBytes).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height)).u16(1).u16(bitCount);
    b.u32(0).u32(0).u32(0).u32(0).u32(coloursUsed).u32(0);
    // The full 40 bytes are written even when the field claims 12, and a claim of 1,000 or more
    // gets no extra bytes behind it.
    b.fill(headerBytes > 40 && headerBytes < 1000 ? headerBytes - 40 : 0, 0xEE);  // a huge size is a lie
    // A claim of 0x40000000 colours gets 4,000 bytes. Four times that count is 2^32, which is 0 in
    // 32-bit arithmetic, so a wrapped product would make the table look empty.
    b.fill(4 * std::min<std::uint32_t>(coloursUsed, 1000), 0xCC);
    // Rounds the row up to a multiple of 4: 5 pixels give 15 + 3 = 18, cut to 16; 4 pixels stay at
    // 12. The rows hold 3 bytes per pixel whatever bitCount says.
    const int stride = (3 * std::max(width, 0) + 3) & ~3;
    for (int row = std::max(height, 0) - 1; row >= 0; --row) {  // picture line `row`
        // The first two bytes carry the column and the picture line, so a test can tell from a
        // pixel where it came from.
        for (int x = 0; x < width; ++x) b.u8(x).u8(row).u8(0x50);
        // The padding differs from the small coordinates in the pixels, so a wrong stride or row
        // start shows up as a wrong value.
        b.fill(stride - 3 * width, 0xAA);
    }
    return b.bytes();
}

// The vector is taken by value, so the caller's bytes stay whole.
Bytes CutTo(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Info, then decode, through the recording host.
std::int16_t Decode(StandIn& pcd, Picture& picture)
{
    static const PcdEntries* entries;
    static PcdEntries e;
    // The entries are copied into static storage because the decoder lambda below has to convert
    // to a plain function pointer and cannot capture them.
    e = pcd.entries();
    entries = &e;
    RecordingHost host;
    IMAGEDECODEPROC decoder = [](HWND, LPCSTR path, std::int16_t mode, void* arg) {
        return ReadPhotoCd(*entries, path, PCD_BASE, mode, arg);
    };
    return host.decode(decoder, "A.PCD", picture);
}

TEST(PcdReader, CallsTheAccessLibraryInItsOrder)
{
    StandIn pcd;
    pcd.dib = MakeDib(4, 3);
    Picture picture;
    ASSERT_EQ(Decode(pcd, picture), DEC_OK);
    // Each mode is a complete session with its own open and close, and nothing is kept open
    // between the size request and the decode. The format is set before the image is loaded.
    EXPECT_EQ(pcd.calls, (std::vector<std::string>{"open", "resolution 7 3", "size", "close", "open", "resolution 7 3",
                                                   "format 2", "load", "close"}));
    ASSERT_EQ(picture.width, 4);
    EXPECT_EQ(picture.pixel(3, 0)[0], 3);
    EXPECT_EQ(picture.pixel(3, 0)[1], 0);  // top line first
    EXPECT_EQ(picture.pixel(1, 2)[1], 2);
    EXPECT_EQ(picture.blocks[0].lineBytes, 12);  // (3 x 4 + 1) rounded down to even
}

TEST(PcdReader, RowsStartBehindTheHeaderAndTheColoursUsedAndStepByTheStride)
{
    // An odd width pads each row; a longer header and a colour table move the rows.
    StandIn pcd;
    pcd.size = RECT{0, 0, 5, 3};
    // The rows begin at 52 + 3 * 4 = 64 and are 16 bytes apart, 15 of pixels and 1 of padding.
    pcd.dib = MakeDib(5, 3, 3, 52);
    Picture picture;
    ASSERT_EQ(Decode(pcd, picture), DEC_OK);
    ASSERT_EQ(picture.width, 5);
    EXPECT_EQ(picture.blocks[0].lineBytes, 16);
    int wrong = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) wrong += picture.pixel(x, y)[0] != x || picture.pixel(x, y)[1] != y;
    EXPECT_EQ(wrong, 0);
}

TEST(PcdReader, HostileSizesAndHeadersAreRefusedWithoutABlock)
{
    const struct {
        const char* what;
        Bytes dib;
        // The size the library reports, which is independent of the one in the DIB header. Two
        // limits are at work: 3 * 10,923 = 32,769 and 3 * 11,000 = 33,000 both exceed 32,767 bytes
        // per line, the first in the header, the second in the reported size.
        RECT size;
        std::int16_t result;
    } cases[] = {
        {"no image", {}, {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"header shorter than 40", CutTo(MakeDib(4, 3), 30), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"header size under 40", MakeDib(4, 3, 0, 12), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"rows cut short", CutTo(MakeDib(4, 3), MakeDib(4, 3).size() - 1), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"colours used past the block", MakeDib(4, 3, 0x40000000), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"header size past the block", MakeDib(4, 3, 0, 0xFFFFFFF0), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"8 bits per pixel", MakeDib(4, 3, 0, 40, 8), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"negative height", MakeDib(4, -3), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"zero width", MakeDib(0, 3), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"a line wider than the block", MakeDib(10923, 1), {0, 0, 4, 3}, DEC_UNSUPPORTED},
        {"a size of 0", MakeDib(4, 3), {0, 0, 0, 3}, DEC_UNSUPPORTED},
        {"a negative size", MakeDib(4, 3), {0, 0, 4, -3}, DEC_UNSUPPORTED},
        {"a line the contract cannot carry", MakeDib(4, 3), {0, 0, 11000, 3}, DEC_UNSUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn pcd;
        pcd.dib = c.dib;
        pcd.size = c.size;
        // Taken before the reader runs, so that a DIB left behind by either mode changes the
        // count.
        const std::size_t blocks = ts::kernel::GlobalBlockCount();
        const PcdEntries e = pcd.entries();
        DECODESIZE size{};
        const std::int16_t info = ReadPhotoCd(e, "A.PCD", PCD_BASE, DECODE_INFO, &size);
        // A bad reported size is refused in info mode already. A bad DIB is not noticed there,
        // because info mode does not load it, so those cases expect success first and the refusal
        // from the pixel mode.
        const bool sizeBad = c.size.right != 4 || c.size.bottom != 3;
        EXPECT_EQ(info, sizeBad ? c.result : DEC_OK);
        if (!sizeBad) {
            auto put = +[](std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE*) {
                ADD_FAILURE() << "no block expected";
                return std::int16_t{0};
            };
            EXPECT_EQ(ReadPhotoCd(e, "A.PCD", PCD_BASE, DECODE_PIXELS, reinterpret_cast<void*>(put)), c.result);
        }
        EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);  // the DIB is freed on every way out
        // The picture is closed on a refusal too, whether it came after the size or after the
        // load.
        EXPECT_EQ(pcd.calls.back(), "close");
    }
}

TEST(PcdReader, ASizeTheLibraryCannotGiveAndAFailedOpenAreRefused)
{
    StandIn pcd;
    pcd.sizeResult = PCD_ERR_HANDLE;
    DECODESIZE size{-1, -1};
    EXPECT_EQ(ReadPhotoCd(pcd.entries(), "A.PCD", PCD_BASE, DECODE_INFO, &size), DEC_UNSUPPORTED);
    EXPECT_EQ(size.width, -1);
    // Asking this second object for its entries makes it the current one, so its call list starts
    // empty.
    StandIn closed;
    closed.openResult = PCD_ERR_OPEN;
    EXPECT_EQ(ReadPhotoCd(closed.entries(), "A.PCD", PCD_BASE, DECODE_INFO, &size), DEC_OPEN_FAILED);
    // After a failed open there is nothing to close, and no other entry may be called.
    EXPECT_EQ(closed.calls, (std::vector<std::string>{"open"}));
}

TEST(PcdReader, TheSettingPicksTheResolutionByItsFirstCharacter)
{
    const struct {
        const char* value;
        std::int16_t resolution;
    } cases[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"0", 5}, {"", 5}, {"4096", 4}, {" 1", 5}, {"x", 5}};
    // The value is not parsed as a number: 4096 gives 4 by its first character, while a leading
    // space or a character outside 1 to 5 gives 5.
    for (const auto& c : cases) EXPECT_EQ(ResolutionFromSetting(c.value), c.resolution) << c.value;
    EXPECT_EQ(ResolutionFromSetting(nullptr), 5);
}

} // namespace
