// tesconv's streaming parts: the row files written band by band, the band
// between a decoder thread and an encoder's pulls, and the PPM reader filling
// the band's rows in place.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <thread>

#include "platform/kernel/file.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "tools/tesconv/output_file.h"
#include "tools/tesconv/picture_band.h"
#include "tools/tesconv/pnm_decode.h"
#include "tools/tesconv/raster_file.h"
#include "tools/tesconv/row_order.h"

namespace {

using namespace decode_test;

// A picture of distinct B, G, R bytes, top row first.
Bytes Pattern(int width, int height)
{
    Bytes p(3 * std::size_t(width) * height);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = BYTE((i * 7 + i / 251) & 0xFF);
    return p;
}

struct Block {
    int x, y, w, h;
};

// What a row file holds for a picture of which only `blocks` were delivered
// (the rest zero), written the plain way: every row at its place.
Bytes Expected(const RasterLayout& l, int width, int height, const Bytes& bgr, const std::vector<Block>& blocks)
{
    Bytes file(l.header.begin(), l.header.end());
    file.resize(l.header.size() + l.rowBytes * height, 0);
    for (const Block& b : blocks)
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                const BYTE* s = &bgr[3 * (std::size_t(y) * width + x)];
                const int fileRow = l.bottomUp ? height - 1 - y : y;
                BYTE* d = &file[l.header.size() + l.rowBytes * fileRow + 3 * std::size_t(x)];
                d[0] = l.rgb ? s[2] : s[0], d[1] = s[1], d[2] = l.rgb ? s[0] : s[2];
            }
    return file;
}

TEST(RasterFile, WritesEveryBlockWhereItsRowsBelongInAnyOrder)
{
    // 700 x 600 is over 1 MiB of rows: several bands, and blocks that come
    // round again to rows already written.
    const int w = 700, h = 600;
    const Bytes bgr = Pattern(w, h);
    struct Case {
        const char* name;
        std::vector<Block> blocks;
    };
    std::vector<Block> strips, tiles, revisits;
    for (int y = 0; y < h; y += 16) strips.push_back({0, y, w, std::min(16, h - y)});
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 300) tiles.push_back({x, y, std::min(300, w - x), std::min(8, h - y)});
    revisits = {{0, 500, w, 100}, {0, 0, w, 40}, {100, 20, 50, 500}, {0, 590, 10, 10}};
    const Case cases[] = {{"strips", strips}, {"tiles", tiles}, {"out of order, rows left out", revisits}};
    TempDir dir;
    for (const Case& c : cases)
        for (const bool bmp : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bmp ? " BMP" : " PPM"));
            RasterLayout layout = PpmLayout(w, h);
            if (bmp) {
                ASSERT_TRUE(BmpLayout(w, h, layout));
            }
            const std::string dos = dir.write("out", {});
            RasterFile file(dos, layout, w, h);
            for (const Block& b : c.blocks)
                ASSERT_EQ(file.put(b.x, b.y, b.w, b.h, 3 * w, &bgr[3 * (std::size_t(b.y) * w + b.x)]), 0);
            ASSERT_EQ(file.finish(), 0);
            EXPECT_EQ(ReadHostFile(dir.path() / "out"), Expected(layout, w, h, bgr, c.blocks));
        }
}

TEST(RasterFile, ABlockOutsideThePictureIsClipped)
{
    const int w = 5, h = 3; // odd width: the BMP rows carry padding
    const Bytes bgr = Pattern(8, 6);
    RasterLayout layout;
    ASSERT_TRUE(BmpLayout(w, h, layout));
    TempDir dir;
    const std::string dos = dir.write("out.bmp", {});
    RasterFile file(dos, layout, w, h);
    // A block of 8 x 6 from (-1, -2): picture pixel (x, y) is its (x + 1, y + 2).
    ASSERT_EQ(file.put(-1, -2, 8, 6, 24, bgr.data()), 0);
    ASSERT_EQ(file.finish(), 0);
    Bytes picture(3 * w * h);
    for (int y = 0; y < h; ++y) std::copy_n(&bgr[3 * ((y + 2) * 8 + 1)], 3 * w, &picture[3 * std::size_t(y) * w]);
    EXPECT_EQ(ReadHostFile(dir.path() / "out.bmp"), Expected(layout, w, h, picture, {{0, 0, w, h}}));
}

TEST(RasterFile, AFileThatCannotBeMadeSaysSo)
{
    RasterFile file("Z:\\no\\such\\folder\\out.ppm", PpmLayout(2, 2), 2, 2);
    const BYTE px[12] = {};
    EXPECT_EQ(file.put(0, 0, 2, 2, 6, px), DEC_DISK_FULL);
    EXPECT_EQ(file.finish(), DEC_OPEN_FAILED);
}

// Runs `deliver` on a thread of its own as the decoder, and pulls the
// picture in blocks of `pullRows` rows and 16 pixels, as the JPEG encoder
// does; the result of the pulls, the picture they gave in `pulled`.
template <class Deliver>
std::int16_t PullAll(PictureBand& band, int w, int h, int pullRows, Deliver deliver, Bytes& pulled)
{
    std::thread decoder([&] { band.decoded(deliver()); });
    pulled.assign(3 * std::size_t(w) * h, 0);
    std::int16_t result = 0;
    BYTE block[3 * 16 * 32];
    for (int y = 0; y < h && result == 0; y += pullRows)
        for (int x = 0; x < w && result == 0; x += 16) {
            result = band.get(x, y, 16, pullRows, 48, block);
            for (int r = 0; r < pullRows && y + r < h && result == 0; ++r)
                std::copy_n(block + 48 * r, 3 * std::min(16, w - x), &pulled[3 * ((y + r) * std::size_t(w) + x)]);
        }
    band.abandon();
    decoder.join();
    return result;
}

TEST(PictureBand, PullsGetThePictureWhateverTheStripHeight)
{
    const int w = 1000, h = 1500; // more rows than the band holds at first
    const Bytes bgr = Pattern(w, h);
    for (const int stripRows : {1, 7, 16, 300}) {
        SCOPED_TRACE(stripRows);
        PictureBand band(w, h);
        Bytes pulled;
        auto deliver = [&]() -> std::int16_t {
            for (int y = 0; y < h; y += stripRows)
                for (int x = 0; x < w; x += 640) // blocks of at most 640 pixels, as the JPEG decoder's
                    if (std::int16_t r = band.put(x, y, std::min(640, w - x), std::min(stripRows, h - y), 3 * w,
                            &bgr[3 * (std::size_t(y) * w + x)]))
                        return r;
            return 0;
        };
        ASSERT_EQ(PullAll(band, w, h, 16, deliver, pulled), 0);
        EXPECT_EQ(pulled, bgr);
        EXPECT_FALSE(band.outOfOrder());
    }
}

TEST(PictureBand, RowsAFinishedDecoderLeftOutAreBlack)
{
    const int w = 40, h = 100;
    const Bytes bgr = Pattern(w, h);
    PictureBand band(w, h);
    Bytes pulled;
    // Rows 10..29 and 60..99 never come.
    auto deliver = [&]() -> std::int16_t {
        band.put(0, 0, w, 10, 3 * w, bgr.data());
        band.put(0, 30, w, 30, 3 * w, &bgr[3 * 30 * w]);
        return 0;
    };
    ASSERT_EQ(PullAll(band, w, h, 8, deliver, pulled), 0);
    Bytes want(bgr.size(), 0);
    std::copy_n(bgr.begin(), 3 * 10 * w, want.begin());
    std::copy_n(bgr.begin() + 3 * 30 * w, 3 * 30 * w, want.begin() + 3 * 30 * w);
    EXPECT_EQ(pulled, want);
}

TEST(PictureBand, ADecodeThatFailsEndsThePullsWithItsResult)
{
    const int w = 64, h = 64;
    const Bytes bgr = Pattern(w, h);
    PictureBand band(w, h);
    Bytes pulled;
    auto deliver = [&]() -> std::int16_t {
        band.put(0, 0, w, 16, 3 * w, bgr.data());
        return DEC_EARLY_END;
    };
    EXPECT_EQ(PullAll(band, w, h, 16, deliver, pulled), DEC_EARLY_END);
}

TEST(PictureBand, ABlockAboveOneDeliveredStopsTheDecodeAsOutOfOrder)
{
    const int w = 64, h = 64;
    const Bytes bgr = Pattern(w, h);
    PictureBand band(w, h);
    Bytes pulled;
    std::int16_t answer = 0;
    auto deliver = [&]() -> std::int16_t {
        band.put(0, 32, w, 32, 3 * w, &bgr[3 * 32 * w]);
        answer = band.put(0, 0, w, 32, 3 * w, bgr.data());
        return answer;
    };
    EXPECT_NE(PullAll(band, w, h, 16, deliver, pulled), 0);
    EXPECT_EQ(answer, DEC_CANCELLED);
    EXPECT_TRUE(band.outOfOrder());
}

TEST(PictureBand, AnEncoderThatStopsReleasesAWaitingDecoder)
{
    const int w = 3000, h = 3000; // far more than the band holds
    const Bytes row(3 * w, 1);
    PictureBand band(w, h);
    std::int16_t last = 0;
    std::thread decoder([&] {
        for (int y = 0; y < h && last == 0; ++y) last = band.put(0, y, w, 1, 3 * w, row.data());
        band.decoded(last);
    });
    BYTE block[48 * 16];
    EXPECT_EQ(band.get(0, 0, 16, 16, 48, block), 0);
    band.abandon(); // the encoder failed: the decoder must not wait for ever
    decoder.join();
    EXPECT_EQ(last, DEC_CANCELLED);
}

// A reader of whole rows filling them where the target gives room: strips
// of `stripRows` rows of `bgr`, each in as many pieces as the target makes
// of it; `shortPieces` counts the pieces shorter than asked for.
std::int16_t FillInPlace(RowTarget& target, int w, int h, int stripRows, const Bytes& bgr, int& shortPieces)
{
    const std::size_t lineBytes = 3 * std::size_t(w);
    for (int y = 0; y < h;) {
        const int asked = std::min(stripRows, h - y);
        BYTE* rows = nullptr;
        const int n = target.reserve(y, asked, rows);
        if (n <= 0) return DEC_CANCELLED;
        if (n < asked) ++shortPieces;
        std::copy_n(&bgr[y * lineBytes], n * lineBytes, rows);
        y += n;
    }
    return DEC_OK;
}

TEST(PictureBand, RowsFilledInPlaceGetThePictureWhateverTheStripHeight)
{
    const int w = 1000, h = 1500; // more rows than the band holds at first
    const Bytes bgr = Pattern(w, h);
    for (const int stripRows : {1, 7, 16, 300}) {
        SCOPED_TRACE(stripRows);
        PictureBand band(w, h);
        Bytes pulled;
        int shortPieces = 0;
        ASSERT_EQ(PullAll(
                      band, w, h, 16, [&] { return FillInPlace(band, w, h, stripRows, bgr, shortPieces); }, pulled),
            0);
        EXPECT_EQ(pulled, bgr);
        // Strips that do not divide the ring are cut where it wraps.
        if (stripRows == 7 || stripRows == 16) {
            EXPECT_GT(shortPieces, 0);
        }
    }
}

TEST(PictureBand, RowsAReaderSkipsAreBlackAndRowsAboveStopIt)
{
    const int w = 40, h = 100;
    const Bytes bgr = Pattern(w, h);
    PictureBand band(w, h);
    Bytes pulled;
    // Rows 10..29 and 60..99 never come.
    auto deliver = [&]() -> std::int16_t {
        for (const int y : {0, 30}) {
            BYTE* rows = nullptr;
            const int n = band.reserve(y, y == 0 ? 10 : 30, rows);
            if (n <= 0) return DEC_CANCELLED;
            std::copy_n(&bgr[3 * std::size_t(w) * y], 3 * std::size_t(w) * n, rows);
        }
        return 0;
    };
    ASSERT_EQ(PullAll(band, w, h, 8, deliver, pulled), 0);
    Bytes want(bgr.size(), 0);
    std::copy_n(bgr.begin(), 3 * 10 * w, want.begin());
    std::copy_n(bgr.begin() + 3 * 30 * w, 3 * 30 * w, want.begin() + 3 * 30 * w);
    EXPECT_EQ(pulled, want);

    PictureBand again(w, h);
    BYTE* rows = nullptr;
    EXPECT_EQ(again.reserve(32, 32, rows), 32);
    EXPECT_EQ(again.reserve(0, 32, rows), 0);
    EXPECT_TRUE(again.outOfOrder());
    PictureBand abandoned(w, h);
    abandoned.abandon();
    EXPECT_EQ(abandoned.reserve(0, 8, rows), 0);
}

#if !defined(TS_SANITIZE) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The address space the process holds now, in bytes (from /proc).
std::size_t AddressSpace()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kib = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kib;
            break;
        }
        status.ignore(1 << 10, '\n');
    }
    return kib << 10;
}

// A band that cannot have the memory for a decoder's rows stops the decode,
// and the encoder's pulls, with DEC_NO_MEMORY; the process goes on. (Run in
// a child process with its address space capped; not in the sanitizers'
// builds, whose allocators end the process on any allocation that fails.)
TEST(PictureBandDeathTest, ABandThatCannotGrowStopsWithNoMemory)
{
    auto capped = [] {
        const rlimit cap{AddressSpace() + (32u << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(100);
        PictureBand band(16, 2000000); // a million rows of it at once: 96 MB of ring
        BYTE* rows = nullptr;
        const std::int32_t n = band.reserve(0, 1000000, rows);
        band.decoded(DEC_CANCELLED);
        BYTE block[48 * 16];
        std::_Exit(n == 0 ? band.get(0, 0, 16, 16, 48, block) : 101);
    };
    EXPECT_EXIT(capped(), ::testing::ExitedWithCode(DEC_NO_MEMORY), "");
}
#endif

// A whole picture as a RowTarget, giving room for at most three rows a call.
class RowsOfPicture final : public RowTarget {
public:
    RowsOfPicture(int width, int height) : width_(width), height_(height), bgr_(3 * std::size_t(width) * height, 0) {}
    std::int32_t reserve(std::int32_t y, std::int32_t n, BYTE*& rows) override
    {
        if (y < next_ || y >= height_) return 0;
        n = std::min({n, 3, height_ - y});
        next_ = y + n;
        rows = &bgr_[3 * std::size_t(width_) * y];
        return n;
    }
    const Bytes& bgr() const { return bgr_; }

private:
    int width_, height_, next_ = 0;
    Bytes bgr_;
};

Bytes FileBytes(const std::string& header, const Bytes& samples)
{
    Bytes b(header.begin(), header.end());
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// The PPM reader fills a target's rows with what it hands DECODEPUT, for
// every kind of file it reads, and fails a cut file as it does there.
TEST(PnmIntoRows, FillsTheRowsDecodePutGets)
{
    Bytes samples8(3 * 5 * 7), samples16(2 * 3 * 5 * 7);
    for (std::size_t i = 0; i < samples8.size(); ++i) samples8[i] = BYTE(i * 37 + 11);
    for (std::size_t i = 0; i < samples16.size(); ++i) samples16[i] = BYTE(i * 53 + 5);
    std::string plain;
    for (std::size_t i = 0; i < 3 * 5 * 7; ++i) plain += std::to_string(i % 16) + (i % 9 == 8 ? "\n" : " ");
    struct Case {
        const char* name;
        Bytes file;
        std::int16_t result;
    } cases[] = {
        {"colour.ppm", FileBytes("P6\n5 7\n255\n", samples8), DEC_OK},
        {"grey.pgm", FileBytes("P5 5 7 255\n", Bytes(samples8.begin(), samples8.begin() + 35)), DEC_OK},
        {"deep.ppm", FileBytes("P6\n5 7\n65535\n", samples16), DEC_OK},
        {"scaled.ppm", FileBytes("P6\n5 7\n100\n", samples8), DEC_OK},
        {"plain.ppm", FileBytes("P3\n5 7\n15\n" + plain, {}), DEC_OK},
        {"plaingrey.pgm", FileBytes("P2 5 7 15\n" + plain, {}), DEC_OK},
        {"cut.ppm", FileBytes("P6\n5 7\n255\n", Bytes(samples8.begin(), samples8.end() - 1)), DEC_EARLY_END},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.file);
        Picture viaPut;
        RecordingHost host;
        ASSERT_EQ(host.decode(PnmDecode, path, viaPut), c.result);
        RowsOfPicture rows(5, 7);
        EXPECT_EQ(PnmDecodeInto(path.c_str(), rows), c.result);
        if (c.result == DEC_OK) {
            EXPECT_EQ(rows.bgr(), viaPut.bgr);
        }
    }
}

} // namespace

// Red and blue swapped for every length around the 5-pixel vector steps,
// into another buffer and in place.
TEST(SwapRedBlue, SwapsEveryPixelInPlaceAndBetweenBuffers)
{
    for (const std::size_t pixels : {0u, 1u, 4u, 5u, 6u, 10u, 11u, 12u, 16u, 17u, 100u, 4001u}) {
        const Bytes src = Pattern(int(pixels), 1);
        Bytes want = src;
        for (std::size_t i = 0; i < pixels; ++i) std::swap(want[3 * i], want[3 * i + 2]);
        Bytes out(src.size() + 1, 0xAB);
        SwapRedBlue(src.data(), out.data(), pixels);
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), want) << pixels;
        EXPECT_EQ(out.back(), 0xAB) << pixels; // nothing written past the end
        Bytes inPlace = src;
        SwapRedBlue(inPlace.data(), inPlace.data(), pixels);
        EXPECT_EQ(inPlace, want) << pixels;
    }
}

// The JPEG output file: pieces of the encoder's size and larger ones reach
// the file in order, and a drive with too little room is reported when the
// file is finished.
TEST(OutputFile, WritesEveryPieceAndReportsAFullDrive)
{
    TempDir dir;
    ASSERT_TRUE(ts::kernel::MapDrive('Q', dir.path().string()));
    const Bytes bytes = Pattern(70000, 1); // 210000 bytes
    const std::size_t pieces[] = {512, 517, 100000, 512, 3, 70000};
    std::size_t total = 0;
    for (const std::size_t n : pieces) total += n;
    ASSERT_LE(total, bytes.size());
    for (const std::uint64_t room : {std::uint64_t(total), std::uint64_t(total - 1), std::uint64_t(600)}) {
        std::filesystem::remove(dir.path() / "out.jpg");
        ts::kernel::SetDriveFreeBytes('Q', room);
        OutputFile out("Q:\\out.jpg");
        ASSERT_TRUE(out.opened());
        std::size_t at = 0;
        for (const std::size_t n : pieces) out.write(bytes.data() + at, n), at += n;
        EXPECT_EQ(out.finish(), room == total ? DEC_OK : DEC_DISK_FULL) << room;
        ts::kernel::ClearDriveFreeBytes('Q');
        if (room == total) {
            EXPECT_EQ(ReadHostFile(dir.path() / "out.jpg"), Bytes(bytes.begin(), bytes.begin() + total));
        }
    }
    ts::kernel::UnmapDrive('Q');
}
