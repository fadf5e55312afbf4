// Speed of the painting tools on a 4000 x 3000 picture shown in a 1024 x 768
// client area:
//
//   stroke   a paint brush stroke of 1000 mouse moves with a 64-pixel soft
//            tip across the view, each move's work (the dispatch, stamps,
//            blending, the display copy and the screen) timed in the
//            program: median under 1 ms, 99th percentile under 4 ms
//   blur     the same stroke with the blur, shown beside it
//   bucket   the bucket on a one-colour picture (the region grown over the
//            whole picture, the copy for undo, the fill, the swap and the
//            display refreshed), in copies of the picture (target: 10 or
//            fewer)
//
//   paint_bench [runs]
//
// The targets hold on both screens (on the 8-bit one the display copy is
// dithered again only where the window shows it). PAINT_BENCH_DEPTH=24 or 8
// runs one screen depth.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/support/bench_timing.h"
#include "editor/outside/kvtutl/brush_tip.h"
#include "editor/window/TDibWindow.h"
#include "platform/harness/harness.h"
#include "tests/editor/window/dochost_state.h"

namespace {

using tsbench::CopyMillis;
using tsbench::Millis;

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 4000, kHeight = 3000, kClientW = 1024, kClientH = 768, kMoves = 1000;

struct Bench {
    ts::harness::Session& session;
    DocHostState* state;

    void InProgram(std::function<void()> f)
    {
        state->action = std::move(f);
        PostMessage(state->frame, WM_COMMAND, kRunAction, 0);
        session.Run();
    }
};

TDib* Picture(bool plain)
{
    auto* dib = new TDib(24, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = dib->GetLinePointer(DWORD(y));
        for (int x = 0; x < kWidth; ++x) {
            if (plain)
                row[3 * x] = 40, row[3 * x + 1] = 90, row[3 * x + 2] = 160;
            else
                row[3 * x] = BYTE(x * 7 + y), row[3 * x + 1] = BYTE(y * 3 - x), row[3 * x + 2] = BYTE((x ^ y) >> 2);
        }
        GlobalUnlock(dib->hDib);
    }
    return dib;
}

TDibWindow* OpenSized(Bench& b, bool plain)
{
    TDibWindow* doc = nullptr;
    b.InProgram([&] { doc = b.state->open("1", nullptr, Picture(plain), 0, 0, 1100, 900); });
    if (!doc) return nullptr;
    b.InProgram([&] {
        RECT outer, inner;
        GetWindowRect(doc->HWindow, &outer);
        GetClientRect(doc->HWindow, &inner);
        SetWindowPos(doc->HWindow, 0, 0, 0, outer.right - outer.left + kClientW - inner.right,
            outer.bottom - outer.top + kClientH - inner.bottom, SWP_NOMOVE | SWP_NOZORDER);
    });
    return doc;
}

TMessage Mouse(TDibWindow* doc, UINT message, int x, int y, WORD keys)
{
    return TMessage(doc->HWindow, WORD(message), keys, MAKELONG(WORD(x), WORD(y)));
}

// The move times of one stroke of `tool` (its tip static `tip`), in ms.
std::vector<double> StrokeMoves(
    Bench& b, TDibWindow* doc, int tool = TOOL_BRUSH, HGLOBAL* tip = &TDibWindow::hPaintBrush)
{
    TDibWindow::Info.iTool = tool;
    b.InProgram([&] {
        ts::kvtutl::TipSettings s;
        s.size = 64, s.softness = 100, s.spacing = 1, s.pressure = 30;
        KvtFreeTip(tip);
        *tip = ts::kvtutl::MakeTip(s);
        TMessage down = Mouse(doc, WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
        doc->WMLButtonDown(down);
    });
    std::vector<double> times;
    for (int i = 1; i <= kMoves; ++i) {
        // Across the view and back, three pixels a move, a little downward.
        int x = 100 + (i * 3) % 1600, y = 100 + i / 2;
        if (x > 900) x = 1700 - x;
        b.InProgram([&] {
            TMessage move = Mouse(doc, WM_MOUSEMOVE, x, y, MK_LBUTTON);
            auto t = Clock::now();
            doc->WMMouseMove(move);
            times.push_back(Millis(t));
        });
    }
    b.InProgram([&] {
        TMessage up = Mouse(doc, WM_LBUTTONUP, 100, 100, 0);
        doc->WMLButtonUp(up);
        KvtFreeTip(tip);
    });
    std::sort(times.begin(), times.end());
    return times;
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
    b.state->plainWindows = true;
    std::printf("%d-bit screen\n", depth);
    bool ok = true;

    TDibWindow* doc = OpenSized(b, false);
    if (!doc) return false;
    double median = 1e9, p99 = 1e9;
    for (int r = 0; r < runs; ++r) {
        std::vector<double> t = StrokeMoves(b, doc);
        median = std::min(median, t[t.size() / 2]);
        p99 = std::min(p99, t[t.size() * 99 / 100]);
    }
    std::printf("  stroke move, 64-pixel soft brush: median %.3f ms, 99th percentile %.3f ms\n", median, p99);
    ok = ok && median < 1 && p99 < 4;
    // The blur reads nine pixels for each one it paints (no target).
    std::vector<double> blur = StrokeMoves(b, doc, TOOL_BLUR, &TDibWindow::hBlur);
    std::printf("  stroke move, 64-pixel soft blur: median %.3f ms, 99th percentile %.3f ms\n", blur[blur.size() / 2],
        blur[blur.size() * 99 / 100]);
    b.InProgram([&] { doc->CloseWindow(); });

    doc = OpenSized(b, true);
    if (!doc) return false;
    double picture = CopyMillis(std::size_t(kWidth) * kHeight * 3, runs * 2);
    double bucket = 1e9;
    TDibWindow::Info.iTool = TOOL_BUCKET;
    TDibWindow::wMagic = 10;
    for (int r = 0; r < runs; ++r)
        b.InProgram([&] {
            TMessage down = Mouse(doc, WM_LBUTTONDOWN, 500, 400, MK_LBUTTON);
            auto t = Clock::now();
            doc->BucketLButtonDown(down, POINT{500, 400});
            bucket = std::min(bucket, Millis(t));
            // The next fill finds one colour again.
            doc->DoUndo();
        });
    std::printf("  bucket on one colour: %.3f ms = %.2f picture copies (one copy %.3f ms)\n", bucket, bucket / picture,
        picture);
    ok = ok && bucket / picture <= 10;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bool ok = true;
    const char* only = std::getenv("PAINT_BENCH_DEPTH");
    for (int depth : {24, 8})
        if (!only || std::atoi(only) == depth) ok = RunAtDepth(depth, runs) && ok;
    std::printf(ok ? "within the targets\n" : "OUTSIDE the targets\n");
    return ok ? 0 : 1;
}
