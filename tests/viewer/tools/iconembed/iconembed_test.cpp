// The embedder driven as a user drives it: a directory of JPEG files, the
// dialog's buttons, and the files read back byte by byte and through our
// JPEG decoder. Embedding writes the thumbnail segment right after SOI and
// leaves the rest of the file as it was; a second Embed and a Delete undo
// nothing they should not; Cancel stops between files; a full disk, a
// thumbnail over the limit, a name clash with the temporary file and files
// that cannot be walked all leave the files as they were.
#include <chrono>

#include "platform/kernel/task.h"
#include "platform/user/system.h"
#include "tests/viewer/tools/tool_fixtures.h"

namespace {

using namespace tools_test;
using ts::harness::Session;

constexpr int kEmbed = 1006, kDelete = 1007, kChange = 1005, kComment = 1008, kCurrent = 1003, kFile = 1004;

// A session over a private program directory, working in C:\PHOTOS.
struct Embedder {
    ProgramDir program;
    Session session;
    fs::path dir;
    explicit Embedder(int dbcs = 1, const std::vector<std::string>& leaveOut = {})
        : program(leaveOut), session(program.options(dbcs))
    {
        dir = fs::path(session.userRoot()) / "PHOTOS";
        fs::create_directories(dir);
    }
    bool jpeg(const char* name, int w, int h, unsigned seed = 1)
    {
        return WriteJpeg(dir / name, w, h, seed);
    }
    bool start()
    {
        DosSetDrive(3);
        DosChDir("C:\\PHOTOS");
        return session.Start("iconembed") >= 32 && ts::harness::FrontDialog() != 0;
    }
    void click(int id) { ts::harness::ClickItem(session, ts::harness::FrontDialog(), id); }
    std::string dos(const char* name) const { return std::string("C:\\PHOTOS\\") + name; }
};

std::size_t SegmentLength(const Bytes& b) { return b.size() > 5 ? (std::size_t{b[4]} << 8) | b[5] : 0; }

// The file holds `original` with one thumbnail segment after SOI.
void ExpectEmbedded(const Bytes& now, const Bytes& original)
{
    ASSERT_GT(now.size(), original.size() + 8);
    EXPECT_EQ(now[0], 0xFF);
    EXPECT_EQ(now[1], 0xD8);
    EXPECT_EQ(now[2], 0xFF);
    EXPECT_EQ(now[3], 0xE8);
    const std::size_t length = SegmentLength(now);
    EXPECT_EQ(now.size(), original.size() + 2 + length);
    // The thumbnail stream runs from its own SOI to its EOI.
    EXPECT_EQ(now[6], 0xFF);
    EXPECT_EQ(now[7], 0xD8);
    EXPECT_EQ(now[4 + length - 2], 0xFF);
    EXPECT_EQ(now[4 + length - 1], 0xD9);
    EXPECT_LE(length - 2, 20000u);
    EXPECT_TRUE(std::equal(original.begin() + 2, original.end(), now.begin() + 4 + static_cast<long>(length)));
}

TEST(IconEmbed, EmbedWritesAThumbnailTheDecoderShowsInThumbnailMode)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    ASSERT_TRUE(e.session.ok());
    ASSERT_TRUE(e.jpeg("wide.jpg", 640, 480, 1));
    ASSERT_TRUE(e.jpeg("TALL.JPG", 480, 640, 2));
    ASSERT_TRUE(e.jpeg("small.jpg", 100, 100, 3));
    const Bytes wide = ReadHost(e.dir / "wide.jpg"), tall = ReadHost(e.dir / "TALL.JPG");
    const Bytes small = ReadHost(e.dir / "small.jpg");
    ASSERT_GE(wide.size(), 15000u);
    ASSERT_GE(tall.size(), 15000u);
    // An old stamp, to see it carried over to the new copy.
    const auto stamp = fs::last_write_time(e.dir / "wide.jpg") - std::chrono::hours(24 * 400);
    fs::last_write_time(e.dir / "wide.jpg", stamp);
    fs::permissions(e.dir / "wide.jpg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(e.start());
    EXPECT_EQ(Item(kCurrent).text, "C:\\PHOTOS");
    e.click(kEmbed);
    EXPECT_TRUE(e.session.MessageBoxes().empty());

    ExpectEmbedded(ReadHost(e.dir / "wide.jpg"), wide);
    ExpectEmbedded(ReadHost(e.dir / "TALL.JPG"), tall);
    EXPECT_EQ(ReadHost(e.dir / "small.jpg"), small);  // smaller than 200 x 160 both ways
    struct {
        const char* name;
        int w, h, tw, th;
    } sizes[] = {{"wide.jpg", 640, 480, 200, 150}, {"TALL.JPG", 480, 640, 120, 160}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.name);
        Decoded thumb = DecodeJpeg(e.dos(c.name), DECODE_THUMB_INFO);
        EXPECT_EQ(thumb.result, 0);
        EXPECT_EQ(thumb.width, c.tw);
        EXPECT_EQ(thumb.height, c.th);
        Decoded main = DecodeJpeg(e.dos(c.name), DECODE_INFO, false);
        EXPECT_EQ(main.width, c.w);
        EXPECT_EQ(main.height, c.h);
    }
    // The thumbnail looks like the picture: the gradient runs the same way.
    Decoded thumb = DecodeJpeg(e.dos("wide.jpg"), DECODE_THUMB_INFO);
    ASSERT_EQ(thumb.pixels.size(), 200u * 150 * 3);
    const auto red = [&](int x, int y) { return thumb.pixels[(static_cast<std::size_t>(y) * 200 + x) * 3 + 2]; };
    EXPECT_NEAR(red(2, 75), 3, 12);
    EXPECT_NEAR(red(197, 75), 252, 12);

    // The comment shows the last segment's size (thumbnail + 4 bytes), the
    // date and time and the permissions stay, and no temporary file is left.
    // Files come in search order (by upper-cased name): wide.jpg last.
    const Bytes wideNow = ReadHost(e.dir / "wide.jpg");
    EXPECT_EQ(Item(kComment).text, std::to_string(SegmentLength(wideNow) + 2) +
                                       Sjis(" バイトのアイコンを埋め込んでいます"));
    EXPECT_EQ(Item(kFile).text, "wide.jpg");
    EXPECT_LE(std::chrono::abs(fs::last_write_time(e.dir / "wide.jpg") - stamp), std::chrono::seconds(2));
    EXPECT_EQ(fs::status(e.dir / "wide.jpg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(e.dir), fs::directory_iterator{}), 3);
    EXPECT_EQ(Item(2).text, Sjis("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(Item(kEmbed).enabled);
}

TEST(IconEmbed, EmbedTwiceChangesNothingAndDeleteGivesTheFileBack)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    ASSERT_TRUE(e.jpeg("a.jpg", 640, 480, 4));
    ASSERT_TRUE(e.jpeg("b.jpg", 800, 300, 5));
    const Bytes a = ReadHost(e.dir / "a.jpg"), b = ReadHost(e.dir / "b.jpg");
    ASSERT_TRUE(e.start());
    e.click(kEmbed);
    const Bytes once = ReadHost(e.dir / "a.jpg");
    ExpectEmbedded(once, a);
    const auto stampOnce = fs::last_write_time(e.dir / "a.jpg");
    e.click(kEmbed);
    EXPECT_EQ(ReadHost(e.dir / "a.jpg"), once);
    EXPECT_EQ(fs::last_write_time(e.dir / "a.jpg"), stampOnce);

    e.click(kDelete);
    EXPECT_EQ(Item(kComment).text, Sjis("アイコン削除中"));
    EXPECT_EQ(ReadHost(e.dir / "a.jpg"), a);
    EXPECT_EQ(ReadHost(e.dir / "b.jpg"), b);
    Decoded main = DecodeJpeg(e.dos("a.jpg"), DECODE_THUMB_INFO, false);
    EXPECT_EQ(main.result, 0);
    EXPECT_EQ(main.width, 640);
    EXPECT_EQ(main.height, 480);
    // A Delete with nothing to remove changes nothing either.
    e.click(kDelete);
    EXPECT_EQ(ReadHost(e.dir / "a.jpg"), a);
    EXPECT_TRUE(e.session.MessageBoxes().empty());
}

// Files the embedder must leave as they are, whatever the button.
TEST(IconEmbed, FilesItMustNotTouchStayByteForByte)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    ASSERT_TRUE(e.jpeg("plain.jpg", 640, 480, 6));
    const Bytes plain = ReadHost(e.dir / "plain.jpg");
    // Another writer's APP8 right after SOI: counts as a thumbnail for
    // Embed, and is not ours to remove.
    Bytes foreign(plain.begin(), plain.begin() + 2);
    const Bytes app8 = {0xFF, 0xE8, 0x00, 0x08, 'O', 'T', 'H', 'E', 'R', 0};
    foreign.insert(foreign.end(), app8.begin(), app8.end());
    foreign.insert(foreign.end(), plain.begin() + 2, plain.end());
    WriteHost(e.dir / "foreign.jpg", foreign);
    // A segment length that runs past the end of the file.
    Bytes broken = plain;
    broken[4] = 0xFF;
    broken[5] = 0xF0;
    broken.resize(20000);
    WriteHost(e.dir / "broken.jpg", broken);
    // Not a JPEG at all, and a file too small for a thumbnail.
    WriteHost(e.dir / "text.jpg", Bytes(16000, 'x'));
    Bytes tiny(plain.begin(), plain.begin() + 14000);
    WriteHost(e.dir / "tiny.jpg", tiny);
    // A JPEG under another extension.
    WriteHost(e.dir / "other.jpe", plain);
    // A read-only file.
    WriteHost(e.dir / "locked.jpg", plain);
    fs::permissions(e.dir / "locked.jpg", fs::perms::owner_read | fs::perms::group_read);
    // A user's file under the name the temporary file used to have.
    WriteHost(e.dir / "_C$$$__4.TMP", Bytes{'k', 'e', 'e', 'p'});

    ASSERT_TRUE(e.start());
    e.click(kEmbed);
    ExpectEmbedded(ReadHost(e.dir / "plain.jpg"), plain);
    e.click(kDelete);
    EXPECT_EQ(ReadHost(e.dir / "plain.jpg"), plain);
    EXPECT_EQ(ReadHost(e.dir / "foreign.jpg"), foreign);
    EXPECT_EQ(ReadHost(e.dir / "broken.jpg"), broken);
    EXPECT_EQ(ReadHost(e.dir / "text.jpg"), Bytes(16000, 'x'));
    EXPECT_EQ(ReadHost(e.dir / "tiny.jpg"), tiny);
    EXPECT_EQ(ReadHost(e.dir / "other.jpe"), plain);
    EXPECT_EQ(ReadHost(e.dir / "locked.jpg"), plain);
    EXPECT_EQ(ReadHost(e.dir / "_C$$$__4.TMP"), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(e.dir), fs::directory_iterator{}), 8);
    EXPECT_TRUE(e.session.MessageBoxes().empty());
}

TEST(IconEmbed, SettingsDecideTheSizeAndTheLimitKeepsLargeThumbnailsOut)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    struct {
        const char* size;
        const char* quant;
        bool embedded;
        int tw, th;
    } cases[] = {
        {"size=100,100", "quant=10", true, 100, 75},
        {"size=0,0", "quant=0", true, 200, 150},  // unusable values: the defaults
        // A large, finely quantised thumbnail is over 20,000 bytes.
        {"size=640,480", "quant=1", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Embedder e;
        ASSERT_TRUE(WriteJpeg(e.dir / "pic.jpg", 640, 480, 7, 95));
        const Bytes before = ReadHost(e.dir / "pic.jpg");
        std::string ini = ReadText(e.program.ini());
        std::size_t at = ini.find("size=200,160");
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, 12, c.size);
        at = ini.find("quant=10");
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, 8, c.quant);
        WriteHost(e.program.ini(), Bytes(ini.begin(), ini.end()));
        ASSERT_TRUE(e.start());
        e.click(kEmbed);
        if (!c.embedded) {
            EXPECT_EQ(ReadHost(e.dir / "pic.jpg"), before);
            EXPECT_EQ(std::distance(fs::directory_iterator(e.dir), fs::directory_iterator{}), 1);
            continue;
        }
        ExpectEmbedded(ReadHost(e.dir / "pic.jpg"), before);
        Decoded thumb = DecodeJpeg(e.dos("pic.jpg"), DECODE_THUMB_INFO, false);
        EXPECT_EQ(thumb.width, c.tw);
        EXPECT_EQ(thumb.height, c.th);
    }
}

// A full disk stops the run; the file being written and every other one
// stay as they were, and no temporary file is left behind.
TEST(IconEmbed, AFullDiskStopsTheRunAndLosesNothing)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    ASSERT_TRUE(e.jpeg("a.jpg", 640, 480, 8));
    ASSERT_TRUE(e.jpeg("b.jpg", 640, 480, 9));
    const Bytes a = ReadHost(e.dir / "a.jpg"), b = ReadHost(e.dir / "b.jpg");
    for (std::uint64_t room : {std::uint64_t{0}, std::uint64_t{3000}, std::uint64_t{a.size()}}) {
        SCOPED_TRACE(room);
        ts::kernel::SetDriveFreeBytes('C', room);
        ASSERT_TRUE(e.start());
        e.click(kEmbed);
        EXPECT_EQ(ReadHost(e.dir / "a.jpg"), a);
        EXPECT_EQ(ReadHost(e.dir / "b.jpg"), b);
        EXPECT_EQ(std::distance(fs::directory_iterator(e.dir), fs::directory_iterator{}), 2);
        EXPECT_TRUE(Item(kEmbed).enabled);
        e.click(2);
        EXPECT_EQ(e.session.LiveTasks(), 0);
    }
    ts::kernel::ClearDriveFreeBytes('C');
}

// Cancel is seen between files: a press queued with Embed stops the run
// before the first file; a press once the first file is done leaves the
// rest alone. Meanwhile the button reads "中止".
TEST(IconEmbed, CancelStopsBetweenFiles)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    const char* names[] = {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"};
    std::vector<Bytes> before;
    for (unsigned i = 0; i < 4; ++i) {
        ASSERT_TRUE(e.jpeg(names[i], 640, 480, 20 + i));
        before.push_back(ReadHost(e.dir / names[i]));
    }
    ASSERT_TRUE(e.start());
    HWND dialog = ts::harness::FrontDialog();
    auto press = [&](int id) {
        POINT p = Session::Centre(Item(id).rect);
        ts::user::InjectMouseMove(p.x, p.y);
        ts::user::InjectMouseButton(ts::harness::Button::Left, true);
        ts::user::InjectMouseButton(ts::harness::Button::Left, false);
    };

    press(kEmbed);
    press(2);
    e.session.Run();
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(ReadHost(e.dir / names[i]), before[i]) << names[i];
    EXPECT_EQ(ts::harness::FrontDialog(), dialog);  // Cancel during a run does not end the program

    // Step the run until the first file has its thumbnail, then press Cancel.
    press(kEmbed);
    bool firstDone = false, sawStop = false;
    for (int step = 0; step < 200000 && !firstDone; ++step) {
        ts::kernel::RunUntilIdle(1);
        sawStop = sawStop || Item(2).text == Sjis("中止");
        firstDone = ReadHost(e.dir / names[0]) != before[0];
    }
    ASSERT_TRUE(firstDone);
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(Item(kEmbed).enabled);
    press(2);
    e.session.Run();
    ExpectEmbedded(ReadHost(e.dir / names[0]), before[0]);
    for (unsigned i = 1; i < 4; ++i) EXPECT_EQ(ReadHost(e.dir / names[i]), before[i]) << names[i];
    EXPECT_EQ(Item(2).text, Sjis("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(Item(kEmbed).enabled);
    EXPECT_EQ(std::distance(fs::directory_iterator(e.dir), fs::directory_iterator{}), 4);
    e.click(2);  // now it ends the program
    EXPECT_EQ(e.session.LiveTasks(), 0);
}

// The run interrupted anywhere: at every point where the embedder gives up
// control, each file is either as it was or complete with its thumbnail
// (and after Delete, complete with it or as it was), and nothing but the
// pictures and at most one temporary file is in the directory.
TEST(IconEmbed, AtEveryPointOfARunEachFileIsWholeOldOrWholeNew)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    const char* names[] = {"p1.jpg", "p2.jpg", "p3.jpg"};
    std::vector<Bytes> before, after;
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.jpeg(names[i], 640, 480, 30 + i));
        before.push_back(ReadHost(e.dir / names[i]));
    }
    ASSERT_TRUE(e.start());
    auto press = [&](int id) {
        POINT p = Session::Centre(Item(id).rect);
        ts::user::InjectMouseMove(p.x, p.y);
        ts::user::InjectMouseButton(ts::harness::Button::Left, true);
        ts::user::InjectMouseButton(ts::harness::Button::Left, false);
    };
    auto stepThrough = [&](const std::vector<Bytes>& from, const std::vector<Bytes>* to) {
        int steps = 0;
        bool settled = false;
        while (!settled && steps < 100000) {
            settled = ts::kernel::RunUntilIdle(1);
            ++steps;
            for (unsigned i = 0; i < 3; ++i) {
                const Bytes now = ReadHost(e.dir / names[i]);
                if (now == from[i]) continue;
                if (to) {
                    ASSERT_EQ(now, (*to)[i]) << names[i] << " at step " << steps;
                } else {
                    ExpectEmbedded(now, from[i]);
                    if (testing::Test::HasFailure()) FAIL() << names[i] << " at step " << steps;
                }
            }
            ASSERT_LE(std::distance(fs::directory_iterator(e.dir), fs::directory_iterator{}), 4);
        }
        EXPECT_GT(steps, 10);
    };
    press(kEmbed);
    stepThrough(before, nullptr);
    for (unsigned i = 0; i < 3; ++i) {
        after.push_back(ReadHost(e.dir / names[i]));
        ExpectEmbedded(after.back(), before[i]);
    }
    press(kDelete);
    stepThrough(after, &before);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(ReadHost(e.dir / names[i]), before[i]);
}

TEST(IconEmbed, DialogInEachLanguage)
{
    struct {
        int dbcs;
        const char* caption;
        const char* embed;
    } cases[] = {
        {1, "JPEG アイコン（圧縮画像）埋め込み・削除", "埋め込み開始"},
        {0, "JPEG Icon (shrunken image) Embed/delete", "Embed"},
    };
    for (const auto& c : cases) {
        Embedder e(c.dbcs);
        ASSERT_TRUE(e.start());
        HWND dialog = ts::harness::FrontDialog();
        char caption[128] = {};
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_EQ(caption, Sjis(c.caption));
        EXPECT_EQ(Item(kEmbed).text, Sjis(c.embed));
        // Centred on the 1024 x 768 screen.
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, 384, 1);
    }
}

TEST(IconEmbed, MissingLibrariesEndTheProgramAfterTheirMessage)
{
    struct {
        const char* module;
        const char* message;
    } cases[] = {
        {"img.so", "IMG.DLL not found."},
        {"jpegdec.so", "JPEG Decoder not found."},
        {"jpegenc.so", "JPEG Encoder not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        Embedder e(1, {c.module});
        e.session.AnswerMessageBox(IDOK);
        e.session.Start("iconembed");
        ASSERT_EQ(e.session.MessageBoxes().size(), 1u);
        EXPECT_EQ(e.session.MessageBoxes()[0].text, c.message);
        EXPECT_EQ(e.session.MessageBoxes()[0].caption, "Error");
        EXPECT_EQ(e.session.LiveTasks(), 0);
    }
}

TEST(IconEmbed, ChangeDirectoryWithoutTheFileLibrarySaysSo)
{
    Embedder e(1, {"fileops.so"});
    ASSERT_TRUE(e.start());
    e.session.AnswerMessageBox(IDOK);
    e.click(kChange);
    ASSERT_EQ(e.session.MessageBoxes().size(), 1u);
    EXPECT_EQ(e.session.MessageBoxes()[0].text, "FILEOPS.DLL not found.");
    EXPECT_EQ(Item(kCurrent).text, "C:\\PHOTOS");
}

// Change Directory asks the file library for a directory (title, "jpg"
// checked, "*") and works there from then on; a directory that cannot be
// changed to is said so and the old one kept.
TEST(IconEmbed, ChangeDirectoryThroughTheFileLibrary)
{
    if (!HaveTool("cjpeg")) GTEST_SKIP() << "cjpeg is missing";
    Embedder e;
    if (!fs::exists(e.program.path() / "fileops.so")) GTEST_SKIP() << "fileops is not built";
    fs::create_directories(fs::path(e.session.userRoot()) / "OTHER");
    ASSERT_TRUE(WriteJpeg(fs::path(e.session.userRoot()) / "OTHER" / "x.jpg", 640, 480, 40));
    ASSERT_TRUE(e.jpeg("here.jpg", 640, 480, 41));
    const Bytes here = ReadHost(e.dir / "here.jpg");
    const Bytes x = ReadHost(fs::path(e.session.userRoot()) / "OTHER" / "x.jpg");
    ASSERT_TRUE(e.start());
    HWND main = ts::harness::FrontDialog();

    e.click(kChange);
    HWND chooser = ts::harness::FrontDialog();
    ASSERT_NE(chooser, main);
    char title[64] = {};
    GetWindowText(chooser, title, sizeof title);
    EXPECT_EQ(title, Sjis("ディレクトリ変更"));
    ts::user::ControlInfo types;
    ASSERT_TRUE(ts::harness::ReadDialogItem(chooser, 1005, types));
    EXPECT_EQ(types.items, (std::vector<std::string>{"jpg", "*"}));
    ASSERT_TRUE(ts::harness::FillEdit(e.session, chooser, 1002, "C:\\OTHER"));
    ts::harness::ClickItem(e.session, chooser, IDOK);
    ASSERT_EQ(ts::harness::FrontDialog(), main);
    EXPECT_EQ(Item(kCurrent).text, "C:\\OTHER");
    e.click(kEmbed);
    ExpectEmbedded(ReadHost(fs::path(e.session.userRoot()) / "OTHER" / "x.jpg"), x);
    EXPECT_EQ(ReadHost(e.dir / "here.jpg"), here);

    e.session.AnswerMessageBox(IDOK);
    e.click(kChange);
    chooser = ts::harness::FrontDialog();
    ASSERT_TRUE(ts::harness::FillEdit(e.session, chooser, 1002, "C:\\MISSING"));
    ts::harness::ClickItem(e.session, chooser, IDOK);
    ASSERT_EQ(e.session.MessageBoxes().size(), 1u);
    EXPECT_EQ(e.session.MessageBoxes()[0].text, Sjis("ディレクトリの変更ができません"));
    EXPECT_EQ(e.session.MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(Item(kCurrent).text, "C:\\OTHER");
}

} // namespace
