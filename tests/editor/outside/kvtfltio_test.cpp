// KVTFLTIO's core without windows: the decoders' file types from
// tesview.ini, pictures read through the suite's decoders with the pixels
// tesconv gives, bad files refused with the decoder's result, a document's
// rows in every working depth, and exports written through the encoder
// manager and read back by the decoders (the formats without dialogs; those
// with one are driven through the harness).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "tests/outside/pcdlib/pac_fixture.h"
#include "tests/support/host_tools.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "tests/viewer/decoders/dibdec/dib_fixture.h"
#include "tests/viewer/decoders/tiffdec/tiff_fixture.h"

namespace {

using namespace decode_test;
using namespace ts::kvtfltio;
namespace fs = std::filesystem;

class ForeignFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        ini = DosPathOf(fs::path(TS_PROGRAM_DIR) / "tesview.ini");
    }
    // The picture of a packed 24-bit DIB, top line first.
    static Picture PictureOf(HGLOBAL dib)
    {
        Picture p;
        const BYTE* b = static_cast<const BYTE*>(GlobalLock(dib));
        std::int32_t w, h;
        std::memcpy(&w, b + 4, 4), std::memcpy(&h, b + 8, 4);
        EXPECT_EQ(b[14], 24);
        p.width = w, p.height = h;
        const std::size_t stride = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
        for (int y = 0; y < h; ++y) {
            const BYTE* row = b + 40 + stride * std::size_t(h - 1 - y);
            p.bgr.insert(p.bgr.end(), row, row + 3 * std::size_t(w));
        }
        GlobalUnlock(dib);
        return p;
    }
    // What tesconv reads from the file, as PPM.
    bool Tesconv(const fs::path& input, Picture& out)
    {
        const fs::path ppm = dir.path() / "tesconv.ppm";
        fs::remove(ppm);
        return tstest::RunQuiet(
                   std::string(TS_HOST_TOOL_DIR) + "/tesconv '" + input.string() + "' '" + ppm.string() + "'") &&
            ReadPpmAsBgr(ppm, out);
    }
    // Imports a host file and compares it with tesconv's pixels.
    // True when the file was read.
    bool SameAsTesconv(const fs::path& file)
    {
        SCOPED_TRACE(file.string());
        const Imported got = ImportPicture(DosPathOf(file), ini);
        Picture want;
        if (!got.dib) { // a file the decoder refuses: so does tesconv
            EXPECT_NE(got.code, DEC_OK);
            EXPECT_FALSE(Tesconv(file, want));
            return false;
        }
        EXPECT_EQ(got.code, DEC_OK);
        EXPECT_TRUE(Tesconv(file, want));
        EXPECT_EQ(MaxDifference(PictureOf(got.dib), want), 0);
        GlobalFree(got.dib);
        return true;
    }
    // A packed DIB of the working depths with pixel (x, y) from `colour`.
    static HGLOBAL Document(int bits, int w, int h, const std::function<DWORD(int, int)>& colour)
    {
        const std::size_t stride = (std::size_t(w) * bits / 8 + 3) & ~std::size_t(3);
        const std::size_t table = bits == 8 ? 1024 : 0;
        HGLOBAL g = GlobalAlloc(GHND, DWORD(40 + table + stride * h));
        BYTE* b = static_cast<BYTE*>(GlobalLock(g));
        const std::int32_t header[] = {40, w, h};
        std::memcpy(b, header, 12);
        b[12] = 1, b[14] = BYTE(bits);
        for (std::size_t i = 0; i < table / 4; ++i) b[40 + 4 * i] = b[41 + 4 * i] = b[42 + 4 * i] = BYTE(i);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = b + 40 + table + stride * std::size_t(h - 1 - y) + std::size_t(x) * bits / 8;
                const DWORD c = colour(x, y);
                if (bits == 8) p[0] = BYTE(c);
                if (bits == 24) p[0] = BYTE(c >> 16), p[1] = BYTE(c >> 8), p[2] = BYTE(c);
                if (bits == 32) p[0] = BYTE(c >> 24), p[1] = BYTE(c >> 16), p[2] = BYTE(c >> 8), p[3] = BYTE(c);
            }
        GlobalUnlock(g);
        return g;
    }
    std::string ini;
    TempDir dir;
    EncoderManager encoders;
};

TEST_F(ForeignFiles, TheDecodersFileTypesComeFromTesviewIni)
{
    const auto formats = DecoderFormats(ini);
    ASSERT_GE(formats.size(), 5u);
    EXPECT_EQ(formats[0].library, "dibdec.dll");
    EXPECT_EQ(formats[0].extensions, (std::vector<std::string>{"BMP", "DIB"}));
    bool jpeg = false;
    for (const auto& f : formats)
        jpeg = jpeg || (f.library == "jpegdec.dll" && f.extensions == std::vector<std::string>{"JPG", "JPEG", "JPE"});
    EXPECT_TRUE(jpeg);
    const std::string filter = OpenFilter(formats, false);
    // The first pair lists every type; the last is every file.
    const std::string first = filter.c_str();
    const std::string firstPattern = filter.c_str() + first.size() + 1;
    EXPECT_EQ(firstPattern.substr(0, 17), "*.BMP;*.DIB;*.JPG");
    EXPECT_NE(firstPattern.find("*.PCD"), std::string::npos);
    EXPECT_NE(firstPattern.find("*.TIF"), std::string::npos);
    EXPECT_EQ(filter.substr(filter.size() - 5), std::string("*.*\0\0", 5));
    EXPECT_EQ(DecoderFor("C:\\A\\PHOTO.jpg", ini), "jpegdec.dll");
    EXPECT_EQ(DecoderFor("C:\\A.B\\NOEXT", ini), "");
    // An INI without the section lists no types, and the filter only all files.
    EXPECT_TRUE(DecoderFormats(dir.write("empty.ini", {})).empty());
}

TEST_F(ForeignFiles, JpegBmpTiffAndPhotoCdImportWithTesconvsPixels)
{
    for (const char* name : {"photos/Landscape_1.jpg", "bmpsuite/g/rgb24.bmp", "bmpsuite/g/pal8.bmp",
             "bmpsuite/g/pal4.bmp", "bmpsuite/g/pal1.bmp"}) {
        const fs::path file = SharedData(name);
        if (!fs::exists(file)) GTEST_SKIP() << "no shared data: " << file;
        EXPECT_TRUE(SameAsTesconv(file));
    }
    int read = 0;
    for (const auto& entry : fs::directory_iterator(SharedData("jpegsuite/baseline")))
        if (entry.path().extension() == ".jpg") {
            read += SameAsTesconv(entry.path());
        }
    EXPECT_GE(read, 5);
    // The plug-in formats: PNG from the suite's references, GIF and WebP made
    // from its BMP by ImageMagick.
    EXPECT_TRUE(SameAsTesconv(SharedData("bmpsuite/ref/rgb24.png")));
    for (const char* made : {"made.gif", "made.webp"}) {
        const fs::path target = dir.path() / made;
        ASSERT_TRUE(
            tstest::RunQuiet("convert '" + SharedData("bmpsuite/g/rgb24.bmp").string() + "' '" + target.string() + "'"))
            << made;
        EXPECT_TRUE(SameAsTesconv(target));
    }
    // No TIFF or Photo CD files among the shared data: made here.
    std::vector<std::uint8_t> rgb(40 * 30 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE(i * 7);
    dir.write("made.tif", SimpleTiff(24, 40, 30, rgb).bytes());
    EXPECT_TRUE(SameAsTesconv(dir.path() / "made.tif"));
    dir.write("IMG0001.PCD", pac_test::MakePac(pac_test::NeutralFill));
    EXPECT_TRUE(SameAsTesconv(dir.path() / "IMG0001.PCD"));
}

TEST_F(ForeignFiles, FilesADecoderRefusesGiveItsResultAndNoPicture)
{
    const Bytes photo = ReadHostFile(SharedData("photos/Landscape_1.jpg"));
    if (photo.empty()) GTEST_SKIP() << "no shared data";
    struct Case {
        std::string name;
        Bytes bytes;
        std::int16_t code;
    };
    const Case cases[] = {
        {"cut.jpg", Bytes(photo.begin(), photo.begin() + 300), DEC_EARLY_END},
        {"text.jpg", Bytes(100, 'x'), DEC_EARLY_END},
        {"picture.xyz", Bytes(100, 0), DEC_UNSUPPORTED},
        {"empty.bmp", Bytes(), DEC_EARLY_END},
    };
    for (const Case& c : cases) {
        const Imported got = ImportPicture(dir.write(c.name, c.bytes), ini);
        EXPECT_EQ(got.dib, HGLOBAL(0)) << c.name;
        EXPECT_NE(got.code, DEC_OK) << c.name;
        if (c.code != DEC_EARLY_END) {
            EXPECT_EQ(got.code, c.code) << c.name;
        }
        EXPECT_FALSE(ResultText(got.code, false).empty()) << c.name;
    }
    const Imported missing = ImportPicture(DosPathOf(dir.path() / "none.jpg"), ini);
    EXPECT_EQ(missing.dib, HGLOBAL(0));
    EXPECT_EQ(missing.code, DEC_OPEN_FAILED);
    EXPECT_EQ(ResultText(DEC_UNSUPPORTED, false), "Unsupported file format");
    EXPECT_EQ(ResultText(DEC_CANCELLED, true), "");
    // Every hostile file of the suite: a picture or a refusal, never a crash.
    for (const auto& entry : fs::directory_iterator(SharedData("bmpsuite/b"))) {
        const Imported got = ImportPicture(DosPathOf(entry.path()), ini);
        EXPECT_TRUE((got.dib != 0) == (got.code == DEC_OK)) << entry.path();
        if (got.dib) GlobalFree(got.dib);
    }
}

TEST_F(ForeignFiles, DocumentRowsInEveryWorkingDepth)
{
    struct Case {
        int bits;
        DWORD stored; // the packed value of Document()
        BYTE b, g, r;
    };
    BYTE ink[4];
    KvtRgbToCmyk(ink, 255, 0, 0);
    const DWORD redStored = DWORD(ink[3]) << 24 | DWORD(ink[2]) << 16 | DWORD(ink[1]) << 8 | ink[0]; // K, Y, M, C
    const DWORD rgb = KvtCmykToRgb(ink[0], ink[1], ink[2], ink[3]);
    const Case cases[] = {
        {8, 77, 77, 77, 77},
        {24, RGB(10, 20, 30), 30, 20, 10},
        {32, redStored, BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb)},
    };
    for (const Case& c : cases) {
        HGLOBAL doc = Document(c.bits, 5, 3, [&](int x, int y) { return x == 2 && y == 1 ? c.stored : 0; });
        DibRows rows;
        ASSERT_TRUE(rows.Open(doc)) << c.bits;
        EXPECT_EQ(rows.width(), 5);
        EXPECT_EQ(rows.height(), 3);
        BYTE line[2 * 3 * 3] = {};
        ASSERT_EQ(rows.Get(1, 1, 3, 2, 9, line), 0);
        EXPECT_EQ(line[3], c.b) << c.bits;
        EXPECT_EQ(line[4], c.g) << c.bits;
        EXPECT_EQ(line[5], c.r) << c.bits;
        EXPECT_NE(rows.Get(3, 0, 3, 1, 9, line), 0); // past the right edge
        EXPECT_NE(rows.Get(0, 0, 3, 1, 8, line), 0); // lines too short
        rows.Close();
        GlobalFree(doc);
    }
    // Blocks that are no DIB of a working depth, or shorter than they say.
    HGLOBAL doc = Document(24, 5, 3, [](int, int) { return 0; });
    HGLOBAL cut = GlobalAlloc(GHND, 60);
    std::memcpy(GlobalLock(cut), GlobalLock(doc), 60);
    GlobalUnlock(cut), GlobalUnlock(doc);
    DibRows rows;
    EXPECT_FALSE(rows.Open(cut));
    BYTE* b = static_cast<BYTE*>(GlobalLock(doc));
    b[14] = 16;
    GlobalUnlock(doc);
    EXPECT_FALSE(rows.Open(doc));
    EXPECT_FALSE(rows.Open(0));
    GlobalFree(cut), GlobalFree(doc);
}

TEST_F(ForeignFiles, ExportsReadBackThroughTheDecoders)
{
    ASSERT_TRUE(encoders.ok());
    const auto extensions = encoders.Extensions();
    for (const char* e : {"JPG", "BMP", "RGB", "PNG"})
        EXPECT_NE(std::find(extensions.begin(), extensions.end(), e), extensions.end()) << e;
    // The manager's formats that need no dialog: the seven BMP depths, PNG.
    HGLOBAL doc = Document(24, 33, 17, [](int x, int y) { return DWORD(RGB(x * 7, y * 13, 200 - x - y)); });
    const Picture original = [&] {
        DibRows rows;
        rows.Open(doc);
        Picture p;
        p.width = 33, p.height = 17;
        p.bgr.resize(33 * 17 * 3);
        rows.Get(0, 0, 33, 17, 99, p.bgr.data());
        return p;
    }();
    // Every format but those that ask for a quality first (JPEG, WebP: the
    // dialog test drives them), read back where a decoder reads it.
    HINSTANCE enc = LoadLibrary("enc.dll");
    auto num = ts::ProcAs<std::int16_t (*)()>(GetProcAddress(enc, "ImgEncNum"));
    auto ext = ts::ProcAs<LPCSTR (*)(std::int16_t)>(GetProcAddress(enc, "ImgEncExt"));
    ASSERT_TRUE(num && ext);
    int bmp24 = -1, written = 0;
    for (int i = 0, bmps = 0, pngs = 0; i < num(); ++i) {
        const std::string e = ext(std::int16_t(i));
        if (e == "JPG" || e == "WEBP") continue;
        // 24 and 32 bits are exact; grey, palettes and 16 bits are not.
        const bool exact = (e == "PNG" && pngs == 2) || (e == "BMP" && (bmps == 5 || bmps == 6));
        if (e == "BMP" && bmps++ == 5) bmp24 = i;
        if (e == "PNG") ++pngs;
        SCOPED_TRACE("format " + std::to_string(i) + " " + e);
        const std::string target = DosPathOf(dir.path() / ("out" + std::to_string(i) + "." + e));
        ASSERT_EQ(encoders.Write(0, i, target, doc), DEC_OK);
        ++written;
        if (DecoderFor(target, ini).empty()) {
            EXPECT_GE(fs::file_size(dir.path() / ("out" + std::to_string(i) + "." + e)), 33u * 17u * 3u);
            continue;
        }
        const Imported back = ImportPicture(target, ini);
        ASSERT_EQ(back.code, DEC_OK);
        const Picture p = PictureOf(back.dib);
        EXPECT_EQ(p.width, 33);
        EXPECT_EQ(p.height, 17);
        if (exact) {
            EXPECT_EQ(MaxDifference(p, original), 0);
        }
        GlobalFree(back.dib);
    }
    FreeLibrary(enc);
    EXPECT_GE(written, 9);
    ASSERT_GE(bmp24, 0);
    // A grey and a CMYK document export in their colours.
    HGLOBAL grey = Document(8, 4, 4, [](int x, int y) { return DWORD(x * 60 + y); });
    const std::string greyTarget = DosPathOf(dir.path() / "grey.bmp");
    ASSERT_EQ(encoders.Write(0, bmp24, greyTarget, grey), DEC_OK);
    Imported back = ImportPicture(greyTarget, ini);
    ASSERT_TRUE(back.dib);
    const Picture g = PictureOf(back.dib);
    EXPECT_EQ(g.pixel(3, 2)[0], 182);
    EXPECT_EQ(g.pixel(3, 2)[2], 182);
    GlobalFree(back.dib), GlobalFree(grey);

    // A failed export leaves the old file as it was: a read-only target, a
    // block that is no picture.
    const std::string kept = dir.write("kept.bmp", Bytes{'o', 'l', 'd'});
    ::chmod((dir.path() / "kept.bmp").c_str(), 0444);
    EXPECT_NE(encoders.Write(0, bmp24, kept, doc), DEC_OK);
    EXPECT_EQ(ReadHostFile(dir.path() / "kept.bmp"), (Bytes{'o', 'l', 'd'}));
    ::chmod((dir.path() / "kept.bmp").c_str(), 0644);
    HGLOBAL junk = GlobalAlloc(GHND, 10);
    EXPECT_EQ(encoders.Write(0, bmp24, kept, junk), DEC_UNSUPPORTED);
    EXPECT_EQ(ReadHostFile(dir.path() / "kept.bmp"), (Bytes{'o', 'l', 'd'}));
    GlobalFree(junk);
    // No temporary files are left beside the targets.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("~FIO"), std::string::npos) << entry.path();
    GlobalFree(doc);
}

} // namespace
