// Speed of the editor's tone commands on a 4000 x 3000 picture: the time
// from OK in the dialog to the window drawn again (the pending edit
// committed, the operation, the undo step and the repaint), against the
// image core's operation alone with the same record. Each time is the best
// of `runs`.
//
//   adjust_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/app/command_ids.h"
#include "editor/app/tone_rules.h"
#include "editor/core/TDib.h"
#include "platform/harness/dialog_harness.h"
#include "platform/harness/harness.h"

namespace {

using tsbench::Millis;

using Clock = std::chrono::steady_clock;
using namespace tsedit;
// Generates a BMP, opens it in an editor session and also reads it into a separate TDib, then runs
// one table of commands over both. For each command the dialog is filled and confirmed under the
// clock, and the edit is undone before the next run. The core operation then works on the separate
// TDib, so the editor's document plays no part in that time. The picture file has to exist before
// the session starts the editor, whose command line names it.
constexpr int kWidth = 4000, kHeight = 3000;

// A 24-bit picture with some variety in every channel.
void WritePicture(const std::string& path)
{
    // Rows are padded to a multiple of 4 bytes; 4000 pixels take 12000 bytes, which is already
    // one.
    int stride = (kWidth * 3 + 3) & ~3;
    // 14 bytes of file header and 40 of info header come before the pixels. The vector starts
    // zeroed, so header fields not set below, compression among them, stay 0.
    std::vector<unsigned char> f(54 + std::size_t(stride) * kHeight);
    auto put32 = [&](std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) f[at + i] = (unsigned char)(v >> (8 * i));
    };
    f[0] = 'B', f[1] = 'M';
    put32(2, unsigned(f.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    // A positive height means the rows are stored bottom-up.
    put32(22, kHeight);
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < kHeight; ++y) {
        unsigned char* row = &f[54 + std::size_t(stride) * y];
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = (unsigned char)(x * 7 + y);
            row[3 * x + 1] = (unsigned char)(x ^ y);
            row[3 * x + 2] = (unsigned char)((x + 2 * y) / 5);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
}

struct Command {
    const char* name;
    UINT id;
    std::function<void(ts::harness::Session&, HWND)> fill; // sets the dialog's values
    std::function<TDib*(TDib&)> operation; // the same work done by the core
};

// The array is static, so the pointer needs no freeing but holds its values only until the next
// call.
MAPDATA* Five(MAPDATA m)
{
    static MAPDATA five[5];
    for (MAPDATA& r : five) r = m;
    return five;
}

double Best(int runs, const std::function<void()>& f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        f();
        best = std::min(best, Millis(t));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0 from atoi and is raised to one run, so a best time is
    // always measured.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ts::harness::Options o;
    o.dbcs = 0;
    ts::harness::Session session(o);
    if (!session.ok()) return 1;
    WritePicture(session.userRoot() + "/BIG.BMP");
    if (session.Start("tsedit C:\\BIG.BMP") < 32) return 1;
    ts::user::WindowInfo frameInfo;
    if (!session.FindWindow("KVTAPP", frameInfo)) return 1;
    HWND frame = frameInfo.hwnd;
    TDib picture;
    if (!picture.ReadFile(const_cast<char*>("C:\\BIG.BMP"))) return 1;

    auto fill = [](int id, const char* text) {
        // Only the text's pointer is captured, so it must outlive the table; the string literals
        // passed here do.
        return [id, text](ts::harness::Session& s, HWND d) { ts::harness::FillEdit(s, d, id, text); };
    };
    static char inverted[1280];
    // Five runs of 256 entries, each falling from 255 to 0: entry 255 is 0 and entry 256 is 255
    // again.
    for (int i = 0; i < 1280; ++i) inverted[i] = char(255 - i % 256);
    static HUESAT hue[7] = {{30, 10, 0}};

    // Each entry gives its values twice, once as dialog text and once as arguments to the core;
    // change both together or the ratio compares different work.
    const Command commands[] = {
        {"levels", CMD_LEVEL,
            [&](ts::harness::Session& s, HWND d) {
                fill(301, "20")(s, d);
                fill(302, "230")(s, d);
            },
            [](TDib& p) { return p.AdjustHist(Five(StoreLevels(20, 230, 1.0)), 0); }},
        {"brightness/contrast", CMD_BRIGHTNESS, fill(104, "20"),
            [](TDib& p) {
                // The mean is part of the command's work.
                HISTDATA h[5];
                std::vector<DWORD> c(5 * 256);
                // Each histogram borrows 256 counters of c, so c must live until GetMean returns.
                for (int k = 0; k < 5; ++k) h[k].counts = c.data() + 256 * k;
                p.GetMean(h);
                return p.AdjustHist(Five(ContrastLevels(h[0].mean, 20)), 0);
            }},
        {"colour balance", CMD_COLOR_BALANCE, fill(111, "20"),
            [](TDib& p) {
                int v[3][3] = {{20, 0, 0}, {}, {}};
                static MAPDATA m[5];
                BalanceLevels(v, false, m);
                return p.AdjustHist(m, 0);
            }},
        {"hue/saturation", CMD_HUE_SATURATION,
            [&](ts::harness::Session& s, HWND d) {
                fill(111, "30")(s, d);
                fill(112, "10")(s, d);
            },
            [](TDib& p) { return p.AdjustHue(hue); }},
        {"density gradation", CMD_DENSITY, fill(111, "2.0"),
            [](TDib& p) {
                GradationRow rows[3] = {{2.0, 0, 0}, {1.0, 0, 0}, {1.0, 0, 0}};
                return p.AdjustHist2(Five(StoreGradation(0, 255, rows)));
            }},
        {"tone map", CMD_CUSTOM_MAP, [](ts::harness::Session& s, HWND d) { ts::harness::ClickItem(s, d, 103); },
            [](TDib& p) { return p.DibMap(inverted); }},
    };
    std::printf("%-20s %12s %12s %7s\n", "command", "OK to drawn", "operation", "ratio");
    int worse = 0;
    for (const Command& c : commands) {
        double whole = 1e9;
        for (int i = 0; i < runs; ++i) {
            PostMessage(frame, WM_COMMAND, c.id, 0);
            session.Run();
            HWND d = ts::harness::FrontDialog();
            if (!d) return 1;
            // Opening and filling the dialog happen before the clock starts.
            c.fill(session, d);
            auto t = Clock::now();
            ts::harness::ClickItem(session, d, IDOK);
            session.Run();
            whole = std::min(whole, Millis(t));
            // Undo comes after the time is taken, and gives the next run the same picture to start
            // from.
            PostMessage(frame, WM_COMMAND, CMD_UNDO, 0);
            session.Run();
        }
        double alone = Best(runs, [&] {
            TDib* r = c.operation(picture);
            if (r) {
                // The result is freed inside the timed call, so its release counts towards the
                // operation.
                r->Clear();
                delete r;
            }
        });
        double ratio = whole / alone;
        // Exactly 1.5 still meets the target: 150 ms against 100 ms is not counted, 160 ms is.
        worse += ratio > 1.5;
        std::printf("%-20s %9.1f ms %9.1f ms %7.2f\n", c.name, whole, alone, ratio);
    }
    picture.Clear();
    std::printf("target: 1.5 or less; %d above\n", worse);
    return 0;
}
