// The default tesview.ini: every extension the suite reads has its decoder,
// and the build puts the file in the program directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "tests/viewer/decoders/common/decode_host.h"

namespace {

// Looks up extensions in the source tree's ini through the profile call and compares the library
// names as text, loading no decoder. A second test holds the built copy against that same source
// file, so the mapping checked here is also the one beside the program.
TEST(TesviewIni, MapsEachExtensionToItsDecoder)
{
    // The profile call is given a DOS path, so the host path is converted first; ReadHostFile
    // below takes host paths as they are.
    const std::string ini = decode_test::DosPathOf(std::filesystem::path(TS_SOURCE_DIR) / "resources/tesview/tesview.ini");
    // The lower-case jpg and png rows repeat upper-case ones: either spelling must give the same
    // library.
    const struct {
        const char* extension;
        const char* library;
    } kMap[] = {
        {"BMP", "dibdec.dll"},
        {"DIB", "dibdec.dll"},
        {"JPG", "jpegdec.dll"},
        {"JPEG", "jpegdec.dll"},
        {"JPE", "jpegdec.dll"},
        {"TIF", "tiffdec.dll"},
        {"TIFF", "tiffdec.dll"},
        {"PCD", "pcddec.dll"},
        {"AVI", "mpdec.dll"},
        {"WAV", "mpdec.dll"},
        {"MID", "mpdec.dll"},
        {"jpg", "jpegdec.dll"},
        {"PNG", "pngdec.dll"},
        {"WEBP", "webpdec.dll"},
        {"GIF", "gifdec.dll"},
        {"png", "pngdec.dll"},
    };
    for (const auto& m : kMap) {
        // A fresh zeroed buffer for each row keeps an earlier row's answer from passing for this
        // one.
        char value[256] = {};
        GetPrivateProfileString("dec", m.extension, "", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, m.library) << m.extension;
    }
    char value[256] = {};
    // The lookup falls back to the default, and the result counts the characters copied without
    // the terminating null: 4 for "none".
    EXPECT_EQ(GetPrivateProfileString("dec", "", "none", value, sizeof value, ini.c_str()), 4);
    EXPECT_STREQ(value, "none");
}

TEST(TesviewIni, TheBuildCopiesItIntoTheProgramDirectory)
{
    EXPECT_EQ(decode_test::ReadHostFile(std::filesystem::path(TS_PROGRAM_DIR) / "tesview.ini"),
              decode_test::ReadHostFile(std::filesystem::path(TS_SOURCE_DIR) / "resources/tesview/tesview.ini"));
}

} // namespace
