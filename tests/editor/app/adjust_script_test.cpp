// The tone dialogs driven by session scripts through the editor's launcher:
// each script opens its dialog from the Image menu with the keyboard, sets
// values as a user would, and presses OK; the picture on the screen is then
// what the image core makes of the same record. The Channel menu's commands
// likewise, their results saved by File Save As and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/app/tone_rules.h"
#include "editor/core/TDib.h"
#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/kernel/file.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/editor_run.h"
#include "tests/platform/backend/png_read.h"

namespace {

namespace fs = std::filesystem;
using namespace tsedit;

class AdjustScript : public editortest::EditorScriptTest {
protected:
    AdjustScript() : EditorScriptTest("tsedit-adjust") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorScriptTest::SetUp());
        editortest::WriteBmp((dir / "root" / "PIC.BMP").string(), 24, 64, 48,
            [](int x, int y) { return DWORD(RGB(x * 3, y * 5, 128)); });
        ASSERT_TRUE(ts::kernel::MapDrive('Q', (dir / "root").string()));
        ASSERT_TRUE(picture.ReadFile(const_cast<char*>("Q:\\PIC.BMP")));
    }
    void TearDown() override
    {
        picture.Clear();
        ts::kernel::UnmapDrive('Q');
    }

    // Runs the editor headless on the picture; its exit status.
    int Run(const std::string& script, const std::string& shot, std::string& errors)
    {
        std::string options = script.empty() ? "" : "--script '" + script + "' ";
        return EditorScriptTest::Run(
            options + "--screenshot '" + shot + "' '" + (dir / "root" / "PIC.BMP").string() + "'", errors);
    }

    // Where the picture's pixel (0, 0) shows before any change.
    bool Origin(int& ox, int& oy)
    {
        std::string shot = (dir / "first.png").string(), errors;
        EXPECT_EQ(Run("", shot, errors), 0) << errors;
        backendtest::Rgb s;
        if (!backendtest::ReadPng(shot, 1024, 768, s)) return false;
        for (int y = 0; y + 1 < s.height; ++y)
            for (int x = 0; x + 1 < s.width; ++x) {
                auto is = [&](int px, int py, int r, int g) {
                    const unsigned char* p = s.at(px, py);
                    return p[0] == r && p[1] == g && p[2] == 128;
                };
                if (is(x, y, 0, 0) && is(x + 1, y, 3, 0) && is(x, y + 1, 0, 5)) {
                    ox = x, oy = y;
                    return true;
                }
            }
        return false;
    }

    TDib picture;
};

struct Case {
    const char* name;
    const char* script;
    std::function<TDib*(TDib&)> expected;
};

MAPDATA* Same(MAPDATA m)
{
    static MAPDATA five[5];
    for (MAPDATA& r : five) r = m;
    return five;
}

TEST_F(AdjustScript, EachDialogFromTheMenu)
{
    int ox = 0, oy = 0;
    ASSERT_TRUE(Origin(ox, oy));
    const Case cases[] = {
        {"levels",
            "key Alt+I\nkey A\nkey L\n"
            "key Alt+S\nkey Home\nkey Shift+End\ntype 20\n"
            "key Alt+H\nkey Home\nkey Shift+End\ntype 200\n"
            "key Alt+G\nkey Home\nkey Shift+End\ntype 1.5\n"
            "key Enter\n",
            [](TDib& p) { return p.AdjustHist(Same(StoreLevels(20, 200, 1.5)), 0); }},
        {"brightness and contrast",
            "key Alt+I\nkey A\nkey B\n"
            "key Alt+B\nkey PageDown\nkey PageDown\nkey PageDown\n"
            "key Alt+C\nkey PageDown\nkey PageDown\n"
            "key Enter\n",
            [](TDib& p) {
                HISTDATA hist[5];
                std::vector<DWORD> counts(5 * 256);
                for (int k = 0; k < 5; ++k) hist[k].counts = counts.data() + 256 * k;
                p.GetMean(hist);
                return p.AdjustHist(Same(ContrastLevels(hist[0].mean, 20)), 30);
            }},
        {"colour balance",
            "key Alt+I\nkey A\nkey C\n"
            "key Tab\nkey PageDown\nkey PageDown\n"
            "key Tab\nkey Tab\nkey PageUp\n"
            "key Enter\n",
            [](TDib& p) {
                int v[3][3] = {{20, -10, 0}, {}, {}};
                static MAPDATA m[5];
                BalanceLevels(v, false, m);
                return p.AdjustHist(m, 0);
            }},
        {"hue and saturation",
            "key Alt+I\nkey A\nkey H\n"
            "key Down\n"
            "key Tab\n"
            "key PageDown\nkey PageDown\nkey PageDown\nkey PageDown\n"
            "key PageDown\nkey PageDown\nkey PageDown\n"
            "key Enter\n",
            [](TDib& p) {
                static HUESAT ranges[7] = {};
                ranges[1].hue = 60; // the colour range's limit
                return p.AdjustHue(ranges);
            }},
        {"density gradation",
            "key Alt+I\nkey A\nkey D\n"
            "key Home\nkey Shift+End\ntype 2.0\n"
            "key Tab\nkey Tab\nkey Tab\nkey Home\nkey Shift+End\ntype 100\n"
            "key Enter\n",
            [](TDib& p) {
                GradationRow rows[3] = {{2.0, 0, 0}, {1.0, 0, 0}, {1.0, 0, 0}};
                return p.AdjustHist2(Same(StoreGradation(100, 255, rows)));
            }},
        {"tone map",
            "key Alt+I\nkey M\nkey C\n"
            "key Alt+I\n"
            "# Enter would press Invert again: Tab on to OK (Read, Save, the two\n"
            "# readings, the channels)\n"
            "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
            "key Enter\n",
            [](TDib& p) {
                static char tables[1280];
                for (int i = 0; i < 1280; ++i) tables[i] = char(255 - i % 256);
                return p.DibMap(tables);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = (dir / "script.txt").string(), shot = (dir / "end.png").string(), errors;
        std::ofstream(script) << c.script;
        ASSERT_EQ(Run(script, shot, errors), 0) << errors;
        backendtest::Rgb s;
        ASSERT_TRUE(backendtest::ReadPng(shot, 1024, 768, s));
        TDib* want = c.expected(picture);
        ASSERT_TRUE(want);
        int differing = 0;
        for (std::int16_t y = 0; y < 48; y += 3)
            for (std::int16_t x = 0; x < 64; x += 3) {
                DWORD v = want->GetPixel(POINT{x, y});
                const unsigned char* p = s.at(ox + x, oy + y);
                differing += RGB(p[0], p[1], p[2]) != v;
            }
        EXPECT_EQ(differing, 0);
        // The picture did change.
        const unsigned char* p = s.at(ox + 30, oy + 30);
        EXPECT_NE(RGB(p[0], p[1], p[2]), picture.GetPixel(POINT{30, 30}));
        want->Clear();
        delete want;
    }
}

// The last of the three channels of the picture seen in `mode`.
TDib* LastChannel(TDib& p, int mode)
{
    TDib* view = p.DibDup();
    view->Mode = mode;
    TDib* planes[4] = {};
    EXPECT_TRUE(view->Separate(3, planes));
    view->Clear();
    delete view;
    for (TDib* plane : {planes[0], planes[1]})
        if (plane) plane->Clear(), delete plane;
    return planes[2];
}

// The Channel menu from its keys: a split and a merge of the three channels
// back in their order give the picture again; an Add of the picture to
// itself is what the image core adds, and so on for each calculation; a
// duplicate, a mode change and a constant fill are the core's own. Each
// result is saved as a user would.
TEST_F(AdjustScript, EachChannelCommandFromTheMenu)
{
    const std::string save = "key Alt+F\nkey A\ntype C:\\OUT.BMP\nkey Enter\n";
    // A new document is untitled: Save asks for its name (the picture
    // itself, unchanged, it would not save).
    const std::string saveNew = "key Alt+F\nkey S\ntype C:\\OUT.BMP\nkey Enter\n";
    // The picture with itself through one of the core's calculations.
    using Calculation = std::function<void(TDib & result, TDib * *ops)>;
    const auto withItself = [](Calculation calculate) {
        return [calculate](TDib& p) {
            TDib* result = new TDib(24, DWORD(p.Header.biWidth), DWORD(p.Header.biHeight));
            TDib* ops[3] = {&p, &p, nullptr};
            calculate(*result, ops);
            return result;
        };
    };
    struct Step {
        const char* name;
        std::string script;
        std::function<TDib*(TDib&)> expected;
        WORD bits = 24; // of the document saved
    };
    const Step steps[] = {
        {"split and merge",
            "key Alt+C\nkey S\n"
            "key Alt+C\nkey M\n"
            "# the mode first, then R (the red document, sorted first), G and B\n"
            "key Tab\nkey Tab\nkey Down\nkey Tab\nkey Down\nkey Down\n"
            "key Enter\n" +
                save,
            [](TDib& p) { return p.DibDup(); }},
        {"add", "key Alt+C\nkey C\nkey A\nkey Enter\n" + save,
            [](TDib& p) {
                TDib* sum = new TDib(24, DWORD(p.Header.biWidth), DWORD(p.Header.biHeight));
                TDib* ops[3] = {&p, &p, nullptr};
                sum->DibAdd(ops, 1.0, 0);
                return sum;
            }},
        // The other calculations of the picture with itself, at their
        // dialogs' first settings.
        {"subtract", "key Alt+C\nkey C\nkey S\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibSub(ops, 1.0, 0); })},
        {"difference", "key Alt+C\nkey C\nkey C\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibDiff(ops); })},
        {"lighter", "key Alt+C\nkey C\nkey L\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibLighter(ops); })},
        {"darker", "key Alt+C\nkey C\nkey D\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibDarker(ops); })},
        {"positive composite", "key Alt+C\nkey C\nkey P\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibMul(ops); })},
        {"negative composite", "key Alt+C\nkey C\nkey N\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibScreen(ops); })},
        {"blend", "key Alt+C\nkey C\nkey B\nkey Enter\n" + saveNew,
            withItself([](TDib& r, TDib** ops) { r.DibBlend(ops, 50); })},
        // The mask composite of the picture (A) and its greyscale copy (B,
        // the second document of its list), the copy also the mask.
        {"mask composite",
            "key Alt+C\nkey O\nkey G\nkey Alt+C\nkey C\nkey M\nkey Tab\nkey Tab\nkey Down\nkey Enter\n" + saveNew,
            [](TDib& p) {
                TDib* grey = p.Dib24to8();
                TDib* result = new TDib(24, DWORD(p.Header.biWidth), DWORD(p.Header.biHeight));
                TDib* ops[3] = {&p, grey, grey};
                result->DibComposite(ops);
                grey->Clear();
                delete grey;
                return result;
            }},
        // The commands that open a new document with what they make.
        {"duplicate", "key Alt+C\nkey D\n" + saveNew, [](TDib& p) { return p.DibDup(); }},
        {"greyscale mode", "key Alt+C\nkey O\nkey G\n" + save, [](TDib& p) { return p.Dib24to8(); }, 8},
        {"RGB mode of the greyscale copy", "key Alt+C\nkey O\nkey G\nkey Alt+C\nkey O\nkey R\n" + saveNew,
            [](TDib& p) {
                TDib* grey = p.Dib24to8();
                TDib* rgb = grey->Dib8to24();
                grey->Clear();
                delete grey;
                return rgb;
            }},
        // The HSL and HSB views split into their channels: the last one
        // opened (lightness, brightness) is the one saved.
        {"HSL mode split", "key Alt+C\nkey O\nkey L\nkey Alt+C\nkey S\n" + save,
            [](TDib& p) { return LastChannel(p, MODE_HSL); }, 8},
        {"HSB mode split", "key Alt+C\nkey O\nkey B\nkey Alt+C\nkey S\n" + save,
            [](TDib& p) { return LastChannel(p, MODE_HSB); }, 8},
        {"CMYK mode", "key Alt+C\nkey O\nkey Y\n" + save, [](TDib& p) { return p.Dib24to32(); }, 32},
        // File > Settings (the second item up) > Black Ink set to none
        // first: the inks then make the greys without black.
        {"CMYK mode without black generation",
            "key Alt+F\nkey Up\nkey Up\nkey Right\nkey K\nkey Alt+B\nkey Home\nkey Shift+End\ntype 0\nkey Enter\n"
            "key Alt+C\nkey O\nkey Y\n" +
                save,
            [](TDib& p) {
                ts::kvtcmyk::SetBlackGeneration(0);
                TDib* inks = p.Dib24to32();
                ts::kvtcmyk::SetBlackGeneration(100);
                return inks;
            },
            32},
        {"constant fill", "key Alt+C\nkey F\ntype 100\nkey Enter\n" + save, [](TDib& p) { return p.DibConst(100); }, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fs::remove(dir / "root" / "OUT.BMP");
        // The ink settings as installed.
        fs::remove(dir / "root" / "WINDOWS" / ts::kvtcmyk::kSettingsFile);
        std::string script = (dir / "script.txt").string(), shot = (dir / "end.png").string(), errors;
        std::ofstream(script) << step.script;
        ASSERT_EQ(Run(script, shot, errors), 0) << errors;
        TDib saved;
        ASSERT_TRUE(saved.ReadFile(const_cast<char*>("Q:\\OUT.BMP")));
        TDib* want = step.expected(picture);
        ASSERT_TRUE(want);
        EXPECT_EQ(saved.Header.biWidth, 64);
        EXPECT_EQ(saved.Header.biBitCount, step.bits);
        int differing = 0;
        for (std::int16_t y = 0; y < 48; ++y)
            for (std::int16_t x = 0; x < 64; ++x)
                differing += saved.GetPixel(POINT{x, y}) != want->GetPixel(POINT{x, y});
        EXPECT_EQ(differing, 0);
        saved.Clear();
        want->Clear();
        delete want;
    }
}

} // namespace
