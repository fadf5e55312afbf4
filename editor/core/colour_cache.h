// A per-call memo of a per-colour function (a colour adjustment, an ink
// conversion): pictures repeat their colours, mostly near each other, so a
// small direct-mapped table in the cache saves most of the work. Only for
// functions whose result depends on the colour alone for the length of one
// operation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ts::dib {

template <class F>
class ColourCache {
public:
    // Sized for a picture of `pixels` pixels: up to 2^18 slots (2 MiB).
    ColourCache(std::uint64_t pixels, F f) : f_(f)
    {
        unsigned bits = 8;
        while (bits < 18 && (std::uint64_t(1) << bits) < pixels / 2) ++bits;
        shift_ = 32 - bits;
        slots_.assign(size_t(1) << bits, 0);
    }

    // f(key) for a key of 24 bits.
    std::uint32_t operator()(std::uint32_t key)
    {
        std::uint64_t& slot = slots_[(key * 2654435761u) >> shift_];
        std::uint32_t tag = key | kValid;
        if (std::uint32_t(slot) == tag) return std::uint32_t(slot >> 32);
        std::uint32_t value = f_(key);
        slot = std::uint64_t(value) << 32 | tag;
        return value;
    }

private:
    static constexpr std::uint32_t kValid = 1u << 24;
    F f_;
    unsigned shift_;
    std::vector<std::uint64_t> slots_;
};

} // namespace ts::dib
