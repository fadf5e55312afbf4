// The encoder libraries and the manager as the viewer and the embedder use
// them: loaded by name from the program directory, files written over the
// drive map, every failure reported. The JPEG format procedure asks the
// user through its dialog first; its file cases run through the harness
// (encoder_dialogs_test).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "encoder_test_support.h"
#include "platform/kernel/kernel.h"
#include "viewer/decoders/decode_contract.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/dibenc/dibenc_entries.h"
#include "viewer/encoders/enc/enc_entries.h"
#include "viewer/encoders/common/memory_sink.h"
#include "viewer/encoders/jpegenc/jpeg_encoder.h"
#include "viewer/encoders/jpegenc/jpeg_tables.h"
#include "viewer/encoders/jpegenc/jpegenc_entries.h"

using enctest::Picture;

namespace {

template <typename T>
T Bind(HINSTANCE h, const char* name)
{
    return ts::ProcAs<T>(GetProcAddress(h, name));
}

class EncoderLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        ASSERT_TRUE(ts::kernel::MapDrive('T', dir_.string()));
        enc_ = LoadLibrary("enc.dll");
        ASSERT_GE(enc_, 32);
        num_ = Bind<IMGENCNUMPROC>(enc_, "ImgEncNum");
        ext_ = Bind<IMGENCEXTPROC>(enc_, "ImgEncExt");
        type_ = Bind<IMGENCTYPEPROC>(enc_, "ImgEncType");
        func_ = Bind<IMGENCFUNCPROC>(enc_, "ImgEncFunc");
        ASSERT_TRUE(num_ && ext_ && type_ && func_);
    }
    void TearDown() override
    {
        if (enc_ >= 32)
            FreeLibrary(enc_);
        ts::kernel::ClearDriveFreeBytes('T');
        ts::kernel::UnmapDrive('T');
    }

    // Runs format `index` on `picture` into T:\<name>.
    std::int16_t Save(int index, const Picture& picture, const std::string& name)
    {
        enctest::Offer(picture);
        const std::string dos = "T:\\" + name;
        return func_(0, static_cast<std::int16_t>(index), dos.c_str(), enctest::HostGet,
                     static_cast<std::int16_t>(picture.width), static_cast<std::int16_t>(picture.height));
    }

    const tstest::TempDir temp_{"tessera_enc"};
    const std::filesystem::path dir_{temp_.path()};
    HINSTANCE enc_ = 0;
    IMGENCNUMPROC num_ = nullptr;
    IMGENCEXTPROC ext_ = nullptr;
    IMGENCTYPEPROC type_ = nullptr;
    IMGENCFUNCPROC func_ = nullptr;
};

struct FormatCase {
    const char* extension;
    const char* english;
    const char* japanese;  // UTF-8
    const char* file;
};
const FormatCase kFormats[] = {
    {"JPG", "JPEG", "JPEG形式", "A.JPG"},
    {"BMP", "DIB monochrome", "DIBモノクロ形式", "B1.BMP"},
    {"BMP", "DIB 4 bits color", "DIB16色形式", "B4.BMP"},
    {"BMP", "DIB 8 bits color", "DIB256色形式", "B8.BMP"},
    {"BMP", "DIB 15 bits color(555)", "DIB32K色(555)形式", "B15.BMP"},
    {"BMP", "DIB 16 bits color(565)", "DIB64K色(565)形式", "B16.BMP"},
    {"BMP", "DIB 24 bits color", "DIBフルカラー形式", "B24.BMP"},
    {"BMP", "DIB 32 bits color", "DIB３２ビット形式", "B32.BMP"},
    {"RGB", "RGB Dot", "RGBドット形式", "D.RGB"},
    {"PIC", "RGB Line", "RGBライン形式", "L.PIC"},
    {"P", "RGB Plane", "RGBプレーン形式", "PL.P"},
    // The plug-in formats follow, so the first eleven keep their numbers.
    {"PNG", "PNG grayscale", "PNGグレー形式", "G.PNG"},
    {"PNG", "PNG 8 bits palette", "PNG256色形式", "P8.PNG"},
    {"PNG", "PNG 24 bits color", "PNGフルカラー形式", "F.PNG"},
    {"WEBP", "WebP", "WebP形式", "A.WEBP"},
    {"WEBP", "WebP lossless", "WebP可逆形式", "L.WEBP"},
};
constexpr int kFormatCount = 16;

// Expected file size of each format for a w x h picture.
std::uint64_t ExpectedSize(int index, int w, int h)
{
    const std::uint64_t bits[] = {0, 1, 4, 8, 16, 16, 24, 32};
    const std::uint64_t palette[] = {0, 2, 16, 256, 0, 0, 0, 0};
    if (index >= 1 && index <= 7)
        return 54 + 4 * palette[index] + ((w * bits[index] + 31) / 32) * 4 * h;
    return 3ull * w * h;
}

} // namespace

TEST_F(EncoderLibraries, ManagerListsEveryFormatInTableOrder)
{
    ASSERT_EQ(num_(), kFormatCount);
    for (int i = 0; i < kFormatCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(ext_(static_cast<std::int16_t>(i)), nullptr);
        EXPECT_STREQ(ext_(static_cast<std::int16_t>(i)), kFormats[i].extension);
    }
    EXPECT_EQ(ext_(kFormatCount), nullptr);
    EXPECT_EQ(ext_(-1), nullptr);

    // The names, Japanese half first, as each library's table gives them.
    const struct {
        const char* library;
        int first, count;
    } libraries[] = {{"jpegenc.dll", 0, 1}, {"dibenc.dll", 1, 7}, {"rgbenc.dll", 8, 3}, {"pngenc.dll", 11, 3},
        {"webpenc.dll", 14, 2}};
    for (const auto& lib : libraries) {
        const HINSTANCE h = LoadLibrary(lib.library);
        ASSERT_GE(h, 32) << lib.library;
        const ENCODETABLE* table = Bind<IMAGEENCODETBLPROC>(h, "ImageEncodeTbl")();
        ASSERT_EQ(table->count, lib.count);
        for (int i = 0; i < lib.count; ++i) {
            const std::string name = table->formats[i].name;
            const std::size_t split = name.find('\x01');
            ASSERT_NE(split, std::string::npos);
            std::string japanese;
            ASSERT_TRUE(ts::text::SjisToUtf8(name.substr(0, split), japanese));
            EXPECT_EQ(japanese, kFormats[lib.first + i].japanese);
            EXPECT_EQ(name.substr(split + 1), kFormats[lib.first + i].english);
        }
        FreeLibrary(h);
    }
}

TEST_F(EncoderLibraries, TypeFollowsTheExtension)
{
    // Names that one format writes need no chooser (the others are tested
    // with the chooser dialog, through the harness).
    struct Case {
        const char* name;
        int previous, chosen;
    };
    const Case cases[] = {
        {"C:\\PIC\\A.JPG", -1, 0}, {"a.jpg", 5, 0}, {"C:\\A.B\\X.RGB", 0, 8}, {"x.Pic", 0, 9}, {"x.p", 3, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type_(0, c.name, static_cast<std::int16_t>(c.previous)), c.chosen) << c.name << " " << c.previous;
}

// The formats without a dialog: the DIB depths and the raw layouts.
constexpr int kFirstPlain = 1;

TEST_F(EncoderLibraries, EveryFormatWritesItsFile)
{
    const Picture p = enctest::Gradient(23, 13);
    for (int i = kFirstPlain; i < 11; ++i) {
        SCOPED_TRACE(kFormats[i].file);
        ASSERT_EQ(Save(i, p, kFormats[i].file), 0);
        const auto path = dir_ / kFormats[i].file;
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::file_size(path), ExpectedSize(i, 23, 13));
    }
    // The raw layouts hold the picture's samples exactly.
    const std::vector<BYTE> dot = enctest::ReadFile(dir_ / "D.RGB");
    for (std::size_t i = 0; i < 23u * 13; ++i) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(dot[3 * i + c], p.bgr[3 * i + 2 - c]);
        }
    }
}

TEST_F(EncoderLibraries, FullDiskIsReportedByEveryFormat)
{
    // Room for all but the last byte, then room for almost nothing: the
    // write comes up short and the procedure says so.
    const Picture p = enctest::Noise(40, 30);
    for (int i = kFirstPlain; i < 11; ++i) {
        SCOPED_TRACE(kFormats[i].file);
        ASSERT_EQ(Save(i, p, kFormats[i].file), 0);
        const std::uint64_t size = std::filesystem::file_size(dir_ / kFormats[i].file);
        std::filesystem::remove(dir_ / kFormats[i].file);
        for (std::uint64_t room : {size - 1, std::uint64_t{10}}) {
            ts::kernel::SetDriveFreeBytes('T', room);
            EXPECT_EQ(Save(i, p, kFormats[i].file), DEC_DISK_FULL) << room;
            ts::kernel::ClearDriveFreeBytes('T');
            std::filesystem::remove(dir_ / kFormats[i].file);
        }
        ts::kernel::SetDriveFreeBytes('T', size);  // exactly enough
        EXPECT_EQ(Save(i, p, kFormats[i].file), 0);
        ts::kernel::ClearDriveFreeBytes('T');
    }
}

TEST_F(EncoderLibraries, FailuresBeforeTheFileAreReported)
{
    const Picture p = enctest::Gradient(8, 8);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(kFormats[i].file);
        if (i >= kFirstPlain) {
            EXPECT_EQ(Save(i, p, std::string("NODIR\\") + kFormats[i].file), DEC_OPEN_FAILED);
        }
        // A picture of no pixels is refused before any file is made (and
        // before the JPEG dialog).
        enctest::Offer(p);
        const std::string dos = std::string("T:\\") + kFormats[i].file;
        EXPECT_EQ(func_(0, static_cast<std::int16_t>(i), dos.c_str(), enctest::HostGet, 0, 8), ts::enc::kEncodeRefused);
        EXPECT_FALSE(std::filesystem::exists(dir_ / kFormats[i].file));
    }
    EXPECT_EQ(func_(0, kFormatCount, "T:\\X", enctest::HostGet, 8, 8), ts::enc::kEncodeRefused);
    // An empty name cannot be created.
    for (int i = kFirstPlain; i < 11; ++i) {
        enctest::Offer(p);
        EXPECT_EQ(func_(0, static_cast<std::int16_t>(i), "", enctest::HostGet, 8, 8), DEC_OPEN_FAILED) << i;
    }
}

TEST_F(EncoderLibraries, NoMemoryIsReported)
{
    // The raw formats take their memory before the file: 8 and no file. The
    // DIB formats create the file first: 8 and an empty file. (The JPEG
    // encoder works in its own data.)
    const Picture p = enctest::Gradient(64, 16);
    const std::size_t before = ts::kernel::GlobalBlockCount();
    for (int i = kFirstPlain; i < 11; ++i) {
        SCOPED_TRACE(kFormats[i].file);
        ts::kernel::SetGlobalMemoryLimit(64);
        const std::int16_t r = Save(i, p, kFormats[i].file);
        ts::kernel::SetGlobalMemoryLimit(0);
        const auto path = dir_ / kFormats[i].file;
        if (i >= 8) {
            EXPECT_EQ(r, DEC_NO_MEMORY);
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            EXPECT_EQ(r, DEC_NO_MEMORY);
            ASSERT_TRUE(std::filesystem::exists(path));
            EXPECT_EQ(std::filesystem::file_size(path), 0u);
        }
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), before);
}

TEST_F(EncoderLibraries, HostResultsComeBack)
{
    // Every format stops at a failing ENCODEGET and returns its value.
    const Picture p = enctest::Gradient(40, 40);
    const struct {
        int index;
        std::int16_t result;
    } cases[] = {{1, 77}, {6, 77}, {7, 77}, {8, 77}, {9, 77}, {10, 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        enctest::Offer(p);
        enctest::CurrentHost().failOnCall = 0;
        enctest::CurrentHost().failWith = 77;
        EXPECT_EQ(func_(0, static_cast<std::int16_t>(c.index), "T:\\F.OUT", enctest::HostGet, 40, 40), c.result);
    }
}

namespace {
std::vector<BYTE> g_saved;
std::int16_t g_stopAfter = -1;
std::int16_t SaveToMemory(std::int16_t count, BYTE* bytes)
{
    g_saved.insert(g_saved.end(), bytes, bytes + count);
    return --g_stopAfter == 0 ? 55 : 0;
}
} // namespace

TEST_F(EncoderLibraries, JpegWithoutDialogAndQuantisationBase)
{
    const HINSTANCE h = LoadLibrary("jpegenc.dll");
    ASSERT_GE(h, 32);
    auto encode = Bind<_ENCODEJPEGPROC>(h, "_EncodeJpeg");
    auto setBase = Bind<SETQUANTIZATIONBASEPROC>(h, "SetQuantizationBase");
    auto getBase = Bind<GETQUANTIZATIONBASEPROC>(h, "GetQuantizationBase");
    ASSERT_TRUE(encode && setBase && getBase);

    // The save entry writes what the encoding core writes.
    const Picture p = enctest::Gradient(50, 30);
    g_saved.clear();
    g_stopAfter = -1;
    enctest::Offer(p);
    ASSERT_EQ(encode(SaveToMemory, enctest::HostGet, 50, 30, 2, 7), 0);
    std::vector<BYTE> core;
    enctest::Offer(p);
    ASSERT_EQ(ts::jpegenc::Encode(ts::enc::MemorySink(core), enctest::HostGet, 50, 30, 2, 7, {}), 0);
    EXPECT_EQ(g_saved, core);

    // A save result other than 0 stops the encode with it.
    g_saved.clear();
    g_stopAfter = 1;
    enctest::Offer(enctest::Noise(64, 64));
    EXPECT_EQ(encode(SaveToMemory, enctest::HostGet, 64, 64, 3, 7), 55);
    EXPECT_EQ(encode(SaveToMemory, enctest::HostGet, 64, 64, 4, 7), ts::enc::kEncodeRefused);

    BYTE lum[64], chrom[64];
    getBase(lum, chrom);
    EXPECT_TRUE(std::equal(lum, lum + 64, ts::jpegenc::kLuminanceBase.begin()));
    EXPECT_TRUE(std::equal(chrom, chrom + 64, ts::jpegenc::kChrominanceBase.begin()));
    BYTE flat[64];
    std::fill(flat, flat + 64, 20);
    setBase(flat, nullptr);
    g_saved.clear();
    g_stopAfter = -1;
    enctest::Offer(p);
    ASSERT_EQ(encode(SaveToMemory, enctest::HostGet, 50, 30, 1, 10), 0);
    // DQT follows the 20-byte SOI and APP0: table 0 now all 20, table 1 unchanged.
    ASSERT_GT(g_saved.size(), 25u + 130);
    EXPECT_TRUE(std::all_of(g_saved.begin() + 25, g_saved.begin() + 25 + 64, [](BYTE b) { return b == 20; }));
    EXPECT_TRUE(std::equal(chrom, chrom + 64, g_saved.begin() + 25 + 65));
    setBase(ts::jpegenc::kLuminanceBase.data(), nullptr);
    FreeLibrary(h);
}

TEST_F(EncoderLibraries, BitmapInMemory)
{
    const HINSTANCE h = LoadLibrary("dibenc.dll");
    ASSERT_GE(h, 32);
    auto make = Bind<ENCODEBITMAPMPROC>(h, "EncodeBitmapM");
    ASSERT_NE(make, nullptr);
    const Picture p = enctest::Gradient(19, 7);
    const int depths[] = {1, 4, 8, 15, 16, 24, 32};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(depths[k]);
        ASSERT_EQ(Save(k + 1, p, "M.BMP"), 0);
        const std::vector<BYTE> file = enctest::ReadFile(dir_ / "M.BMP");
        enctest::Offer(p);
        const HGLOBAL block = make(static_cast<std::int16_t>(depths[k]), 19, 7, enctest::HostGet);
        ASSERT_NE(block, 0);
        const auto* bits = static_cast<const BYTE*>(GlobalLock(block));
        const std::size_t extra = depths[k] == 16 ? 12 : 0;  // bit-field masks
        ASSERT_EQ(GlobalSize(block), file.size() - 14 + extra);
        EXPECT_EQ(bits[0], 40);
        EXPECT_TRUE(std::equal(file.begin() + 54, file.end(), bits + 40 + extra));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    EXPECT_EQ(make(12, 19, 7, enctest::HostGet), 0);
    enctest::Offer(p);
    enctest::CurrentHost().failOnCall = 3;
    enctest::CurrentHost().failWith = 5;
    EXPECT_EQ(make(24, 19, 7, enctest::HostGet), 0);  // the host could not deliver: no bitmap
    EXPECT_EQ(make(24, 0, 7, enctest::HostGet), 0);
    const std::size_t before = ts::kernel::GlobalBlockCount();
    ts::kernel::SetGlobalMemoryLimit(1000);
    enctest::Offer(p);
    EXPECT_EQ(make(24, 19, 70, enctest::HostGet), 0);
    ts::kernel::SetGlobalMemoryLimit(0);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), before);
    FreeLibrary(h);
}
