// tesconv run as a user runs it: host paths in, a picture file or a size
// out, the result code and its message on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/viewer/decoders/common/decode_host.h"
#include "tests/viewer/decoders/dibdec/dib_fixture.h"
#include "tests/viewer/decoders/tiffdec/tiff_fixture.h"

namespace {

using namespace decode_test;

// status stays -1 when the pipe can't be opened or the shell did not exit normally, so it matches
// none of the codes the tests expect (0, 1 or 2).
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the tool through the shell, so `arguments` is split and expanded as on a command line:
// paths must come through Quoted. A run that hangs is ended by `timeout` after 60 seconds with
// status 124, which fails the status check instead of blocking the whole test program.
Outcome Tesconv(const std::string& arguments)
{
    Outcome o;
    std::string command = "timeout 60 " + std::string(TS_HOST_TOOL_DIR) + "/tesconv " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    // A line longer than 255 characters arrives in several pieces; appending them gives it back
    // whole.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) o.output += buffer;
    // Only after reading to the end of output: pclose waits for the command, and one still writing
    // to a pipe nobody reads could not finish cleanly.
    int raw = ::pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

// Single quotes keep spaces and other shell characters in a name literal, as "long lines.ppm"
// below needs. The path itself must hold no single quote, which would end the quoting early.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A 3 x 2 24-bit DIB whose pixels are known.
Bytes SmallDib()
{
    DibFixture f = Dib24(3, 2);
    f.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};  // bottom row first
    return f.bytes();
}
// SmallDib's picture as a decoder gives it, top row first: the fixture's second row (10 to 18)
// leads and its first (1 to 9) follows. The bytes within a pixel keep their B, G, R order.
const Bytes kSmallDibPicture = {10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// gtest builds a new fixture for each test, so every test has a TempDir of its own and names such
// as small.bmp can be used again without clashing.
class TesconvTest : public ::testing::Test {
protected:
    // Returns the host path, which is what the tool's command line takes, and drops the result of
    // TempDir::write.
    std::filesystem::path file(const std::string& name, const Bytes& bytes)
    {
        dir.write(name, bytes);
        return dir.path() / name;
    }
    TempDir dir;
};

TEST_F(TesconvTest, InfoPrintsTheDecodersSize)
{
    Outcome bmp = Tesconv("--info " + Quoted(file("small.bmp", SmallDib())));
    EXPECT_EQ(bmp.status, 0) << bmp.output;
    EXPECT_EQ(bmp.output, "3x2\n");
    // 18000 zero bytes are 300 x 20 pixels of 3 bytes. The upper-case extension must be matched
    // too.
    Outcome tif = Tesconv("--info " + Quoted(file("wide.TIFF", SimpleTiff(24, 300, 20, Bytes(18000)).bytes())));
    EXPECT_EQ(tif.status, 0) << tif.output;
    EXPECT_EQ(tif.output, "300x20\n");
}

TEST_F(TesconvTest, WritesPpmAndBmpWithTheDecodedPixels)
{
    auto input = file("Small.Dib", SmallDib());  // extensions match in any case
    auto ppm = dir.path() / "out.ppm";
    Outcome o = Tesconv(Quoted(input) + " " + Quoted(ppm));
    ASSERT_EQ(o.status, 0) << o.output;
    Picture picture;
    ASSERT_TRUE(ReadPpmAsBgr(ppm, picture));
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.bgr, kSmallDibPicture);

    // The BMP written reads back, through tesconv and through ImageMagick.
    auto bmp = dir.path() / "out.BMP";
    // The output's extension is matched in any case as well.
    ASSERT_EQ(Tesconv(Quoted(input) + " " + Quoted(bmp)).status, 0);
    auto again = dir.path() / "again.ppm";
    ASSERT_EQ(Tesconv(Quoted(bmp) + " " + Quoted(again)).status, 0);
    // Whole files are compared, so the picture that went by way of the BMP must give the same
    // header and the same pixels as the direct conversion.
    EXPECT_EQ(ReadHostFile(again), ReadHostFile(ppm));
    if (HaveTool("convert")) {
        Picture reference;
        ASSERT_TRUE(ReadWithImageMagick(bmp, dir, reference));
        EXPECT_EQ(reference.bgr, kSmallDibPicture);
    }
}

// A literal converted to std::string ends at its first zero byte, so samples that contain zeros
// are given as a byte list through Concat instead.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// tesconv reads PPM and PGM files, raw and plain, of any sample range.
TEST_F(TesconvTest, ReadsPortablePixmapsAndGreymaps)
{
    struct Case {
        const char* name;
        Bytes file;
        int width, height;
        Bytes bgr;
    };
    // `bgr` is the expected picture in B, G, R order while the files hold R, G, B: the samples 1 2
    // 3 of raw.ppm come back as 3 2 1. A grey sample is repeated in all three channels, and with a
    // maximum of 1 the sample 1 scales to 255.
    const Case cases[] = {
        {"raw.ppm", Concat(Text("P6\n2 1\n255\n"), {1, 2, 3, 4, 5, 6}), 2, 1, {3, 2, 1, 6, 5, 4}},
        {"comment.PGM", Concat(Text("P5\n# made by hand\n2 1\n255\n"), {10, 20}), 2, 1, {10, 10, 10, 20, 20, 20}},
        // 15 is full scale: 15 x 255 / 15.
        {"plain.ppm", Text("P3 2 1 15\n15 0 0  0 15 0\n"), 2, 1, {0, 0, 255, 0, 255, 0}},
        {"plain.pgm", Text("P2\n1 2\n255\n7\n8\n"), 1, 2, {7, 7, 7, 8, 8, 8}},
        // Two bytes a sample, high byte first: 0x8000 x 255 / 65535 rounds to 128.
        {"deep.ppm", Concat(Text("P6 1 1 65535\n"), {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}), 1, 1, {0, 128, 255}},
        {"bilevel.pnm", Concat(Text("P5 2 1 1\n"), {0, 1}), 2, 1, {0, 0, 0, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = dir.path() / "out.ppm";
        Outcome o = Tesconv(Quoted(file(c.name, c.file)) + " " + Quoted(out));
        ASSERT_EQ(o.status, 0) << o.output;
        Picture picture;
        ASSERT_TRUE(ReadPpmAsBgr(out, picture));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.bgr, c.bgr);
    }
}

TEST_F(TesconvTest, ABrokenPortablePixmapIsRefusedWithItsReason)
{
    // The text names only the code, so cases of one kind share it: short.ppm has 7 of its 12
    // sample bytes, and header.ppm ends before its height. The last extension of bitmap.pbm.ppm
    // picks the reader, and the P4 in the file is what gets refused. A row of 10923 pixels takes
    // 32769 bytes.
    struct Case {
        const char* name;
        Bytes file;
        const char* text;
    } cases[] = {
        {"short.ppm", Concat(Text("P6 2 2 255\n"), {1, 2, 3, 4, 5, 6, 7}), "error 102"},
        {"words.ppm", Text("P3 1 1 255 1 two 3"), "error 102"},
        {"header.ppm", Text("P6 2"), "error 102"},
        {"bitmap.pbm.ppm", Text("P4 8 1\n\xFF"), "error 103"},
        {"zero.pgm", Text("P5 0 1 255\n"), "error 104"},
        {"wide.pgm", Text("P5 70000 1 255\n"), "error 104"},
        {"long lines.ppm", Text("P6 10923 1 255\n"), "error 110"},
        {"range.pgm", Text("P5 1 1 70000\n\x01"), "error 104"},
    };
    auto output = dir.path() / "keep.bmp";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that an output damaged by one case can't make the next
        // one fail too.
        dir.write("keep.bmp", {'o', 'l', 'd'});
        Outcome o = Tesconv(Quoted(file(c.name, c.file)) + " " + Quoted(output));
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.output.find(c.text), std::string::npos) << o.output;
        EXPECT_EQ(ReadHostFile(output), (Bytes{'o', 'l', 'd'}));
    }
}

// A picture of several bands each way, through every row format and back.
TEST_F(TesconvTest, LargePicturesGoThroughTheRowFormatsUnchanged)
{
    const int w = 701, h = 603; // over 1 MiB of rows; an odd width pads the BMP rows
    // The header must be spelled exactly as tesconv writes it, since the file that comes back is
    // compared byte for byte, header included.
    Bytes ppm = Text("P6\n701 603\n255\n");
    // i * 13 alone repeats every 256 bytes, which would make rows 256 apart identical. The i / 997
    // term shifts the pattern between them, so a band written at the wrong place shows.
    for (int i = 0; i < 3 * w * h; ++i) ppm.push_back(static_cast<BYTE>(i * 13 + i / 997));
    auto input = file("big.ppm", ppm);
    auto bmp = dir.path() / "big.bmp", back = dir.path() / "back.ppm";
    ASSERT_EQ(Tesconv(Quoted(input) + " " + Quoted(bmp)).status, 0);
    ASSERT_EQ(Tesconv(Quoted(bmp) + " " + Quoted(back)).status, 0);
    EXPECT_EQ(ReadHostFile(back), ppm);
    if (HaveTool("convert")) {
        // An independent reader is needed here: a mistake made alike in writing and in reading the
        // BMP would cancel out in the round trip above.
        Picture reference, ours;
        ASSERT_TRUE(ReadWithImageMagick(bmp, dir, reference));
        ASSERT_TRUE(ReadPpmAsBgr(input, ours));
        EXPECT_EQ(reference.bgr, ours.bgr);
    }
}

TEST_F(TesconvTest, AnOddWidthBmpKeepsItsRowPadding)
{
    // A row is 5 x 3 = 15 bytes and one byte of padding, so the file is 54 + 3 x 16 = 102 bytes.
    DibFixture f = Dib24(5, 3);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t i = 0; i < 15; ++i) f.rows[r][i] = static_cast<BYTE>(r * 15 + i);
    auto bmp = dir.path() / "odd.bmp";
    ASSERT_EQ(Tesconv(Quoted(file("in.bmp", f.bytes())) + " " + Quoted(bmp)).status, 0);
    Bytes written = ReadHostFile(bmp);
    Bytes original = f.bytes();
    // Must come before the comparison, which takes its length from `original` alone and would read
    // past the end of a shorter `written`.
    ASSERT_EQ(written.size(), original.size());
    // Skips the 14-byte file header and the 40-byte info header, whose fields may differ; the rows
    // are compared with their padding bytes.
    EXPECT_TRUE(std::equal(original.begin() + 54, original.end(), written.begin() + 54));
}

TEST_F(TesconvTest, ErrorsPrintTheCodeAndMessageAndKeepAnOlderOutput)
{
    // Starts as a plain 24-bit DIB; the two fields set below declare it 8-bit and run-length
    // coded, which is compression 1 in a BMP header.
    DibFixture rle = Dib24(2, 2);
    rle.bits = 8;
    rle.compression = 1;
    struct Case {
        const char* name;
        std::filesystem::path input;
        std::string text;
    };
    // The lambdas run while the array is being built, so the FIFO and the dotted folder exist
    // before the first conversion.
    const Case cases[] = {
        {"run-length DIB", file("rle.bmp", rle.bytes()), "error 104: Unsupported file format"},
        {"not a TIFF", file("text.tif", {'h', 'e', 'l', 'l', 'o'}), "error 103: Invalid marker."},
        {"missing file", dir.path() / "none.bmp", "error 111: Error Opening file."},
        // Nobody writes the FIFO: a reader that opened it would wait for ever.
        {"FIFO",
            [&] {
                const std::filesystem::path fifo = dir.path() / "fifo.bmp";
                EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                return fifo;
            }(),
            "error 111: Error Opening file."},
        {"unknown extension", file("picture.xyz", SmallDib()), "Unknown format"},
        {"no extension, dotted folder",
            [&] {
                // The only dot is in the folder's name: a search for the extension over the whole
                // path, not just the file name, would take this for a BMP.
                std::filesystem::create_directories(dir.path() / "a.bmp");
                dir.write("a.bmp/picture", SmallDib());
                return dir.path() / "a.bmp" / "picture";
            }(),
            "Unknown format"},
    };
    auto output = dir.path() / "keep.ppm";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("keep.ppm", {'o', 'l', 'd'});
        Outcome o = Tesconv(Quoted(c.input) + " " + Quoted(output));
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.output.find(c.text), std::string::npos) << o.output;
        EXPECT_EQ(ReadHostFile(output), (Bytes{'o', 'l', 'd'}));
    }
    // Looks for files named after the output with something added, such as a partial result.
    // keep.ppm itself has no dot after it and does not match.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("keep.ppm."), std::string::npos) << "left behind: " << entry.path();
}

// An output that cannot be replaced is refused with what is wrong, and left
// as it was (a read-only file stays read-only).
TEST_F(TesconvTest, AnOutputThatCannotBeReplacedIsRefusedAndLeft)
{
    auto input = Quoted(file("small.bmp", SmallDib()));
    auto locked = file("locked.ppm", {'o', 'l', 'd'});
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    std::filesystem::create_directories(dir.path() / "folder.ppm");
    struct Case {
        std::filesystem::path output;
        const char* text;
    } cases[] = {
        {locked, "locked.ppm: is read-only or not a file: access denied (DOS error 5)"},
        {dir.path() / "folder.ppm", "folder.ppm: is a folder (DOS error 5)"},
        {dir.path() / "none" / "out.ppm", "out.ppm: its folder does not exist (DOS error 3)"},
    };
    for (const Case& c : cases) {
        Outcome o = Tesconv(input + " " + Quoted(c.output));
        EXPECT_EQ(o.status, 1) << c.output;
        EXPECT_NE(o.output.find(c.text), std::string::npos) << o.output;
        // A refusal must give its real cause and not be reported as a full disk.
        EXPECT_EQ(o.output.find("No disk space"), std::string::npos) << o.output;
    }
    EXPECT_EQ(ReadHostFile(locked), (Bytes{'o', 'l', 'd'}));
    // Replacing the file and restoring its text would pass the check above; the write permission
    // must still be off as well.
    EXPECT_EQ(std::filesystem::status(locked).permissions() & std::filesystem::perms::owner_write,
        std::filesystem::perms::none);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder.ppm"));
    std::size_t entries = 0;
    // The iterator does not go into subfolders, and the path of an entry is not empty, so this
    // adds one per entry. A leftover temporary file would make it four.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries += !entry.path().empty();
    EXPECT_EQ(entries, 3u) << "small.bmp, locked.ppm and folder.ppm only";
}

TEST_F(TesconvTest, AWrongCommandLineShowsUsage)
{
    auto input = Quoted(file("small.bmp", SmallDib()));
    // Status 2 is for a command line that can't be run at all, as against 1 for a conversion that
    // failed: no arguments, an input without an output, a format that can be read but not written,
    // and an unknown option.
    for (const std::string& args : {std::string(), input, input + " " + Quoted(dir.path() / "out.gif"), "--size " + input})
    {
        Outcome o = Tesconv(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_FALSE(o.output.empty());
    }
}

// Today's formats through their plug-ins: PNG and WebP written by tesconv
// read back through our decoders (and an independent reader) as the picture
// they came from, lossy WebP close to it at the quality its name asks for,
// GIF read.
TEST_F(TesconvTest, PngWebpAndGifRoundTripThroughThePlugIns)
{
    // The source picture is made by ImageMagick, so unlike in the tests above nothing can be
    // checked without it.
    ASSERT_TRUE(HaveTool("convert"));
    const auto source = dir.path() / "source.ppm";
    ASSERT_TRUE(RunQuiet("convert -size 97x61 gradient:red-blue -swirl 90 -depth 8 '" + source.string() + "'"));
    Picture original;
    ASSERT_TRUE(ReadPpmAsBgr(source, original));
    struct Case {
        const char* name;
        int tolerance; // largest channel difference from the source
    };
    // The part of the name before the extension selects how the file is written. The lossless
    // forms must come back exactly; the others may differ by the given amount in any channel.
    const Case cases[] = {{"out.png", 0}, {"out.lossless.webp", 0}, {"out.q95.webp", 24}, {"out.8bit.png", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = dir.path() / c.name, back = dir.path() / "back.ppm";
        Outcome o = Tesconv(Quoted(source) + " " + Quoted(written));
        ASSERT_EQ(o.status, 0) << o.output;
        ASSERT_EQ(Tesconv(Quoted(written) + " " + Quoted(back)).status, 0);
        Picture ours, reference;
        ASSERT_TRUE(ReadPpmAsBgr(back, ours));
        EXPECT_LE(MaxDifference(ours, original), c.tolerance);
        if (std::string(c.name).ends_with(".png")) {
            ASSERT_TRUE(ReadWithImageMagick(written, dir, reference));
            // Zero even for out.8bit.png: its loss happens when it is written, so two readers of
            // the same file must still agree exactly.
            EXPECT_EQ(MaxDifference(ours, reference), 0);
        }
    }
    // Higher quality, larger file; a quality beyond 100 is refused.
    ASSERT_EQ(Tesconv(Quoted(source) + " " + Quoted(dir.path() / "low.q5.webp")).status, 0);
    // out.q95.webp is still there from the loop above.
    EXPECT_LT(std::filesystem::file_size(dir.path() / "low.q5.webp"),
        std::filesystem::file_size(dir.path() / "out.q95.webp"));
    EXPECT_EQ(Tesconv(Quoted(source) + " " + Quoted(dir.path() / "bad.q101.webp")).status, 1);
    // Grey PNG: one level per pixel.
    ASSERT_EQ(Tesconv(Quoted(source) + " " + Quoted(dir.path() / "out.grey.png")).status, 0);
    // The status of the pipeline is that of grep, so this holds only if the channels reported
    // include "gray".
    EXPECT_TRUE(
        RunQuiet("identify -format %[channels] '" + (dir.path() / "out.grey.png").string() + "' | grep -q gray"));
    // A GIF an independent writer made reads as ImageMagick reads it.
    const auto gif = dir.path() / "in.gif";
    ASSERT_TRUE(RunQuiet("convert '" + source.string() + "' -colors 64 '" + gif.string() + "'"));
    ASSERT_EQ(Tesconv(Quoted(gif) + " " + Quoted(dir.path() / "gif.ppm")).status, 0);
    Picture fromGif, gifReference;
    ASSERT_TRUE(ReadPpmAsBgr(dir.path() / "gif.ppm", fromGif));
    ASSERT_TRUE(ReadWithImageMagick(gif, dir, gifReference));
    // Compared with ImageMagick's reading of the GIF and not with `original`, because the
    // reduction to 64 colours has already changed the pixels.
    EXPECT_EQ(MaxDifference(fromGif, gifReference), 0);
}

} // namespace
