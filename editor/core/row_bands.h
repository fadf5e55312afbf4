// Runs the rows of a pixel operation on several threads. The calls must be
// independent: each reads what no call writes and writes only its own rows
// of the result, so the pixels come out the same for any number of threads.
// The calling thread works too and alone keeps the progress (the progress
// dialog pumps messages, which only the task's own thread may do): one step
// per finished row. A cancel stops handing out rows, waits for those under
// way and returns false; the rows done so far stay changed.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "editor/core/pixel_walk.h"

namespace ts::dib {

// The most threads an operation uses (the machine's cores, at most 8);
// SetRowThreadLimit(1) makes every operation run on its calling thread
// alone, as the tests do to compare both ways.
unsigned RowThreadLimit();
void SetRowThreadLimit(unsigned limit);

// Threads worth starting for `rows` rows of `rowBytes` bytes each: small
// pictures stay on one thread, where starting others costs more.
inline unsigned RowThreads(LONG rows, std::uint64_t rowBytes)
{
    constexpr std::uint64_t kBytesPerThread = 256u << 10;
    std::uint64_t total = std::uint64_t(std::max<LONG>(rows, 0)) * rowBytes;
    std::uint64_t n = std::min<std::uint64_t>(RowThreadLimit(), total / kBytesPerThread);
    return unsigned(std::clamp<std::uint64_t>(n, 1, std::uint64_t(std::max<LONG>(rows, 1))));
}

// f(worker, first, end) handles rows first..end-1; worker is 0..threads-1,
// so that callers can keep per-thread state. Rows are handed out in ranges of
// `chunk` rows (0: a size chosen for the thread count).
template <class RangeFn>
bool ForEachRowRange(LONG rows, unsigned threads, RowProgress* progress, RangeFn&& f, LONG chunk = 0)
{
    if (rows <= 0) return true;
    if (chunk <= 0) chunk = std::clamp<LONG>(rows / LONG(threads * 16), 1, 64);
    std::atomic<LONG> next{0}, done{0};
    std::atomic<bool> stop{false};
    auto work = [&](unsigned worker) {
        while (!stop.load(std::memory_order_relaxed)) {
            LONG first = next.fetch_add(chunk, std::memory_order_relaxed);
            if (first >= rows) return;
            LONG end = std::min(rows, first + chunk);
            f(worker, first, end);
            done.fetch_add(end - first, std::memory_order_release);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned w = 1; w < threads; ++w) {
        try {
            helpers.emplace_back(work, w);
        } catch (...) {
            break; // no more threads: those running and this one do the rows
        }
    }
    LONG reported = 0;
    bool cancelled = false;
    auto report = [&](LONG upTo) {
        for (; reported < upTo && !cancelled; ++reported)
            if (progress && !progress->step()) cancelled = true;
    };
    for (;;) {
        LONG first = next.fetch_add(chunk, std::memory_order_relaxed);
        if (first < rows) {
            LONG end = std::min(rows, first + chunk);
            f(0u, first, end);
            done.fetch_add(end - first, std::memory_order_release);
        }
        report(done.load(std::memory_order_acquire));
        if (cancelled) stop.store(true, std::memory_order_relaxed);
        if (cancelled || first >= rows) break;
    }
    for (auto& t : helpers) t.join();
    report(rows);
    return !cancelled;
}

// f(worker, row) for every row.
template <class RowFn>
bool ForEachRow(LONG rows, unsigned threads, RowProgress* progress, RowFn&& f)
{
    return ForEachRowRange(rows, threads, progress, [&f](unsigned worker, LONG first, LONG end) {
        for (LONG y = first; y < end; ++y) f(worker, y);
    });
}

} // namespace ts::dib
