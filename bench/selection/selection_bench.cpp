// Speed and memory of the selection and its undo on a 4000 x 3000 RGB
// picture in a 1024 x 768 client on a 24-bit screen:
//
//   select all      the mask and region of the whole picture
//   invert          the inverted picture (made as a function library makes
//                   it) adopted as a filter step and shown
//   undo, redo      the step taken back and applied again
//                   (targets: each within 3 copies of the picture)
//   wand            a click in a sky covering half the picture, with slight
//                   noise inside the tolerance (target: 10 copies)
//   noisy mask      the region and box of a mask of random values, where
//                   runs change every two pixels (target: 15 copies)
//   peak memory     the process's high-water mark after the picture is
//                   open, a rectangle of a tenth of it selected, a filter
//                   of that box and its undo, above what it was before the
//                   picture was made (target: below 3 pictures)
//
// Each time is the best of `runs`, measured inside the program's task.
//
//   selection_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/window/TDibWindow.h"
#include "platform/harness/harness.h"
#include "tests/editor/window/dochost_state.h"

namespace {

using tsbench::CopyMillis;
using tsbench::Millis;

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 4000, kHeight = 3000;
constexpr double kPictureBytes = double(kWidth) * kHeight * 3;

// The process's peak resident memory in bytes (VmHWM), and its reset.
double PeakBytes()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Bench {
    ts::harness::Session& session;
    DocHostState* state;

    void InProgram(std::function<void()> f)
    {
        state->action = std::move(f);
        PostMessage(state->frame, WM_COMMAND, kRunAction, 0);
        session.Run();
    }
    double Once(const std::function<void()>& f)
    {
        double t = 0;
        InProgram([&] {
            auto start = Clock::now();
            f();
            t = Millis(start);
        });
        return t;
    }
};

// A photo-like picture: a sky over the top half (blue with a little noise),
// a busy pattern below.
TDib* Picture()
{
    auto* dib = new TDib(24, kWidth, kHeight);
    unsigned seed = 1;
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = dib->GetLinePointer(DWORD(y));
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = row + 3 * x;
            if (y < kHeight / 2) {
                seed = seed * 1103515245u + 12345u;
                int n = int(seed >> 29); // 0..7
                p[0] = BYTE(200 + n), p[1] = BYTE(150 + n), p[2] = BYTE(90 + n);
            } else {
                p[0] = BYTE(x * 7 + y), p[1] = BYTE(y * 3 - x), p[2] = BYTE((x ^ y) >> 2);
            }
        }
        GlobalUnlock(dib->hDib);
    }
    return dib;
}

// The picture (or its box) inverted into a new block, as a function library returns it.
HGLOBAL Inverted(TDibWindow* doc, RECT* box)
{
    TDib* piece = box ? doc->Dib->CutDIB(box) : doc->Dib->DibDup();
    if (!piece) return 0;
    piece->DibInvert();
    HGLOBAL h = piece->hDib;
    delete piece;
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    ts::harness::Options o;
    o.width = 1280, o.height = 1024, o.depth = 24;
    ts::harness::Session session(o);
    if (!session.ok() || session.Start("dochost") < 32) return 1;
    auto of = ts::ProcAs<DocHostState* (*)()>(GetProcAddress(GetModuleHandle("DOCHOST"), "DOCHOSTSTATE"));
    if (!of) return 1;
    Bench b{session, of()};
    b.state->marchOnIdle = false;
    b.state->plainWindows = true;
    double copy = CopyMillis(std::size_t(kPictureBytes), runs);
    std::printf("one copy of the picture: %.3f ms\n", copy);

    ResetPeak();
    double before = PeakBytes();
    TDibWindow* doc = nullptr;
    b.InProgram([&] { doc = b.state->open("1", nullptr, Picture(), 0, 0, 1100, 900); });
    if (!doc) return 1;
    bool ok = true;

    // Peak memory: a tenth of the picture selected, filtered, undone.
    RECT tenth{0, 0, short(kWidth / 2), short(kHeight / 5)};
    b.InProgram([&] {
        TDibWindow::Info.iTool = TOOL_RECTSEL;
        HRGN r = CreateRectRgnIndirect(&tenth);
        doc->iSelMode = 0;
        doc->MakeRegion(r);
        doc->FixChange();
        doc->Filter(Inverted(doc, &doc->rcMask));
        doc->DoUndo();
    });
    double peak = PeakBytes() - before;
    std::printf(
        "peak memory over the open picture's steps: %.1f MB = %.2f pictures\n", peak / 1e6, peak / kPictureBytes);
    ok = ok && peak / kPictureBytes < 3;

    struct Step {
        const char* name;
        std::function<void()> run;
        double target;
    } steps[] = {
        {"select all", [&] { SendMessage(doc->HWindow, WM_COMMAND, CM_SELECTALL, 0); }, 3},
        {"invert",
            [&] {
                doc->FixChange();
                doc->Filter(Inverted(doc, nullptr));
            },
            0},
        {"undo", [&] { doc->DoUndo(); }, 3},
        {"redo", [&] { doc->DoRedo(); }, 3},
    };
    double best[4] = {1e9, 1e9, 1e9, 1e9};
    for (int i = 0; i < runs; ++i)
        for (int s = 0; s < 4; ++s) best[s] = std::min(best[s], b.Once(steps[s].run));
    for (int s = 0; s < 4; ++s) {
        std::printf("  %-10s %8.3f ms = %5.2f copies", steps[s].name, best[s], best[s] / copy);
        if (steps[s].target > 0) {
            std::printf(" (target %.0f)", steps[s].target);
            ok = ok && best[s] / copy <= steps[s].target;
        } else {
            std::printf(" (with the inversion the library does)");
        }
        std::printf("\n");
    }
    // The window's own part of the invert step: adopting the result and showing it.
    double adopt = 1e9;
    for (int i = 0; i < runs; ++i) {
        HGLOBAL h = 0;
        b.InProgram([&] {
            doc->FixChange();
            h = Inverted(doc, nullptr);
        });
        adopt = std::min(adopt, b.Once([&] { doc->Filter(h); }));
    }
    std::printf("  %-10s %8.3f ms = %5.2f copies (target 3)\n", "adopt", adopt, adopt / copy);
    ok = ok && adopt / copy <= 3;

    double wand = 1e9;
    for (int i = 0; i < runs; ++i) {
        b.InProgram([&] { SendMessage(doc->HWindow, WM_COMMAND, CM_DESELECTALL, 0); });
        wand = std::min(wand, b.Once([&] {
            TDibWindow::Info.iTool = TOOL_WAND;
            TDibWindow::wMagic = 10;
            HRGN r = doc->GrowRegion(POINT{100, 100});
            doc->iSelMode = 0;
            if (r) doc->MakeRegion(r);
        }));
    }
    RECT sky = doc->rcMask;
    std::printf("  %-10s %8.3f ms = %5.2f copies (target 10), box %d,%d-%d,%d\n", "wand", wand, wand / copy, sky.left,
        sky.top, sky.right, sky.bottom);
    ok = ok && wand / copy <= 10 && sky.bottom == kHeight / 2;
    // The region of a noisy mask (a run every few pixels), built from the
    // mask in one pass: about three million runs (target: 15 copies of the
    // picture, which holds three bytes a pixel against the mask's one).
    b.InProgram([&] {
        unsigned seed = 3;
        BYTE* top = doc->MaskDib->GetLinePointer(0);
        for (LONG y = 0; y < kHeight; ++y) {
            BYTE* row = top - std::int64_t(y) * doc->MaskDib->LineBytes;
            for (LONG x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                row[x] = BYTE(seed >> 24);
            }
        }
        GlobalUnlock(doc->MaskDib->hDib);
    });
    double noisy = 1e9;
    for (int i = 0; i < runs; ++i) noisy = std::min(noisy, b.Once([&] { doc->UpdateMask(); }));
    std::printf("  %-10s %8.3f ms = %5.2f copies (target 15)\n", "noisy mask", noisy, noisy / copy);
    ok = ok && noisy / copy <= 15;
    std::printf(ok ? "within the targets\n" : "OUTSIDE the targets\n");
    return ok ? 0 : 1;
}
