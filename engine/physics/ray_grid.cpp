#include "engine/physics/ray_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/finite.h"

namespace eng {
namespace {

constexpr float kMinCell = 1e-3f;
constexpr float kMaxCell = 1e30f;
constexpr int32_t kCellLimit = 1 << 30;  // cell coordinates are clamped to +-this
constexpr int kMaxCellsPerBox = 64;      // boxes covering more cells are kept aside

// The part of the segment inside the box, as distances from `origin`; false if none.
// `inverse` is 1 / the direction, infinite where that is 0: a slab the ray runs along
// then gives no bound if the ray lies in it (an infinity, or a NaN that min and max
// pass over) and an empty one if not.
inline bool clip(glm::vec3 lo, glm::vec3 hi, glm::vec3 origin, glm::vec3 inverse, float length, float& near,
                 float& far) {
    near = 0.0f;
    far = length;
    for (int a = 0; a < 3; ++a) {
        const float t0 = (lo[a] - origin[a]) * inverse[a];
        const float t1 = (hi[a] - origin[a]) * inverse[a];
        near = std::max(near, std::min(t0, t1));
        far = std::min(far, std::max(t0, t1));
    }
    return near <= far;
}

}  // namespace

int32_t RayGrid::cellOf(float v, int axis) const {
    // Monotonic in the coordinate, so a box and a point inside it agree on the cell even
    // where the coordinates are rounded.
    const float c = std::floor((v - origin_[axis]) * inverseCell_);
    return static_cast<int32_t>(
        std::clamp(c, -static_cast<float>(kCellLimit), static_cast<float>(kCellLimit)));
}

uint32_t RayGrid::bucketOf(int32_t x, int32_t y, int32_t z) const {
    const uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                       static_cast<uint32_t>(z) * 0xCB1AB31Fu;
    return (h ^ (h >> 15)) & bucketMask_;
}

void RayGrid::link(uint32_t key, uint32_t bucket) {
    uint32_t e = freeEntry_;
    if (e != kNone) {
        freeEntry_ = entries_[e].next;
    } else {
        e = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    entries_[e] = {key, heads_[bucket]};
    heads_[bucket] = e;
    ++usedEntries_;
}

void RayGrid::unlink(uint32_t key, uint32_t bucket) {
    // A box whose cells share a bucket has an entry there for each; any one will do.
    uint32_t* at = &heads_[bucket];
    while (*at != kNone && entries_[*at].key != key) at = &entries_[*at].next;
    if (*at == kNone) return;
    const uint32_t e = *at;
    *at = entries_[e].next;
    entries_[e].next = freeEntry_;
    freeEntry_ = e;
    --usedEntries_;
}

void RayGrid::place(uint32_t key, Box& box, const Corners& corners) {
    int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        box.cellLo[a] = cellOf(corners.lo[a], a);
        box.cellHi[a] = cellOf(corners.hi[a], a);
        cells *= int64_t{box.cellHi[a]} - box.cellLo[a] + 1;
        cells = std::min<int64_t>(cells, kMaxCellsPerBox + 1);
    }
    if (cells > kMaxCellsPerBox) {
        box.state = State::Large;
        box.largeSlot = static_cast<uint32_t>(large_.size());
        large_.push_back(key);
        return;
    }
    box.state = State::InCells;
    for (int32_t x = box.cellLo[0]; x <= box.cellHi[0]; ++x)
        for (int32_t y = box.cellLo[1]; y <= box.cellHi[1]; ++y)
            for (int32_t z = box.cellLo[2]; z <= box.cellHi[2]; ++z) link(key, bucketOf(x, y, z));
    boundsLo_ = glm::min(boundsLo_, corners.lo);
    boundsHi_ = glm::max(boundsHi_, corners.hi);
}

void RayGrid::unplace(uint32_t key, Box& box) {
    if (box.state == State::InCells) {
        for (int32_t x = box.cellLo[0]; x <= box.cellHi[0]; ++x)
            for (int32_t y = box.cellLo[1]; y <= box.cellHi[1]; ++y)
                for (int32_t z = box.cellLo[2]; z <= box.cellHi[2]; ++z) unlink(key, bucketOf(x, y, z));
    } else if (box.state == State::Large) {
        const uint32_t last = large_.back();
        large_[box.largeSlot] = last;
        boxes_[last].largeSlot = box.largeSlot;
        large_.pop_back();
    }
    box.state = State::Waiting;
}

void RayGrid::set(uint32_t key, glm::vec3 lo, glm::vec3 hi) {
    if (key >= boxes_.size()) {
        boxes_.resize(size_t{key} + 1);
        corners_.resize(size_t{key} + 1);
    }
    Box& box = boxes_[key];
    if (box.state == State::Absent) {
        ++count_;
        box.state = State::Waiting;
    }
    Corners& corners = corners_[key];
    corners.lo = lo;
    corners.hi = hi;
    if (laidOutFor_ == 0) return;  // filed at the first layout
    if (box.state == State::InCells) {
        bool same = true;
        for (int a = 0; a < 3 && same; ++a)
            same = cellOf(lo[a], a) == box.cellLo[a] && cellOf(hi[a], a) == box.cellHi[a];
        if (same) {
            boundsLo_ = glm::min(boundsLo_, lo);
            boundsHi_ = glm::max(boundsHi_, hi);
            return;
        }
    }
    if (box.state != State::Waiting) unplace(key, box);
    place(key, box, corners);
}

void RayGrid::remove(uint32_t key) {
    if (!contains(key)) return;
    Box& box = boxes_[key];
    unplace(key, box);
    box.state = State::Absent;
    --count_;
}

void RayGrid::layOut() {
    sizes_.clear();
    glm::vec3 first{0.0f};
    for (size_t key = 0; key < boxes_.size(); ++key) {
        if (boxes_[key].state == State::Absent) continue;
        const Corners& box = corners_[key];
        const glm::vec3 size = box.hi - box.lo;
        if (sizes_.empty()) first = (box.lo + box.hi) * 0.5f;
        sizes_.push_back(std::max({size.x, size.y, size.z}));
    }
    laidOutFor_ = sizes_.size();
    if (sizes_.empty()) return;
    auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    cell_ = std::clamp(2.0f * *middle, kMinCell, kMaxCell);
    inverseCell_ = 1.0f / cell_;
    origin_ = first - 0.5f * cell_;
    if (!isFinite(origin_)) origin_ = glm::vec3(0.0f);

    uint32_t buckets = 16;
    while (buckets < 2 * sizes_.size()) buckets *= 2;
    bucketMask_ = buckets - 1;
    heads_.assign(buckets, kNone);
    entries_.clear();
    freeEntry_ = kNone;
    usedEntries_ = 0;
    large_.clear();
    boundsLo_ = glm::vec3(std::numeric_limits<float>::max());
    boundsHi_ = glm::vec3(-std::numeric_limits<float>::max());
    for (uint32_t key = 0; key < boxes_.size(); ++key) {
        Box& box = boxes_[key];
        if (box.state == State::Absent) continue;
        box.state = State::Waiting;
        place(key, box, corners_[key]);
    }
}

bool RayGrid::cast(glm::vec3 origin, glm::vec3 unit, float length, Visitor& visitor, int maxCells) {
    if (!(length > 0.0f) || !isFinite(origin) || !isFinite(unit)) return true;
    const bool fewer = 4 * count_ + 16 < laidOutFor_;
    const bool more = count_ > 2 * laidOutFor_ + 16;
    const bool crowdedBuckets = usedEntries_ > 4 * heads_.size();
    if (count_ > 0 && (laidOutFor_ == 0 || fewer || more || crowdedBuckets)) layOut();
    if (count_ == 0) return true;

    glm::vec3 inverse;
    for (int a = 0; a < 3; ++a)
        inverse[a] = unit[a] == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / unit[a];
    length = std::min(length, std::numeric_limits<float>::max());

    // The part of the segment among the boxes in cells, and the cells it crosses there.
    float t0 = 0.0f, t1 = -1.0f;
    const bool inCells =
        boundsLo_.x <= boundsHi_.x && clip(boundsLo_, boundsHi_, origin, inverse, length, t0, t1);
    int32_t cell[3] = {0, 0, 0};
    int64_t crossed = 0;
    if (inCells) {
        const glm::vec3 start = origin + unit * t0;
        const glm::vec3 end = origin + unit * t1;
        for (int a = 0; a < 3; ++a) {
            cell[a] = cellOf(start[a], a);
            const int32_t last = cellOf(end[a], a);
            if (std::abs(cell[a]) >= kCellLimit - 2 || std::abs(last) >= kCellLimit - 2) return false;
            crossed += std::abs(int64_t{last} - cell[a]);
        }
        if (crossed + 1 > maxCells) return false;
    }

    if (++ray_ == 0) {  // the stamps wrapped: none may look seen
        for (Corners& box : corners_) box.stamp = 0;
        ray_ = 1;
    }
    // Candidates are visited nearest first, cell by cell, so that a near hit cuts the
    // reach before the boxes behind it are tried. A large box waits for the walk to
    // reach the cell it is entered in.
    float reach = length;
    largeCandidates_.clear();
    for (uint32_t key : large_) {
        const Corners& box = corners_[key];
        float near = 0.0f, far = 0.0f;
        if (clip(box.lo, box.hi, origin, inverse, reach, near, far)) largeCandidates_.push_back({near, key});
    }
    std::sort(largeCandidates_.begin(), largeCandidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.enter < y.enter; });
    size_t nextLarge = 0;
    auto visitInOrder = [&]() {
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& x, const Candidate& y) { return x.enter < y.enter; });
        for (const Candidate& c : candidates_) {
            if (c.enter > reach) break;
            reach = std::min(reach, visitor.visit(c.key));
        }
        candidates_.clear();
    };
    auto takeLarge = [&](float until) {
        for (; nextLarge < largeCandidates_.size() && largeCandidates_[nextLarge].enter <= until; ++nextLarge)
            candidates_.push_back(largeCandidates_[nextLarge]);
    };
    candidates_.clear();
    if (!inCells) {
        takeLarge(reach);
        visitInOrder();
        return true;
    }

    // Cell by cell along the segment (each step crosses one cell face, nearest first).
    int32_t step[3];
    float next[3];    // distance at which the segment leaves the cell on each axis
    float across[3];  // distance to cross a cell on each axis
    for (int a = 0; a < 3; ++a) {
        step[a] = unit[a] > 0.0f ? 1 : (unit[a] < 0.0f ? -1 : 0);
        if (step[a] == 0) {
            next[a] = std::numeric_limits<float>::infinity();
            across[a] = next[a];
            continue;
        }
        const float face = origin_[a] + static_cast<float>(cell[a] + (step[a] > 0 ? 1 : 0)) * cell_;
        next[a] = (face - origin[a]) * inverse[a];
        across[a] = cell_ * std::abs(inverse[a]);
    }
    // Rounding can add a step or two on an axis; far more means the distances stopped
    // moving (a cell below the rounding at these coordinates).
    int64_t steps = 2 * crossed + 8;
    for (;;) {
        int a = next[0] <= next[1] ? 0 : 1;
        if (next[2] < next[a]) a = 2;
        const float exit = next[a];
        for (uint32_t e = heads_[bucketOf(cell[0], cell[1], cell[2])]; e != kNone; e = entries_[e].next) {
            const uint32_t key = entries_[e].key;
            Corners& box = corners_[key];
            if (box.stamp == ray_) continue;
            box.stamp = ray_;
            float near = 0.0f, far = 0.0f;
            if (clip(box.lo, box.hi, origin, inverse, reach, near, far)) candidates_.push_back({near, key});
        }
        takeLarge(std::min(exit, reach));
        visitInOrder();
        if (!(exit <= reach) || !(exit <= t1)) break;
        if (--steps < 0) return false;
        cell[a] += step[a];
        next[a] += across[a];
    }
    takeLarge(reach);
    visitInOrder();
    return true;
}

}  // namespace eng
