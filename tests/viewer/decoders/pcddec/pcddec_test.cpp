// pcddec as the hosts load it, from a program directory of its own that
// holds the access library and tesview.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "tests/outside/pcdlib/pac_fixture.h"

namespace {

using namespace decode_test;
using namespace pac_test;
namespace fs = std::filesystem;

// Runs the decoder from a temporary program directory, so each test controls which access library
// and which tesview.ini lie beside it. ProgramDir makes that directory, the fixture loads the
// decoder from it and writes a picture filled by Pattern, and tests rewrite the settings between
// calls without loading again. Results are compared with the access library called directly or
// with ImageMagick. In plane 0 Pattern depends on the level, so pixels taken from the wrong level
// differ; the sums there wrap at 256. The PcdDecLoad tests handle loading and unloading
// themselves.
BYTE Pattern(int level, int plane, int x, int y)
{
    if (plane == 0) return static_cast<BYTE>(x * 3 + y * 5 + level * 40);
    return plane == 1 ? static_cast<BYTE>(140 + (x + y) % 30) : static_cast<BYTE>(125 + (x * y) % 25);
}

// A program directory with copies of the decoder and an access library (the
// suite's own, or one of the tests' from the test program directory).
class ProgramDir {
public:
    // A null library name leaves the directory without an access library. The subfolder lets a
    // test choose the name of the directory the decoder runs from.
    explicit ProgramDir(const char* accessLibrary = "pcdlib.so", const std::string& subfolder = "")
        : path_(dir_.path() / subfolder)
    {
        const fs::path bin = TS_PROGRAM_DIR;
        fs::create_directories(path_);
        fs::copy_file(bin / "pcddec.so", path_ / "pcddec.so");
        // The decoder is already in place at this point, so the load fails for want of the library
        // and not of the decoder.
        if (!accessLibrary) return;
        const fs::path suite = bin / accessLibrary;
        // Whichever file is chosen, the copy is called pcdlib.so, so a variant from the test
        // directory stands in under the usual name.
        fs::copy_file(fs::exists(suite) ? suite : fs::path(TS_TEST_PROGRAM_DIR) / accessLibrary, path_ / "pcdlib.so");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next decoder call. Earlier contents are replaced.
    void writeIni(const std::string& text) const { std::ofstream(path_ / "tesview.ini") << text; }
    // The module is asked for by its .dll name although the copy on disk ends in .so.
    HINSTANCE load() const { return LoadLibrary((path_ / "pcddec.dll").c_str()); }
    const fs::path& path() const { return path_; }

private:
    // Must stay declared before path_: members are initialised in this order, and path_ is built
    // from this directory's path.
    TempDir dir_;
    fs::path path_;
};

// Loads the decoder from its own directory for each test and frees it in TearDown, which runs
// before the members are destroyed, so the library is released while its directory still exists.
class PcdDec : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drive Z covers the host's whole file tree, so files in temporary directories can be
        // named by DOS paths.
        ts::kernel::MapDrive('Z', "/");
        lib_ = program_.load();
        ASSERT_GE(lib_, 32);
        decode_ = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib_, "ImageDecode"));
        ASSERT_NE(decode_, nullptr);
        pac_ = files_.write("IMG0001.PCD", MakePac(Pattern));
    }
    void TearDown() override
    {
        if (lib_ >= 32) FreeLibrary(lib_);
    }
    // A failed call is recorded without ending the test; the size then stays at -1 and fails the
    // caller's comparison as well.
    DECODESIZE info(std::int16_t mode, const std::string& path)
    {
        DECODESIZE size{-1, -1};
        EXPECT_EQ(decode_(0, path.c_str(), mode, &size), DEC_OK);
        return size;
    }

    ProgramDir program_;
    TempDir files_;
    HINSTANCE lib_ = 0;
    IMAGEDECODEPROC decode_ = nullptr;
    std::string pac_;
};

TEST_F(PcdDec, FullPicturesTakeTheConfiguredResolutionThumbnailsTheSmallest)
{
    const struct {
        const char* ini;  // null: no tesview.ini at all
        // Each step of the setting doubles both sides: 192 x 128 for 1, up to 192 * 16 = 3,072 by
        // 2,048 for 5, which is also the size without a usable setting.
        std::int16_t width, height;
    } cases[] = {
        {nullptr, 3072, 2048},
        {"[photocd]\nsize=1\n", 192, 128},
        {"[PhotoCD]\nSize=2\n", 384, 256},
        {"[photocd]\nsize=3\n", 768, 512},
        {"[photocd]\nsize=4\n", 1536, 1024},
        {"[photocd]\nsize=5\n", 3072, 2048},
        {"[photocd]\nsize=2x\n", 384, 256},  // only the first character counts
        {"[photocd]\nsize=0\n", 3072, 2048},
        {"[photocd]\nsize=\n", 3072, 2048},
        {"[photocd]\nother=1\n", 3072, 2048},
        {"[dec]\nPCD=pcddec.dll\n", 3072, 2048},  // no photocd section
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no tesview.ini");
        // Clears the file of the previous case, so that the case without one really has none.
        // Removing a file that is not there is no error.
        std::filesystem::remove(program_.path() / "tesview.ini");
        if (c.ini) program_.writeIni(c.ini);
        // The decoder stays loaded through all cases, so it has to read the setting again on each
        // call.
        const DECODESIZE full = info(DECODE_INFO, pac_);
        EXPECT_EQ(full.width, c.width);
        EXPECT_EQ(full.height, c.height);
        // The thumbnail size must not follow the setting.
        const DECODESIZE thumb = info(DECODE_THUMB_INFO, pac_);
        EXPECT_EQ(thumb.width, 192);
        EXPECT_EQ(thumb.height, 128);
    }
}

TEST_F(PcdDec, RowsArriveTopDownInStripsOfTheBlock)
{
    // L = (3 x width + 1) rounded down to even; 32,767 / L lines per strip.
    const struct {
        // The values 1 and 3 both give a turned picture here: 192 x 128 becomes 128 x 192, which
        // changes the line length and with it the strip height.
        int attributes;
        const char* size;
        std::int16_t mode;
        // For a width of 192: 577 rounds down to 576, and 32,767 / 576 gives 56 lines, so 128
        // lines arrive as 56, 56 and 16. For a width of 128: 384 bytes and 85 lines, so 192 lines
        // arrive as 85, 85 and 22.
        std::int16_t width, height, lineBytes, linesPerStrip;
    } cases[] = {
        {0, "1", DECODE_PIXELS, 192, 128, 576, 56},
        {0, "3", DECODE_PIXELS, 768, 512, 2304, 14},
        {1, "1", DECODE_PIXELS, 128, 192, 384, 85},
        {3, "3", DECODE_THUMB_PIXELS, 128, 192, 384, 85},  // thumbnails: the smallest level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attributes) + " " + c.size);
        program_.writeIni(std::string("[photocd]\nsize=") + c.size + "\n");
        const std::string path = files_.write("TURNED.PCD", MakePac(Pattern, c.attributes));
        RecordingHost host;
        Picture picture;
        ASSERT_EQ(host.decode(decode_, path, picture, c.mode), DEC_OK);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        EXPECT_TRUE(picture.everyPixelOnce());
        int y = 0;
        for (const Block& b : picture.blocks) {
            EXPECT_EQ(b.x, 0);
            // Each strip has to begin where the previous one ended; together with the sum checked
            // after the loop this rules out gaps and overlaps.
            EXPECT_EQ(b.y, y);
            EXPECT_EQ(b.width, c.width);
            EXPECT_EQ(b.lineBytes, c.lineBytes);
            EXPECT_EQ(b.height, std::min<int>(c.linesPerStrip, c.height - y));
            y += b.height;
        }
        EXPECT_EQ(y, c.height);
        // The pixels are the access library's own, unchanged.
        Picture direct;
        // The direct load has to use the level the decoder chose: the smallest for thumbnails,
        // otherwise the digit of the setting, '3' - '0' = 3.
        ASSERT_EQ(LoadResolution(path, c.mode == DECODE_THUMB_PIXELS ? PCD_BASE16 : std::int16_t(c.size[0] - '0'), direct),
                  PCD_OK);
        EXPECT_EQ(MaxDifference(picture, direct), 0);
    }
}

TEST_F(PcdDec, TheHostCannotStopADecode)
{
    program_.writeIni("[photocd]\nsize=1\n");
    RecordingHost host;
    // The answer asks for a stop at each strip; the decoder must ignore it and deliver all three
    // strips, 56 + 56 + 16 lines.
    host.answer = [](std::size_t) { return DEC_CANCELLED; };
    Picture picture;
    EXPECT_EQ(host.decode(decode_, pac_, picture), DEC_OK);
    EXPECT_EQ(picture.blocks.size(), 3u);
    EXPECT_TRUE(picture.everyPixelOnce());
}

TEST_F(PcdDec, ACallFromInsideTheCallbackIsTurnedAway)
{
    program_.writeIni("[photocd]\nsize=1\n");
    RecordingHost host;
    std::vector<std::int16_t> inner;
    host.inside = [&](std::size_t) {
        DECODESIZE size{};
        // The inner call only asks for a size, but it is refused as well while the outer decode is
        // in its callback.
        inner.push_back(decode_(0, pac_.c_str(), DECODE_INFO, &size));
    };
    Picture picture;
    ASSERT_EQ(host.decode(decode_, pac_, picture), DEC_OK);
    EXPECT_EQ(inner, (std::vector<std::int16_t>{DEC_BUSY, DEC_BUSY, DEC_BUSY}));
    EXPECT_TRUE(picture.everyPixelOnce());
    EXPECT_EQ(info(DECODE_INFO, pac_).width, 192);  // free again
}

TEST_F(PcdDec, RefusalsAndTheirCodes)
{
    program_.writeIni("[photocd]\nsize=3\n");
    const std::string missing = files_.path().string() + "/NONE.PCD";
    DECODESIZE size{};
    // The file does not exist either, so this also shows that the mode is judged before the file
    // is opened.
    for (std::int16_t mode : {4, 5, 0x7FFF}) EXPECT_EQ(decode_(0, missing.c_str(), mode, &size), DEC_BAD_MODE) << mode;
    EXPECT_EQ(decode_(0, pac_.c_str(), DECODE_INFO, nullptr), DEC_BAD_MODE);
    EXPECT_EQ(decode_(0, missing.c_str(), DECODE_INFO, &size), DEC_OPEN_FAILED);
    EXPECT_EQ(decode_(0, nullptr, DECODE_INFO, &size), DEC_OPEN_FAILED);
    // This file exists but holds nothing but spaces, so it is the access library's check of the
    // contents that makes the open fail.
    const std::string notPac = files_.write("NOTPAC.PCD", Bytes(8192, 0x20));
    EXPECT_EQ(decode_(0, notPac.c_str(), DECODE_INFO, &size), DEC_OPEN_FAILED);
    // A refusal must not leave the decoder busy or the library's picture open; the next ordinary
    // call has to work.
    EXPECT_EQ(info(DECODE_INFO, pac_).width, 768);  // ready again after each refusal

    // Cut inside Base: the size is known, the picture is not there.
    const std::string cut = files_.write("CUT.PCD", MakePac(Pattern, 0, 100 * pcd::kSectorBytes));
    EXPECT_EQ(info(DECODE_INFO, cut).width, 768);
    RecordingHost host;
    Picture picture;
    const std::size_t blocks = ts::kernel::GlobalBlockCount();
    // Setting 3 asks for the level that was cut, so the load fails after a successful open. The
    // callback reports a failure if a strip arrives in spite of that.
    EXPECT_EQ(decode_(0, cut.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(+[](std::int16_t, std::int16_t, std::int16_t,
                                                                                 std::int16_t, std::int16_t, BYTE*) {
                          ADD_FAILURE() << "no block expected";
                          return std::int16_t{0};
                      })),
              DEC_UNSUPPORTED);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
    // Its thumbnail level is whole.
    EXPECT_EQ(host.decode(decode_, cut, picture, DECODE_THUMB_PIXELS), DEC_OK);
}

TEST_F(PcdDec, NoMemoryForTheStripBlockGives8AndLeaksNothing)
{
    program_.writeIni("[photocd]\nsize=1\n");
    const std::size_t blocks = ts::kernel::GlobalBlockCount();
    // Room for the 192 x 128 DIB (40 + 576 x 128 bytes), not for the block too.
    ts::kernel::SetGlobalMemoryLimit(40 + 576 * 128 + 1000);
    auto put = +[](std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE*) { return std::int16_t{0}; };
    const std::int16_t result = decode_(0, pac_.c_str(), DECODE_PIXELS, reinterpret_cast<void*>(put));
    // The limit is lifted right after the call, before the checks, so that it does not reach into
    // later tests.
    ts::kernel::SetGlobalMemoryLimit(0);
    EXPECT_EQ(result, DEC_NO_MEMORY);
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
}

TEST_F(PcdDec, MatchesImageMagickOnAPacItWrote)
{
    if (!RunQuiet("convert -version")) GTEST_SKIP() << "ImageMagick is not installed";
    program_.writeIni("[photocd]\nsize=3\n");
    const auto pac = files_.path() / "PLASMA.PCD";
    ASSERT_TRUE(RunQuiet("convert -size 512x768 -seed 3 plasma:green-orange '" + pac.string() + "'"));
    RecordingHost host;
    Picture ours, theirs;
    ASSERT_EQ(host.decode(decode_, DosPathOf(pac), ours), DEC_OK);
    // The index in brackets picks the resolution ImageMagick reads; 3 is the same 768 x 512 level
    // as size=3 above.
    ASSERT_TRUE(ReadWithImageMagick(pac.string() + "[3]", files_, theirs));
    std::string where;
    const int worst = MaxDifference(ours, theirs, &where);
    // A negative result means the pictures could not be compared, so it is checked apart from the
    // tolerance and reported with both sizes.
    EXPECT_GE(worst, 0) << ours.width << "x" << ours.height << " against " << theirs.width << "x" << theirs.height;
    EXPECT_LE(worst, 2) << where;  // the access library's tolerance
}

TEST(PcdDecLoad, RefusesToLoadWithoutTheAccessLibraryOrItsEntries)
{
    ts::kernel::MapDrive('Z', "/");
    // Without the cast the list would mix a null pointer constant with a string, and no common
    // element type could be deduced.
    for (const char* accessLibrary : {static_cast<const char*>(nullptr), "pcdlib_without_free.so"}) {
        SCOPED_TRACE(accessLibrary ? accessLibrary : "no pcdlib");
        ProgramDir program(accessLibrary);
        // The load itself has to fail, with a code below 32, both when the library is absent and
        // when it lacks an entry the decoder needs.
        EXPECT_EQ(program.load(), 20);
        EXPECT_EQ(GetModuleHandle("PCDLIB"), 0);  // unloaded again
    }
}

TEST(PcdDecLoad, FindsItsLibraryAndSettingsBesideItUnderADoubleByteDirectoryName)
{
    // "表紙" is 0x95 0x5C 0x8E 0x86 in code page 932: the trail byte 0x5C is
    // no separator.
    ts::kernel::MapDrive('Z', "/");
    // The directory is created under its UTF-8 name, while the module name checked below comes
    // back in code page 932.
    ProgramDir program("pcdlib.so", "\xe8\xa1\xa8\xe7\xb4\x99");
    program.writeIni("[photocd]\nsize=2\n");
    HINSTANCE lib = program.load();
    ASSERT_GE(lib, 32);
    char name[260];
    ASSERT_GT(GetModuleFileName(lib, name, sizeof name), 0);
    EXPECT_NE(std::string(name).find("\x95\x5C\x8E\x86\\PCDDEC.DLL"), std::string::npos) << name;
    auto decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib, "ImageDecode"));
    TempDir files;
    const std::string pac = files.write("A.PCD", MakePac(Pattern));
    DECODESIZE size{};
    EXPECT_EQ(decode(0, pac.c_str(), DECODE_INFO, &size), DEC_OK);
    // 384 can only come from size=2, so the settings file was found; without it the width would be
    // 3,072.
    EXPECT_EQ(size.width, 384);
    FreeLibrary(lib);
}

TEST(PcdDecLoad, ExitProcedureUnloadsTheAccessLibrary)
{
    ts::kernel::MapDrive('Z', "/");
    ProgramDir program;
    HINSTANCE lib = program.load();
    ASSERT_GE(lib, 32);
    // Loading the decoder brings the access library in at once, before the first decode.
    EXPECT_NE(GetModuleHandle("PCDLIB"), 0);
    auto wep = ts::ProcAs<ts::WepProc>(GetProcAddress(lib, "WEP"));
    ASSERT_NE(wep, nullptr);
    FreeLibrary(lib);
    // The decoder's was the last use of the access library, so freeing the decoder has to take it
    // along.
    EXPECT_EQ(GetModuleHandle("PCDLIB"), 0);
    // Loaded again, it works again.
    lib = program.load();
    ASSERT_GE(lib, 32);
    auto decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib, "ImageDecode"));
    TempDir files;
    const std::string pac = files.write("A.PCD", MakePac(Pattern));
    DECODESIZE size{};
    // A full call after the second load shows that the entries were looked up anew. There is no
    // settings file here, and the thumbnail size does not need one.
    EXPECT_EQ(decode(0, pac.c_str(), DECODE_THUMB_INFO, &size), DEC_OK);
    EXPECT_EQ(size.width, 192);
    EXPECT_EQ(wep(0), 1);
    FreeLibrary(lib);
}

} // namespace
