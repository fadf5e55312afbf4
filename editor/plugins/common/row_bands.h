// Runs a job's rows on the machine's cores, in bands handed out one at a
// time to whichever thread is free (the calling thread works too). The calls
// must be independent: each reads what no call writes and writes only its
// own rows, so the bytes come out the same for any number of threads. The
// helpers only compute: every call into the platform stays on the calling
// thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace ts::plugin {

// The most threads a job uses: the machine's cores, at most 16, unless
// SetBandThreadLimit set another number (1: everything on the calling
// thread, as tests do to compare both ways; 0: the machine's again).
unsigned BandThreadLimit();
void SetBandThreadLimit(unsigned limit);

// f(from, to) for the rows [first, end), in bands of `band` rows.
template <class F>
void ForEachBand(int first, int end, int band, F&& f)
{
    if (end <= first) return;
    band = std::max(band, 1);
    const int bands = (end - first + band - 1) / band;
    const unsigned threads = std::min<unsigned>(BandThreadLimit(), unsigned(bands));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b = next.fetch_add(1, std::memory_order_relaxed); b < bands;
             b = next.fetch_add(1, std::memory_order_relaxed)) {
            const int from = first + b * band;
            f(from, std::min(end, from + band));
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads: those started and this one share the bands
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
}

} // namespace ts::plugin
