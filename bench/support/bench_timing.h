// What the benchmarks time with: wall-clock milliseconds, the best of
// several runs, one memcpy of the same bytes as the yardstick, and an
// outside program run without a shell.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tsbench {

using Clock = std::chrono::steady_clock;

inline double Millis(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Best time of one memcpy of `bytes` between two buffers already touched.
inline double CopyMillis(std::size_t bytes, int runs)
{
    std::vector<unsigned char> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        best = std::min(best, Millis(t));
        a[i % bytes] = b[(i * 7) % bytes];
    }
    return best;
}

// Runs a command without a shell; its time in milliseconds, or -1.
inline double Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Millis(start);
}

// The best of `runs` times f gives (milliseconds); -1 when one failed.
template <typename F>
double Best(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t = f();
        if (t < 0) return -1;
        best = std::min(best, t);
    }
    return best;
}

} // namespace tsbench
