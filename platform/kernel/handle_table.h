// A table of objects addressed by 16-bit handles. New handles take the lowest
// free slot at or above the table's base, so the same run gives the same
// handles. Not thread-safe on its own: callers hold the kernel lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ts::kernel {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(std::uint16_t base = 1, std::uint16_t step = 1) : base_(base), step_(step) {}

    // Returns 0 when the table is full.
    std::uint16_t add(std::unique_ptr<T> obj)
    {
        std::size_t i = firstFree_;
        while (i < slots_.size() && slots_[i]) ++i;
        if (i == slots_.size()) {
            if (handleOf(i) > 0xFFFF || handleOf(i) == 0) return 0;
            slots_.emplace_back();
        }
        slots_[i] = std::move(obj);
        firstFree_ = i + 1;
        ++count_;
        return static_cast<std::uint16_t>(handleOf(i));
    }

    T* get(std::uint16_t h) const
    {
        std::size_t i;
        if (!indexOf(h, i)) return nullptr;
        return slots_[i].get();
    }

    std::unique_ptr<T> remove(std::uint16_t h)
    {
        std::size_t i;
        if (!indexOf(h, i) || !slots_[i]) return nullptr;
        if (i < firstFree_) firstFree_ = i;
        --count_;
        return std::move(slots_[i]);
    }

    std::size_t size() const { return count_; }

    template <typename F>
    void forEach(F&& f) const
    {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]) f(static_cast<std::uint16_t>(handleOf(i)), *slots_[i]);
    }

private:
    std::size_t handleOf(std::size_t i) const { return base_ + i * step_; }
    bool indexOf(std::uint16_t h, std::size_t& i) const
    {
        if (h < base_ || (h - base_) % step_) return false;
        i = (h - base_) / step_;
        return i < slots_.size();
    }

    std::vector<std::unique_ptr<T>> slots_;
    std::size_t firstFree_ = 0;
    std::size_t count_ = 0;
    std::uint16_t base_, step_;
};

} // namespace ts::kernel
