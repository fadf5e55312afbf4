// Speed of the document window's display on a 4000 x 3000 picture shown in
// a 1024 x 768 client area:
//
//   repaint    the whole client drawn again from the display copy, at 1:1,
//              x2, x4, 1/2, 1/4 and 1/16, in copies of 1024 x 768 pixels
//              of the screen's framebuffer (target: 4 or fewer)
//   scroll     one unit to the right: the pixels painted, against the strip
//              that comes into view
//   set-up     SetupData on the whole picture (the copy made from the
//              picture's rows; on 8 bits through the dither), in copies of
//              the picture (target: 3 or fewer)
//
// Each time is the best of `runs`, measured inside the program's task.
//
//   docwin_bench [runs]
//
// DOCWIN_BENCH_DEPTH=24 or 8 runs one screen depth; DOCWIN_BENCH_PROFILE=n
// (a zoom factor) or =setup repeats one measurement for a profiler.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
constexpr int kWidth = 4000, kHeight = 3000, kClientW = 1024, kClientH = 768;

struct Bench {
    ts::harness::Session& session;
    DocHostState* state;

    void InProgram(std::function<void()> f)
    {
        state->action = std::move(f);
        PostMessage(state->frame, WM_COMMAND, kRunAction, 0);
        session.Run();
    }
    // Best of `runs` of f, timed in the program.
    double Best(int runs, const std::function<void()>& f)
    {
        double best = 1e9;
        for (int i = 0; i < runs; ++i)
            InProgram([&] {
                auto t = Clock::now();
                f();
                best = std::min(best, Millis(t));
            });
        return best;
    }
};

TDib* Picture()
{
    auto* dib = new TDib(24, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = dib->GetLinePointer(DWORD(y));
        for (int x = 0; x < kWidth; ++x)
            row[3 * x] = BYTE(x * 7 + y), row[3 * x + 1] = BYTE(y * 3 - x), row[3 * x + 2] = BYTE((x ^ y) >> 2);
        GlobalUnlock(dib->hDib);
    }
    return dib;
}

bool RunAtDepth(int depth, int runs)
{
    ts::harness::Options o;
    o.width = 1280, o.height = 1024, o.depth = depth;
    ts::harness::Session session(o);
    if (!session.ok() || session.Start("dochost") < 32) return false;
    auto of = ts::ProcAs<DocHostState* (*)()>(GetProcAddress(GetModuleHandle("DOCHOST"), "DOCHOSTSTATE"));
    if (!of) return false;
    Bench b{session, of()};
    b.state->marchOnIdle = false;
    TDibWindow* doc = nullptr;
    b.InProgram([&] { doc = b.state->open("1", nullptr, Picture(), 0, 0, 1100, 900); });
    if (!doc) return false;
    // The client made exactly 1024 x 768 (the bars are there: the picture is larger).
    b.InProgram([&] {
        RECT outer, inner;
        GetWindowRect(doc->HWindow, &outer);
        GetClientRect(doc->HWindow, &inner);
        SetWindowPos(doc->HWindow, 0, 0, 0, outer.right - outer.left + kClientW - inner.right,
            outer.bottom - outer.top + kClientH - inner.bottom, SWP_NOMOVE | SWP_NOZORDER);
    });
    RECT c;
    GetClientRect(doc->HWindow, &c);
    std::printf("%d-bit screen, client %d x %d\n", depth, c.right, c.bottom);
    double frame = CopyMillis(std::size_t(kClientW) * kClientH * std::max(1, depth / 8), runs * 4);
    double picture = CopyMillis(std::size_t(kWidth) * kHeight * 3, runs);
    std::printf("  one copy: framebuffer %.3f ms, picture %.3f ms\n", frame, picture);
    bool ok = true;
    if (const char* only = std::getenv("DOCWIN_BENCH_PROFILE")) {
        // Repaints at one factor only, or set-ups, for a profiler.
        if (std::string(only) == "setup") {
            for (int i = 0; i < 50; ++i) b.InProgram([&] { doc->SetupData(); });
            return true;
        }
        int s = std::atoi(only);
        b.InProgram([&] { doc->SetScale(s); });
        for (int i = 0; i < 2000; ++i)
            b.InProgram([&] {
                InvalidateRect(doc->HWindow, nullptr, FALSE);
                UpdateWindow(doc->HWindow);
            });
        return true;
    }
    for (int s : {1, 2, 4, -2, -4, -16}) {
        b.InProgram([&] {
            doc->SetScale(s);
            doc->Scroller->ScrollTo(doc->Scroller->XRange / 2, doc->Scroller->YRange / 2);
        });
        double t = b.Best(runs, [&] {
            InvalidateRect(doc->HWindow, nullptr, FALSE);
            UpdateWindow(doc->HWindow);
        });
        std::printf("  repaint at %3d: %7.3f ms = %5.2f framebuffer copies\n", s, t, t / frame);
        ok = ok && t / frame <= 4;
    }
    b.InProgram([&] { doc->SetScale(1); });
    b.state->paints.clear();
    double scroll = b.Best(1, [&] { doc->Scroller->ScrollBy(1, 0); });
    long painted = 0;
    for (const RECT& r : b.state->paints) {
        painted += long(r.right - r.left) * (r.bottom - r.top);
        if (std::getenv("DOCWIN_BENCH_VERBOSE"))
            std::printf("  painted %d,%d-%d,%d\n", r.left, r.top, r.right, r.bottom);
    }
    std::printf(
        "  scroll by one unit: %.3f ms, %ld pixels painted (the new strip: %d)\n", scroll, painted, 8 * c.bottom);
    ok = ok && painted <= 8L * c.bottom;
    double setup = b.Best(runs, [&] { doc->SetupData(); });
    std::printf("  set-up: %.3f ms = %.2f picture copies\n", setup, setup / picture);
    ok = ok && setup / picture <= 3;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bool ok = true;
    const char* only = std::getenv("DOCWIN_BENCH_DEPTH");
    for (int depth : {24, 8})
        if (!only || std::atoi(only) == depth) ok = RunAtDepth(depth, runs) && ok;
    std::printf(ok ? "within the targets\n" : "OUTSIDE the targets\n");
    return ok ? 0 : 1;
}
