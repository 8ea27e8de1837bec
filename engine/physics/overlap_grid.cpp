#include "engine/physics/overlap_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/finite.h"

namespace eng {
namespace {

constexpr float kMinCell = 1e-3f;
constexpr float kMaxCell = 1e30f;
constexpr float kCellLimit = 1 << 30;  // cell coordinates are clamped to +-this
constexpr int kMaxCellsPerItem = 8;    // items covering more cells are tested against all

bool overlap(const OverlapGrid::Item& a, const OverlapGrid::Item& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
           b.lo.z <= a.hi.z;
}

}  // namespace

void OverlapGrid::chooseCellSize() {
    sizes_.clear();
    for (const Item& item : items_) {
        const glm::vec3 size = item.hi - item.lo;
        sizes_.push_back(std::max({size.x, size.y, size.z}));
    }
    auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    // A cell twice the common size holds an item in one to four cells of a flat layout.
    const float cell = std::clamp(2.0f * *middle, kMinCell, kMaxCell);
    inverseCell_ = 1.0f / cell;
    // The first item's centre sits in the middle of a cell: a layer of items at one
    // height (a level's floor of creatures) then fills one row of cells, not two.
    const Item& first = items_.front();
    origin_ = (first.lo + first.hi) * 0.5f - 0.5f * cell;
    if (!isFinite(origin_)) origin_ = glm::vec3(0.0f);
}

OverlapGrid::Range OverlapGrid::rangeOf(const Item& item) const {
    // Monotonic in the coordinate, so boxes that overlap share a cell even where the
    // coordinates are clamped (far away) or rounded.
    auto cellOf = [this](float v, float origin) {
        return static_cast<int32_t>(
            std::clamp(std::floor((v - origin) * inverseCell_), -kCellLimit, kCellLimit));
    };
    Range r;
    for (int a = 0; a < 3; ++a) {
        r.lo[a] = cellOf(item.lo[a], origin_[a]);
        r.hi[a] = cellOf(item.hi[a], origin_[a]);
    }
    return r;
}

uint32_t OverlapGrid::bucketOf(const int32_t cell[3]) const {
    // Cells along a row land in neighbouring buckets, and rows follow each other, so
    // items that lie near each other in the list (a scene's rows of objects) fill the
    // buckets in order rather than all over the table. Levels stacked in y are spread.
    const uint32_t h = static_cast<uint32_t>(cell[0]) + static_cast<uint32_t>(cell[2]) * rowStride_ +
                       static_cast<uint32_t>(cell[1]) * 0x9E3779B1u;
    return h & bucketMask_;
}

void OverlapGrid::findPairs(std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    pairs.clear();
    const size_t n = items_.size();
    if (n < 2) return;
    chooseCellSize();

    uint32_t bucketCount = 16;
    while (bucketCount < 2 * n) bucketCount *= 2;
    bucketMask_ = bucketCount - 1;
    int bits = 0;
    while ((1u << bits) < bucketCount) ++bits;
    rowStride_ = (1u << (bits / 2)) + 1;
    buckets_.assign(bucketCount + 1, 0);
    ranges_.resize(n);
    isLarge_.assign(n, 0);
    large_.clear();

    // Count the entries of each bucket, then place them (a counting sort by bucket).
    uint32_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Range r = ranges_[i] = rangeOf(items_[i]);
        int cells = 1;
        for (int a = 0; a < 3 && cells <= kMaxCellsPerItem; ++a)
            cells *=
                static_cast<int>(std::min<int64_t>(int64_t{r.hi[a]} - r.lo[a] + 1, kMaxCellsPerItem + 1));
        if (cells > kMaxCellsPerItem) {
            isLarge_[i] = 1;
            large_.push_back(i);
            continue;
        }
        int32_t c[3];
        for (c[0] = r.lo[0]; c[0] <= r.hi[0]; ++c[0])
            for (c[1] = r.lo[1]; c[1] <= r.hi[1]; ++c[1])
                for (c[2] = r.lo[2]; c[2] <= r.hi[2]; ++c[2]) ++buckets_[bucketOf(c)];
        total += static_cast<uint32_t>(cells);
    }
    for (uint32_t b = 1; b < bucketCount; ++b) buckets_[b] += buckets_[b - 1];
    buckets_[bucketCount] = total;
    // Room for the most entries n items can make, so that the count changing as the items
    // move (and the grid with them) never allocates again.
    if (entries_.capacity() < n * kMaxCellsPerItem) entries_.reserve(n * kMaxCellsPerItem);
    entries_.resize(total);
    for (uint32_t i = 0; i < n; ++i) {
        if (isLarge_[i]) continue;
        const Range& r = ranges_[i];
        Entry e;
        e.item = i;
        for (e.cell[0] = r.lo[0]; e.cell[0] <= r.hi[0]; ++e.cell[0])
            for (e.cell[1] = r.lo[1]; e.cell[1] <= r.hi[1]; ++e.cell[1])
                for (e.cell[2] = r.lo[2]; e.cell[2] <= r.hi[2]; ++e.cell[2])
                    entries_[--buckets_[bucketOf(e.cell)]] = e;
    }

    pairsInBuckets(pairs);
    pairsWithLarge(pairs);
}

void OverlapGrid::pairsInBuckets(std::vector<std::pair<uint32_t, uint32_t>>& pairs) const {
    const uint32_t bucketCount = bucketMask_ + 1;
    for (uint32_t b = 0; b < bucketCount; ++b) {
        const uint32_t end = buckets_[b + 1];
        for (uint32_t e = buckets_[b]; e + 1 < end; ++e) {
            const Entry& x = entries_[e];
            for (uint32_t f = e + 1; f < end; ++f) {
                const Entry& y = entries_[f];
                // Another cell of the same bucket.
                if (x.cell[0] != y.cell[0] || x.cell[1] != y.cell[1] || x.cell[2] != y.cell[2]) continue;
                const uint32_t i = std::min(x.item, y.item);
                const uint32_t j = std::max(x.item, y.item);
                const Item& a = items_[i];
                const Item& c = items_[j];
                if (!(a.trigger || c.trigger) || !overlap(a, c)) continue;
                // Two boxes share every cell their overlap covers; the pair is kept in the
                // one holding the overlap's low corner only.
                const Range& ra = ranges_[i];
                const Range& rc = ranges_[j];
                bool lowCorner = true;
                for (int k = 0; k < 3; ++k)
                    lowCorner = lowCorner && x.cell[k] == std::max(ra.lo[k], rc.lo[k]);
                if (lowCorner) pairs.emplace_back(i, j);
            }
        }
    }
}

void OverlapGrid::pairsWithLarge(std::vector<std::pair<uint32_t, uint32_t>>& pairs) const {
    const uint32_t n = static_cast<uint32_t>(items_.size());
    for (uint32_t i : large_) {
        const Item& a = items_[i];
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i || (isLarge_[j] && j < i)) continue;  // two large ones meet once
            const Item& c = items_[j];
            if ((a.trigger || c.trigger) && overlap(a, c)) pairs.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
}

}  // namespace eng
