// The count behind a percentage progress display. Each step adds n units,
// or one when n is 0; the percentage is count x 100 / total, truncated, in
// 64 bits so that byte counts of large blocks never wrap. A total of 0 shows
// 0, and a count past the total shows 100.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/kernel/types.h"

namespace ts::dib {

struct ProgressCount {
    DWORD total = 0;
    DWORD count = 0;

    DWORD advance(DWORD n)
    {
        count += n ? n : 1;
        return percent();
    }
    DWORD percent() const
    {
        if (total == 0) return 0;
        return DWORD(std::min<std::uint64_t>(std::uint64_t(count) * 100 / total, 100));
    }
};

} // namespace ts::dib
