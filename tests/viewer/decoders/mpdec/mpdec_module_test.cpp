// mpdec as the hosts load it: the player start in info mode, its pictures in
// the thumbnail modes.
#include <gtest/gtest.h>

#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/task.h"
#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/mpdec/media_icon.h"

namespace {

using namespace decode_test;

// The fixture loads the module by name before each test, looks up ImageDecode and frees the module
// afterwards, so the tests go through the exported entry as a host would. Info mode is checked
// against the kernel's log of program starts, the thumbnail modes through the recording host or a
// plain size record. Further tests cover refused modes, calls made from inside the callback, the
// BMP resources and the exit procedure.
class MpDec : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module is loaded by a bare name, so the program directory has to be set first.
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        lib_ = LoadLibrary("mpdec.dll");
        // Handles below 32 are error codes. A failed assertion here skips the test body, but
        // TearDown still runs and makes the same comparison before it frees anything.
        ASSERT_GE(lib_, 32);
        decode_ = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(lib_, "ImageDecode"));
        ASSERT_NE(decode_, nullptr);
    }
    void TearDown() override
    {
        if (lib_ >= 32) FreeLibrary(lib_);
    }
    HINSTANCE lib_ = 0;
    IMAGEDECODEPROC decode_ = nullptr;
};

TEST_F(MpDec, InfoModeHandsTheFileToTheMediaPlayer)
{
    TempDir root;
    ts::kernel::SessionOptions options;
    options.programDir = TS_PROGRAM_DIR;
    options.userRoot = root.path().string();
    ASSERT_TRUE(ts::kernel::StartSession(options));
    // The log may already hold starts from before this test, so the counts below are taken
    // relative to this one.
    const std::size_t before = ts::kernel::ProgramStartLog().size();
    DECODESIZE size{-1, -1};
    for (const char* path : {"C:\\MOVIES\\CLIP.AVI", "Z:\\tmp\\song.wav", "C:\\NOTE"}) {
        // Handing the file over is reported as cancelled even though the start succeeds: the
        // caller gets no size and has no picture to ask for.
        EXPECT_EQ(decode_(0, path, DECODE_INFO, &size), DEC_CANCELLED) << path;
        // Calling back() on an empty log would be undefined, hence the assertion that ends the
        // test first.
        ASSERT_FALSE(ts::kernel::ProgramStartLog().empty());
        const ts::kernel::ProgramStart& start = ts::kernel::ProgramStartLog().back();
        // The path is appended as given, without quotes, and a name without an extension is passed
        // on like the others.
        EXPECT_EQ(start.cmdLine, std::string("mplayer.exe /play /close ") + path);
        EXPECT_EQ(start.cmdShow, SW_SHOWNORMAL);
        EXPECT_GE(start.result, 32u);  // recorded, not started, in a headless session
    }
    EXPECT_EQ(ts::kernel::ProgramStartLog().size(), before + 3);
    EXPECT_EQ(size.width, -1);  // the size record is left alone
    // No other mode starts anything.
    Picture picture;
    RecordingHost host;
    ASSERT_EQ(host.decode(decode_, "C:\\MOVIES\\CLIP.AVI", picture, DECODE_THUMB_PIXELS), DEC_OK);
    // Full-picture mode is refused even for a file whose thumbnail has just been delivered.
    EXPECT_EQ(decode_(0, "C:\\MOVIES\\CLIP.AVI", DECODE_PIXELS, &size), DEC_BAD_MODE);
    EXPECT_EQ(ts::kernel::ProgramStartLog().size(), before + 3);
    ts::kernel::EndSession();
}

TEST_F(MpDec, ModesOtherThanInfoAndThumbnailsAreRefused)
{
    DECODESIZE size{};
    for (std::int16_t mode : {1, 4, 5, -1, -2, 0x7FFF}) {
        EXPECT_EQ(decode_(0, "SONG.WAV", mode, &size), DEC_BAD_MODE) << mode;
        // The mode is judged before the path: with a null path the answer is still the bad mode,
        // not a failed open.
        EXPECT_EQ(decode_(0, nullptr, mode, &size), DEC_BAD_MODE) << mode;
    }
    // A null result pointer in a valid mode counts as a bad mode too; a null path gives its own
    // code once mode and pointer are acceptable.
    EXPECT_EQ(decode_(0, "SONG.WAV", DECODE_THUMB_INFO, nullptr), DEC_BAD_MODE);
    EXPECT_EQ(decode_(0, nullptr, DECODE_THUMB_INFO, &size), DEC_OPEN_FAILED);
}

TEST_F(MpDec, ThumbnailsAreTheBuiltInPictureForTheKindOfFile)
{
    // The pictures as ImageMagick reads the BMP files they are made from.
    const struct {
        const char* path;
        const char* bmp;
    } cases[] = {
        {"C:\\CLIP.AVI", "video.bmp"},
        {"SONG.WAV", "sound.bmp"},
        {"Z:\\music\\tune.Mid", "midi.bmp"},
        {"MOVIE.MPG", "other.bmp"},
        {"C:\\CLIPS.AVI\\NOEXT", "other.bmp"},
    };
    // Without ImageMagick the size and coverage checks still run; just the pixel comparison is
    // left out.
    const bool oracle = RunQuiet("convert -version");
    TempDir scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RecordingHost host;
        Picture picture;
        ASSERT_EQ(host.decode(decode_, c.path, picture, DECODE_THUMB_PIXELS), DEC_OK);
        EXPECT_EQ(picture.width, 64);
        EXPECT_EQ(picture.height, 48);
        EXPECT_TRUE(picture.everyPixelOnce());
        if (!oracle) continue;
        Picture expected;
        ASSERT_TRUE(ReadWithImageMagick(std::string(TS_SOURCE_DIR) + "/viewer/decoders/mpdec/icons/" + c.bmp, scratch,
                                        expected));
        // Both sides are read from uncompressed palette pictures, so no rounding is involved and
        // the match has to be exact.
        EXPECT_EQ(MaxDifference(picture, expected), 0);
    }
}

TEST_F(MpDec, SizeIs64By48AndStripsAreTenLinesWhateverTheHostAnswers)
{
    DECODESIZE size{};
    ASSERT_EQ(decode_(0, "SONG.WAV", DECODE_THUMB_INFO, &size), DEC_OK);
    EXPECT_EQ(size.width, 64);
    EXPECT_EQ(size.height, 48);
    RecordingHost host;
    // The host answers each strip with a cancel, yet the decode must finish and report success.
    host.answer = [](std::size_t) { return DEC_CANCELLED; };
    Picture picture;
    ASSERT_EQ(host.decode(decode_, "SONG.WAV", picture, DECODE_THUMB_PIXELS), DEC_OK);
    std::vector<int> heights;
    for (const Block& b : picture.blocks) {
        heights.push_back(b.height);
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.width, 64);
        EXPECT_EQ(b.lineBytes, 192);
    }
    // A line is 3 * 64 = 192 bytes, 2,048 / 192 gives 10 lines, and 48 lines make four full strips
    // and one of 8.
    EXPECT_EQ(heights, (std::vector<int>{10, 10, 10, 10, 8}));
    EXPECT_TRUE(picture.everyPixelOnce());
}

TEST_F(MpDec, ACallFromInsideTheCallbackIsTurnedAway)
{
    RecordingHost host;
    std::vector<std::int16_t> inner;
    // This runs while the outer decode is still waiting for its callback to return, so the inner
    // call meets a decoder in use.
    host.inside = [&](std::size_t) {
        DECODESIZE size{};
        inner.push_back(decode_(0, "CLIP.AVI", DECODE_THUMB_INFO, &size));
    };
    Picture picture;
    ASSERT_EQ(host.decode(decode_, "CLIP.AVI", picture, DECODE_THUMB_PIXELS), DEC_OK);
    // One refusal for each of the five strips; the outer picture must still be complete
    // afterwards.
    EXPECT_EQ(inner, (std::vector<std::int16_t>(5, DEC_BUSY)));
    EXPECT_TRUE(picture.everyPixelOnce());
    DECODESIZE size{};
    // The busy state has to end with the outer call, otherwise each later call would be turned
    // away.
    EXPECT_EQ(decode_(0, "CLIP.AVI", DECODE_THUMB_INFO, &size), DEC_OK);
}

TEST_F(MpDec, CarriesFourCompleteSixteenColourBmpFiles)
{
    for (WORD type : {kVideoIconType, kSoundIconType, kMidiIconType, kOtherIconType}) {
        SCOPED_TRACE(type);
        // The four pictures share one resource id and differ by resource type, the same value
        // IconTypeFor returns.
        HRSRC found = FindResource(lib_, MAKEINTRESOURCE(kIconResourceId), MAKEINTRESOURCE(type));
        ASSERT_NE(found, 0);
        // 14 + 40 bytes of headers, 16 * 4 of palette and 48 rows of 32 bytes make 1,654; the
        // other 10 bytes match the gap that the reader's own tests put before the rows.
        EXPECT_EQ(SizeofResource(lib_, found), 1664u);
        HGLOBAL loaded = LoadResource(lib_, found);
        const BYTE* bmp = static_cast<const BYTE*>(LockResource(loaded));
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        // The two low bytes of the little-endian size field: 0x80 + 0x06 * 256 = 1,664.
        EXPECT_EQ(bmp[2] | (bmp[3] << 8), 1664);  // the file size
        EXPECT_EQ(bmp[14], 40);                     // information header
        // Width and height are 32-bit fields, but both values fit in the low byte that is compared
        // here.
        EXPECT_EQ(bmp[18], 64);
        EXPECT_EQ(bmp[22], 48);
        EXPECT_EQ(bmp[28], 4);
        // The block is unlocked before it is freed, and bmp must not be used after this.
        UnlockResource(loaded);
        FreeResource(loaded);
    }
}

TEST_F(MpDec, ExitProcedureReturnsOne)
{
    // The procedure is called while the module is still loaded; TearDown frees the module
    // afterwards.
    auto wep = ts::ProcAs<ts::WepProc>(GetProcAddress(lib_, "WEP"));
    ASSERT_NE(wep, nullptr);
    EXPECT_EQ(wep(0), 1);
}

} // namespace
