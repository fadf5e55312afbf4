// The TIFF decoder on files written by ImageMagick and libtiff's tiffcp:
// the kinds it reads decode as tiff2rgba shows them, the rest are refused,
// and files cut short end with a result code.
#include <gtest/gtest.h>

#include "tests/viewer/decoders/common/decode_host.h"
#include "viewer/decoders/tiffdec/tiff_decode.h"

namespace {

using namespace decode_test;

// All three are needed: two to make the files and tiff2rgba to judge them. The tests skip when one
// is missing, so a machine without them reports no failure.
bool HaveTools() { return HaveTool("convert") && HaveTool("tiffcp") && HaveTool("tiff2rgba"); }

// tiff2rgba's reading of a file, as B,G,R.
bool ReadWithTiff2rgba(const std::filesystem::path& tif, const TempDir& scratch, Picture& picture)
{
    // libtiff does the interpreting, and ImageMagick only reads back the plain RGBA file it wrote.
    // If the first step fails the second is not tried, so a stale rgba.tif from an earlier case is
    // not taken for the new result.
    auto rgba = scratch.path() / "rgba.tif";
    return RunQuiet("tiff2rgba -c none '" + tif.string() + "' '" + rgba.string() + "'") &&
        ReadWithImageMagick(rgba, scratch, picture);
}

// Commands may also name t.tif, an intermediate file that Expand moves into the scratch directory.
// The code is what a full decode must return; for DEC_OK the pixels are compared as well.
struct ToolCase {
    const char* name;
    const char* command;  // IN is the source picture, OUT the file to write
    std::int16_t code;
};

// The source picture: ImageMagick's built-in 70 x 46 photograph.
const ToolCase kCases[] = {
    {"24-bit, little-endian", "convert IN -compress none -define tiff:endian=lsb OUT", DEC_OK},
    {"24-bit, big-endian", "convert IN -compress none -define tiff:endian=msb OUT", DEC_OK},
    {"8-bit palette", "convert IN -colors 200 -compress none OUT", DEC_OK},
    {"8-bit palette, big-endian", "convert IN -colors 200 -compress none -define tiff:endian=msb OUT", DEC_OK},
    {"bilevel", "convert IN -monochrome -type bilevel -depth 1 -compress none OUT", DEC_OK},
    {"24-bit, tiffcp strips of 3, big-endian", "convert IN -compress none t.tif && tiffcp -c none -B -r 3 -p contig t.tif OUT", DEC_OK},
    {"8-bit palette, tiffcp strips of 5, little-endian", "convert IN -colors 200 -compress none t.tif && tiffcp -c none -L -r 5 t.tif OUT", DEC_OK},
    {"bilevel, tiffcp strips of 1, big-endian", "convert IN -monochrome -type bilevel -depth 1 -compress none t.tif && tiffcp -c none -B -r 1 t.tif OUT", DEC_OK},
    {"LZW", "convert IN -compress lzw OUT", DEC_BAD_TAG},
    {"Deflate by tiffcp", "convert IN -compress none t.tif && tiffcp -c zip t.tif OUT", DEC_BAD_TAG},
    {"PackBits", "convert IN -compress rle OUT", DEC_BAD_TAG},
    {"planes apart", "convert IN -compress none t.tif && tiffcp -c none -p separate t.tif OUT", DEC_BAD_TAG},
    {"with alpha", "convert IN -alpha set -compress none OUT", DEC_BAD_TAG},
    {"16 bits a sample", "convert IN -depth 16 -compress none OUT", DEC_BAD_TAG},
    {"8-bit grey", "convert IN -colorspace gray -compress none OUT", DEC_UNSUPPORTED},
    {"4-bit palette", "convert IN -colors 16 -compress none OUT", DEC_UNSUPPORTED},
};

std::string Expand(std::string command, const std::string& in, const std::string& out, const std::string& dir)
{
    auto replace = [&](const std::string& what, const std::string& with) {
        // The search goes on behind the inserted text. The replacement for t.tif itself ends in
        // t.tif, so searching from the same place would never finish.
        for (std::size_t at = 0; (at = command.find(what, at)) != std::string::npos; at += with.size())
            command.replace(at, what.size(), with);
    };
    replace("OUT", "'" + out + "'");
    replace("IN", in);
    // The output path is already in the command by now. Its file name, case.tif, does not contain
    // t.tif and so stays whole; a name such as test.tif would be replaced here too.
    replace("t.tif", "'" + dir + "/t.tif'");
    return command;
}

TEST(TiffDecTools, FilesOfTheToolsDecodeAsTiff2rgbaShowsThemOrAreRefused)
{
    if (!HaveTools()) GTEST_SKIP() << "ImageMagick or libtiff's tools are missing";
    TempDir scratch;
    for (const ToolCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto tif = scratch.path() / "case.tif";
        // A tool that fails ends the test here, so that its missing or old output is not blamed on
        // the decoder.
        ASSERT_TRUE(RunQuiet(Expand(c.command, "rose:", tif.string(), scratch.path().string())));
        RecordingHost host;
        Picture ours;
        ASSERT_EQ(host.decode(IMAGEDECODE, DosPathOf(tif), ours), c.code);
        // A refused file has no picture to compare; the code checked above is its whole result.
        if (c.code != DEC_OK) continue;
        EXPECT_TRUE(ours.everyPixelOnce());
        Picture reference;
        ASSERT_TRUE(ReadWithTiff2rgba(tif, scratch, reference));
        std::string where;
        EXPECT_EQ(MaxDifference(ours, reference, &where), 0) << where;
    }
}

// Photometric interpretation is not read: a white-is-zero bilevel file
// shows as the negative of what tiff2rgba shows.
TEST(TiffDecTools, WhiteIsZeroBilevelShowsInverted)
{
    if (!HaveTools()) GTEST_SKIP() << "ImageMagick or libtiff's tools are missing";
    TempDir scratch;
    auto tif = scratch.path() / "white0.tif";
    ASSERT_TRUE(RunQuiet(
        "convert rose: -monochrome -type bilevel -depth 1 -compress none -define quantum:polarity=min-is-white '" +
        tif.string() + "'"));
    RecordingHost host;
    Picture ours, reference;
    ASSERT_EQ(host.decode(IMAGEDECODE, DosPathOf(tif), ours), DEC_OK);
    ASSERT_TRUE(ReadWithTiff2rgba(tif, scratch, reference));
    // In a two-colour picture 255 - b swaps black and white, so the reference becomes the negative
    // that the decoder is expected to show, and the match must be exact.
    for (BYTE& b : reference.bgr) b = static_cast<BYTE>(255 - b);
    EXPECT_EQ(MaxDifference(ours, reference), 0);
}

// Runs the refused kinds too, since a cut may fall anywhere in their headers or directories.
TEST(TiffDecTools, FilesCutShortEndCleanly)
{
    if (!HaveTools()) GTEST_SKIP() << "ImageMagick or libtiff's tools are missing";
    TempDir scratch;
    for (const ToolCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto tif = scratch.path() / "case.tif";
        ASSERT_TRUE(RunQuiet(Expand(c.command, "rose:", tif.string(), scratch.path().string())));
        Bytes whole = ReadHostFile(tif);
        // Tries every length from 0 to 63, where the header lies, and then about 41 more spread
        // over the rest. A file of 10,000 bytes gives steps of 10,000 / 41 + 1 = 244.
        for (std::size_t n = 0; n < whole.size(); n += (n < 64 ? 1 : whole.size() / 41 + 1)) {
            SCOPED_TRACE(n);
            std::string path = scratch.write("CUT.TIF", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
            RecordingHost host;
            Picture picture;
            // Any result code will do, as a cut may leave the directory unreadable or only lose
            // pixels. If the decoder reports success, though, it must have delivered the whole
            // area, with black for the rows that are gone.
            if (host.decode(IMAGEDECODE, path, picture) == DEC_OK) {
                EXPECT_TRUE(picture.everyPixelOnce());
            }
        }
    }
}

} // namespace
