// Broadphase for trigger scans: finds the pairs of axis-aligned boxes that overlap,
// among pairs with at least one trigger, in time proportional to the boxes and pairs.
//
// Rebuilt from scratch on every call: the boxes sit in one array, are spread over a
// hashed uniform grid whose cell is twice the median box size, and each cell's boxes
// are tested against each other. Boxes that would span more than a few cells (a
// seabed, a wall) are kept aside and tested against every box. Nothing is allocated
// once the buffers have grown to the largest count seen.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

class OverlapGrid {
public:
    struct alignas(32) Item {  // one to a half line, so that a scan over them reads no line twice
        glm::vec3 lo{0.0f};    // box corners, world units; lo <= hi on every axis, finite
        glm::vec3 hi{0.0f};
        uint32_t key = 0;  // the caller's value, handed back unchanged
        bool trigger = false;
    };

    // The boxes of the next findPairs; the caller clears and fills it.
    std::vector<Item>& items() { return items_; }

    // Every pair of items whose boxes overlap or touch (closed intervals) and of which at
    // least one is a trigger, each exactly once, as indices into items() (first < second).
    // `pairs` is replaced; its storage is reused. Order unspecified.
    void findPairs(std::vector<std::pair<uint32_t, uint32_t>>& pairs);

private:
    struct Range {  // cells covered by an item, inclusive
        int32_t lo[3];
        int32_t hi[3];
    };
    struct Entry {  // one item in one cell
        int32_t cell[3];
        uint32_t item;
    };

    void chooseCellSize();
    Range rangeOf(const Item& item) const;
    uint32_t bucketOf(const int32_t cell[3]) const;
    void pairsInBuckets(std::vector<std::pair<uint32_t, uint32_t>>& pairs) const;
    void pairsWithLarge(std::vector<std::pair<uint32_t, uint32_t>>& pairs) const;

    std::vector<Item> items_;
    float inverseCell_ = 1.0f;
    glm::vec3 origin_{0.0f};  // a corner of cell (0, 0, 0)
    uint32_t bucketMask_ = 0;
    uint32_t rowStride_ = 1;         // buckets between a cell and the one next to it in z
    std::vector<float> sizes_;       // scratch for the median
    std::vector<Range> ranges_;      // by item
    std::vector<uint32_t> large_;    // items kept out of the grid, ascending
    std::vector<uint8_t> isLarge_;   // by item
    std::vector<uint32_t> buckets_;  // start of each bucket in entries_, then one past the last
    std::vector<Entry> entries_;
};

}  // namespace eng
