// TPointArray: a growable array of points with bounds 0..upper and a growth
// step, as the container library kept them. Slots past the items added are
// empty and skipped by the walks.
#pragma once

#include <vector>

#include "platform/kernel/types.h"

class TPointArray {
public:
    TPointArray(int upper, int lower = 0, int delta = 0) : lower_(lower), delta_(delta)
    {
        slots_.reserve(static_cast<std::size_t>(upper - lower + 1));
        capacity_ = upper - lower + 1;
    }
    // Appends; false when the array is full and may not grow.
    bool add(const POINT& p)
    {
        if (static_cast<int>(slots_.size()) >= capacity_) {
            if (delta_ <= 0) return false;
            capacity_ += delta_;
        }
        slots_.push_back(p);
        return true;
    }
    void flush() { slots_.clear(); }
    int getItemsInContainer() const { return static_cast<int>(slots_.size()); }
    bool isEmpty() const { return slots_.empty(); }
    int lowerBound() const { return lower_; }
    int upperBound() const { return lower_ + capacity_ - 1; }
    const POINT& operator[](int i) const { return slots_[static_cast<std::size_t>(i - lower_)]; }
    POINT& operator[](int i) { return slots_[static_cast<std::size_t>(i - lower_)]; }
    const POINT* data() const { return slots_.data(); }
    template <typename F>
    void forEach(F f) const
    {
        for (const POINT& p : slots_) f(p);
    }

private:
    std::vector<POINT> slots_;
    int lower_;
    int delta_;
    int capacity_;
};
