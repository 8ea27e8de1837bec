// A value per body id, for ids handed out in rising order and dropped in any order
// (see shapes.h). Only the span from the oldest live id to the newest is
// kept: once the ids at its front are all dropped they are let go, so loading scene
// after scene keeps no entry for the bodies of scenes long gone.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/shapes.h"

namespace eng {

template <class T>
class BodyTable {
public:
    explicit BodyTable(T none) : none_(none) {}

    // The value of `id`, or the `none` value for an id never set or dropped.
    T get(BodyId id) const {
        if (id < base_ || id - base_ >= values_.size()) return none_;
        return values_[id - base_];
    }

    void set(BodyId id, T value) {
        if (values_.empty() || id < base_) {
            // A backend that hands an id out again below the span grows it at the front.
            values_.insert(values_.begin(), values_.empty() ? 0 : base_ - id, none_);
            base_ = id;
            front_ = 0;
        }
        const size_t at = id - base_;
        if (at >= values_.size()) values_.resize(at + 1, none_);
        values_[at] = value;
    }

    void drop(BodyId id) {
        if (id < base_ || id - base_ >= values_.size()) return;
        values_[id - base_] = none_;
        while (front_ < values_.size() && values_[front_] == none_) ++front_;
        // Let the dropped front go once it is half the span: each entry is moved at
        // most once for every entry let go.
        if (front_ * 2 >= values_.size()) {
            values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(front_));
            base_ += static_cast<BodyId>(front_);
            front_ = 0;
        }
    }

    // Entries kept, live or dropped (the span from the oldest live id).
    size_t span() const { return values_.size(); }

private:
    T none_;
    BodyId base_ = 0;
    size_t front_ = 0;  // entries at the front known to be dropped
    std::vector<T> values_;
};

}  // namespace eng
