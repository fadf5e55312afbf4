// Printing on the virtual printer: a two-page document written as two PNG
// pages and one PDF, checked against ImageMagick (the PNG files) and
// pdftoppm (the PDF) pixel for pixel; the page size and caps of the DC; the
// abort procedure; the print folder from the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

#include "platform/gdi/surface_dc.h"
#include "platform/harness/harness.h"
#include "platform/user/printing.h"
#include "tests/support/host_tools.h"
#include "tests/support/pnm_file.h"
#include "tests/support/temp_dir.h"

namespace {

using Pixels = std::vector<std::uint8_t>;  // R, G, B rows, top first

using tstest::HaveTool;

// A file that can't be opened gives an empty result, not an error, so callers check the size or
// the header.
Pixels ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Pixels(std::istreambuf_iterator<char>(in), {});
}

// The pixels of a binary PPM (P6, maxval 255).
bool ReadPpm(const std::string& path, int& w, int& h, Pixels& rgb)
{
    tstest::PnmPicture ppm;
    if (!tstest::ReadPnm(path, ppm)) return false;
    w = ppm.width;
    h = ppm.height;
    rgb = std::move(ppm.rgb);
    return true;
}

// How far two pictures are apart: the count of differing bytes and the
// largest difference.
std::string Difference(const Pixels& a, const Pixels& b)
{
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    int count = 0, most = 0, first = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int d = std::abs(a[i] - b[i]);
        // The position counts bytes: 601 means pixel 200, green, which is the start of the second
        // row on a page 200 wide.
        if (d && first < 0) first = static_cast<int>(i);
        count += d != 0;
        most = std::max(most, d);
    }
    return std::to_string(count) + " bytes differ, by up to " + std::to_string(most) + ", first at " + std::to_string(first);
}

// Reads the drawing surface behind the DC in the same layout as ReadPpm, so the two results can be
// compared directly.
Pixels PageOf(HDC hdc)
{
    const ts::gdi::Surface* s = ts::gdi::SurfaceOfDC(hdc);
    Pixels out;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            COLORREF c = ts::gdi::ReadPixel(*s, x, y);
            out.push_back(GetRValue(c));
            out.push_back(GetGValue(c));
            out.push_back(GetBValue(c));
        }
    return out;
}

// Something on every row: bands, single pixels and a gradient, so that
// the run-length coding meets short and long runs alike.
void DrawPage(HDC hdc, int page)
{
    // FillRect leaves out the right and bottom edges, so the band covers x 10 to 189 and y 10 to
    // 39. Its colour depends on the page, so swapped pages would not compare equal.
    RECT band{10, 10, 190, 40};
    HBRUSH b = CreateSolidBrush(page == 1 ? RGB(200, 30, 40) : RGB(20, 60, 220));
    FillRect(hdc, &band, b);
    DeleteObject(b);
    // The step changes with the row: y = 51 sets every pixel, y = 52 every second one and y = 50
    // every third, with the gaps keeping the paper's colour.
    for (int y = 50; y < 110; ++y)
        for (int x = 0; x < 200; x += 1 + (y % 3))
            SetPixel(hdc, x, y, RGB((x * 5 + page * 40) & 255, (y * 7) & 255, (x + y) & 255));
}

// One user root for the whole run: the drive map keeps C: where the first
// session of the process put it.
ts::harness::Options SharedRoot()
{
    static const tstest::TempDir root("tsprint");
    ts::harness::Options o;
    o.userRoot = root.path();
    return o;
}

// Gives every test a small page of 200 x 120 at 72 dpi, which keeps pixel comparisons quick. The
// settings are made before a test creates its DC and are put back to their defaults afterwards,
// since they do not belong to the session.
class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ts::gdi::SetPrinterSettings({200, 120, 72, true});
    }
    void TearDown() override { ts::gdi::SetPrinterSettings({}); }
    // Turns a path relative to drive C: into the real one below the user root, so OUT/PAGES is
    // where C:\OUT\PAGES ends up.
    std::string Host(const std::string& rel) const { return (std::filesystem::path(session.userRoot()) / rel).string(); }

    ts::harness::Session session{SharedRoot()};
};

TEST_F(Printing, TwoPagesBecomeTwoPngFilesAndOnePdfWithTheSamePixels)
{
    HDC hdc = CreateDC("PSCRIPT", "Printer", "LPT1:", nullptr);
    ASSERT_NE(hdc, 0);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 200);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 120);
    EXPECT_TRUE(GetDeviceCaps(hdc, RASTERCAPS) & RC_BITBLT);
    DOCINFO info{sizeof(DOCINFO), "Print test", nullptr};
    ASSERT_GT(StartDoc(hdc, &info), 0);
    std::vector<Pixels> expected;
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(StartPage(hdc), 0);
        DrawPage(hdc, page);
        expected.push_back(PageOf(hdc));
        ASSERT_GT(EndPage(hdc), 0);
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);

    const auto& docs = ts::user::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    const ts::user::PrintedDocument& doc = docs.back();
    EXPECT_EQ(doc.name, "Print test");
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0], Host("PRINT/PRINTTES_001_01.png"));
    EXPECT_EQ(doc.pdf, Host("PRINT/PRINTTES_001.pdf"));
    for (const std::string& p : doc.pages) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    // The user's pictures on paper are the user's only: the print folder
    // and every file in it.
    namespace stdfs = std::filesystem;
    const stdfs::perms others = stdfs::perms::group_all | stdfs::perms::others_all;
    for (const std::string& p : {Host("PRINT"), doc.pages[0], doc.pages[1], doc.pdf})
        EXPECT_EQ(stdfs::status(p).permissions() & others, stdfs::perms::none) << p;
    Pixels pdf = ReadBytes(doc.pdf);
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 8), "%PDF-1.4");

    std::string out = Host("out");
    if (HaveTool("convert")) {
        for (int i = 0; i < 2; ++i) {
            std::string ppm = out + std::to_string(i) + ".ppm";
            ASSERT_EQ(std::system(("convert '" + doc.pages[static_cast<std::size_t>(i)] + "' '" + ppm + "'").c_str()), 0);
            int w = 0, h = 0;
            Pixels got;
            ASSERT_TRUE(ReadPpm(ppm, w, h, got));
            EXPECT_EQ(w, 200);
            EXPECT_EQ(h, 120);
            EXPECT_TRUE(got == expected[static_cast<std::size_t>(i)]) << "PNG page " << i + 1 << ": "
                                                                      << Difference(got, expected[static_cast<std::size_t>(i)]);
        }
    }
    if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    // pdftoppm smooths a picture it draws at less than four times its size,
    // so the pages are rendered at 4 x 72 dpi: every page pixel must come
    // back as a 4 x 4 block of its own colour.
    ASSERT_EQ(std::system(("pdftoppm -r 288 '" + doc.pdf + "' '" + out + "'").c_str()), 0);
    for (int i = 0; i < 2; ++i) {
        int w = 0, h = 0;
        Pixels big;
        ASSERT_TRUE(ReadPpm(out + "-" + std::to_string(i + 1) + ".ppm", w, h, big)) << i;
        ASSERT_EQ(w, 800);
        ASSERT_EQ(h, 480);
        Pixels got;
        bool blocksWhole = true;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::uint8_t* p = &big[(static_cast<std::size_t>(y) * 4 * 800 + x * 4) * 3];
                got.insert(got.end(), p, p + 3);
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        blocksWhole = blocksWhole && std::equal(p, p + 3, p + (dy * 800 + dx) * 3);
            }
        EXPECT_TRUE(blocksWhole) << "PDF page " << i + 1;
        EXPECT_TRUE(got == expected[static_cast<std::size_t>(i)]) << "PDF page " << i + 1 << ": "
                                                                  << Difference(got, expected[static_cast<std::size_t>(i)]);
    }
}

// A global, because the abort procedure is a plain function and has no argument through which a
// test could hand it a counter.
int g_calls = 0;
// Lets the first call pass and asks to stop from the second call on.
BOOL StopOnSecondPage(HDC, int) { return ++g_calls < 2; }

// Goes through the older Escape calls, while the other tests use StartDoc and EndPage. Only EndDoc
// is shared, and here it must report an error.
TEST_F(Printing, AbortProcedureEndsTheDocumentAndWritesNoPdf)
{
    HDC hdc = CreateDC("PSCRIPT", "Printer", "LPT1:", nullptr);
    ASSERT_NE(hdc, 0);
    // The counter outlives a test, so a repeated run would otherwise stop on its first page.
    g_calls = 0;
    ASSERT_GT(Escape(hdc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&StopOnSecondPage), nullptr), 0);
    // 5 is the length of the name that follows.
    ASSERT_GT(Escape(hdc, STARTDOC, 5, "Abort", nullptr), 0);
    EXPECT_GT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    // Relies on the procedure being asked once per page: the first page brings the counter to 1,
    // which is below 2, and this one brings it to 2.
    EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(EndDoc(hdc), SP_ERROR);  // the document is gone already
    DeleteDC(hdc);
    const auto& docs = ts::user::PrintedDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0].aborted);
    // The page finished before the stop stays on record; the one that was stopped is not added.
    EXPECT_EQ(docs[0].pages.size(), 1u);
    EXPECT_TRUE(docs[0].pdf.empty());
}

TEST_F(Printing, PrintFolderComesFromTheSettings)
{
    // Written before the DC is created, so the setting is in place for the whole job. The test
    // doesn't create the folder, so printing has to.
    std::ofstream(Host("WINDOWS/TESSERA.INI")) << "[printer]\r\nfolder=C:\\OUT\\PAGES\r\n";
    HDC hdc = CreateDC("PSCRIPT", "Printer", "LPT1:", nullptr);
    DOCINFO info{sizeof(DOCINFO), "", nullptr};
    ASSERT_GT(StartDoc(hdc, &info), 0);
    // There is no StartPage before this, yet a first page is still expected on disk.
    EndPage(hdc);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    EXPECT_EQ(ts::user::PrintedDocuments().back().pdf, Host("OUT/PAGES/DOC_001.pdf"));
    EXPECT_TRUE(std::filesystem::exists(Host("OUT/PAGES/DOC_001_01.png")));
    // The user root is shared by all tests here, so a file left behind would redirect the output
    // of later ones.
    std::filesystem::remove(Host("WINDOWS/TESSERA.INI"));
}

TEST_F(Printing, NamedDeviceGetsThePdfThroughLp)
{
    // A stand-in `lp` first on the PATH writes down its arguments.
    std::filesystem::path bin = std::filesystem::path(session.userRoot()) / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::path args = bin / "args.txt";
    // The script writes one argument per line, so a device name that was split at its blank would
    // show up as two lines.
    std::ofstream(bin / "lp") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << args.string() << "'\n";
    // Includes the right to execute, without which the script could not be started as a program.
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    // Copied into a string first, because setenv may invalidate the pointer that getenv returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    std::ofstream(Host("WINDOWS/TESSERA.INI")) << "[printer]\r\ndevice=Office Laser\r\n";
    HDC hdc = CreateDC("PSCRIPT", "Printer", "LPT1:", nullptr);
    DOCINFO info{sizeof(DOCINFO), "Sent", nullptr};
    ASSERT_GT(StartDoc(hdc, &info), 0);
    EndPage(hdc);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove(Host("WINDOWS/TESSERA.INI"));
    const ts::user::PrintedDocument& doc = ts::user::PrintedDocuments().back();
    EXPECT_TRUE(doc.sentToPrinter);
    // Read straight after the job, so this expects lp to have finished by the time EndDoc returns.
    std::ifstream in(args);
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    std::getline(in, c);
    EXPECT_EQ(a, "-d");
    EXPECT_EQ(b, "Office Laser");  // one argument, blanks and all: no shell between
    EXPECT_EQ(c, doc.pdf);
}

} // namespace
