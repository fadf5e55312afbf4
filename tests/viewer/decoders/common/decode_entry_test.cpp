// The entry frame shared by the file-based decoders.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/common/decode_entry.h"

namespace {

using decode_test::TempDir;

// Drives RunDecodeEntry with a reader that records what it receives and returns 42, which tells a
// reader's result from the entry's own codes. The reader is a plain function without a context
// argument, so its recordings live in globals. SetUp clears the call count, the seen values and
// the re-entry flag but not the marker, so each call has to leave the marker free for the next
// one.
DecoderFileMarker gMarker;
int gReaderCalls = 0;
HFILE gSeenFile = HFILE_ERROR;
std::int16_t gSeenMode = -99;
std::int16_t gNestedResult = -1;
std::string gNestedPath;
bool gReenter = false;

std::int16_t RecordingReader(HFILE file, std::int16_t mode, void FAR*)
{
    ++gReaderCalls;
    gSeenFile = file;
    gSeenMode = mode;
    // The flag stays set during the nested call, so if that call were let through to the reader,
    // the recursion would not end.
    if (gReenter) {
        static DECODESIZE size;
        gNestedResult = RunDecodeEntry(gMarker, gNestedPath.c_str(), DECODE_INFO, &size, RecordingReader);
    }
    return 42;
}

class DecodeEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gReaderCalls = 0;
        gSeenFile = HFILE_ERROR;
        gSeenMode = -99;
        gReenter = false;
        path = dir.write("ANY.BIN", {1, 2, 3});
        gNestedPath = path;
    }
    std::int16_t call(std::int16_t mode, const char* p = nullptr)
    {
        // A null p selects the fixture's file, so the test of a null path calls RunDecodeEntry
        // directly.
        return RunDecodeEntry(gMarker, p ? p : path.c_str(), mode, &size, RecordingReader);
    }
    TempDir dir;
    std::string path;
    DECODESIZE size{};
};

TEST_F(DecodeEntryTest, ModesAboveThreeAreRefusedBeforeTheFileIsOpened)
{
    // The missing path proves the order of the checks: if the file were opened first, the result
    // would be DEC_OPEN_FAILED.
    for (std::int16_t mode : {4, 5, 255, 32767}) {
        EXPECT_EQ(call(mode, "Z:\\NO\\SUCH\\FILE.BMP"), DEC_BAD_MODE) << mode;
        EXPECT_EQ(call(mode), DEC_BAD_MODE) << mode;
    }
    EXPECT_EQ(gReaderCalls, 0);
}

TEST_F(DecodeEntryTest, ModesUpToThreeReachTheReaderNegativeOnesToo)
{
    for (std::int16_t mode : {0, 1, 2, 3, -1, -32768}) {
        EXPECT_EQ(call(mode), 42) << mode;
        EXPECT_EQ(gSeenMode, mode);
    }
    EXPECT_EQ(gReaderCalls, 6);
}

TEST_F(DecodeEntryTest, NullArgumentIsRefused)
{
    EXPECT_EQ(RunDecodeEntry(gMarker, path.c_str(), DECODE_INFO, nullptr, RecordingReader), DEC_BAD_MODE);
    EXPECT_EQ(RunDecodeEntry(gMarker, path.c_str(), DECODE_PIXELS, nullptr, RecordingReader), DEC_BAD_MODE);
    EXPECT_EQ(gReaderCalls, 0);
}

TEST_F(DecodeEntryTest, AFileThatCannotBeOpenedGives111AndTheNextCallWorks)
{
    EXPECT_EQ(call(DECODE_INFO, "Z:\\NO\\SUCH\\FILE.BMP"), DEC_OPEN_FAILED);
    EXPECT_EQ(RunDecodeEntry(gMarker, nullptr, DECODE_INFO, &size, RecordingReader), DEC_OPEN_FAILED);
    EXPECT_EQ(gReaderCalls, 0);
    EXPECT_EQ(call(DECODE_INFO), 42);
}

TEST_F(DecodeEntryTest, TheFileIsClosedAndTheMarkerResetAfterTheReader)
{
    EXPECT_EQ(call(DECODE_PIXELS), 42);
    EXPECT_EQ(gMarker.file, HFILE_ERROR);
    BYTE b;
    // The handle value saved by the reader is tried again after the call; _lread returns 0xFFFF on
    // error, which is expected once the handle is closed.
    EXPECT_EQ(_lread(gSeenFile, &b, 1), 0xFFFF) << "the reader's handle is still open";
}

TEST_F(DecodeEntryTest, ACallFromInsideARunningCallGets116)
{
    gReenter = true;
    EXPECT_EQ(call(DECODE_PIXELS), 42);
    EXPECT_EQ(gNestedResult, DEC_BUSY);
    // A count of one shows that the nested call was turned away before its reader ran.
    EXPECT_EQ(gReaderCalls, 1);
    gReenter = false;
    EXPECT_EQ(call(DECODE_INFO), 42);
}

} // namespace
