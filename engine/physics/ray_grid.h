// Boxes in a hashed uniform grid that is kept up to date as they move, for ray casts
// through a crowd: a ray walks the cells it crosses from its start, nearest first, and
// hears of each box it enters before its reach, so it touches the few boxes along it
// and the memory of nothing else, however many there are.
//
// The cell is twice the median box size, chosen when the grid is laid out; the layout
// is redone when the number of boxes has changed a lot since. A box that would span
// more than 64 cells (a seabed, a wall) is kept aside and visited by every ray.
// A box moved inside the cells it already covers only has its corners rewritten.
// Nothing is allocated once the storage has grown to the largest count seen.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

class RayGrid {
public:
    // What a ray hands its candidates to.
    class Visitor {
    public:
        // A box that the ray enters before its reach; returns the reach from now on (world
        // units from the ray's start; it may only shrink). Each box is visited at most once
        // a ray, in no particular order.
        virtual float visit(uint32_t key) = 0;

    protected:
        ~Visitor() = default;
    };

    // Puts `key` (a small number: storage is kept by key) in the grid with the box from
    // `lo` to `hi`, or moves it there. The corners must be finite and lo <= hi.
    void set(uint32_t key, glm::vec3 lo, glm::vec3 hi);
    void remove(uint32_t key);
    bool contains(uint32_t key) const { return key < boxes_.size() && boxes_[key].state != State::Absent; }
    size_t size() const { return count_; }

    // Walks the segment from `origin` along `unit` (length 1) for `length` units: every
    // box that the segment enters before the visitor's reach is visited. Boxes are grown
    // by nothing, so a caller that wants hits on a shape found keeps the shape inside its
    // box with room to spare for rounding. False when the walk gives up (it would cross
    // more than `maxCells` cells, as a long ray through a grid spread thin does, or the
    // coordinates are too far out for cells): the caller then drops what it was told
    // and asks another way.
    bool cast(glm::vec3 origin, glm::vec3 unit, float length, Visitor& visitor, int maxCells = 4096);

private:
    enum class State : uint8_t { Absent, Waiting, InCells, Large };  // Waiting: until the layout
    // What a ray reads of a box, apart from the rest so that a walk touches one line a box.
    struct alignas(32) Corners {
        glm::vec3 lo{0.0f};
        glm::vec3 hi{0.0f};
        uint32_t stamp = 0;  // the last ray that saw it
    };
    struct Box {
        int32_t cellLo[3] = {0, 0, 0};  // cells covered, inclusive (InCells only)
        int32_t cellHi[3] = {0, 0, 0};
        uint32_t largeSlot = 0;  // index in large_ (Large only)
        State state = State::Absent;
    };
    struct Candidate {  // a box a ray enters, and where
        float enter;
        uint32_t key;
    };
    struct Entry {  // one box in one bucket's chain
        uint32_t key;
        uint32_t next;
    };
    static constexpr uint32_t kNone = ~uint32_t{0};

    int32_t cellOf(float v, int axis) const;
    uint32_t bucketOf(int32_t x, int32_t y, int32_t z) const;
    // Files the box in its cells, or among the large ones.
    void place(uint32_t key, Box& box, const Corners& corners);
    void unplace(uint32_t key, Box& box);
    void link(uint32_t key, uint32_t bucket);
    void unlink(uint32_t key, uint32_t bucket);
    // Chooses the cell for the boxes there are and files them all again.
    void layOut();

    std::vector<Box> boxes_;        // by key
    std::vector<Corners> corners_;  // by key
    size_t count_ = 0;
    size_t laidOutFor_ = 0;  // count_ at the last layOut; 0 before the first
    float cell_ = 1.0f;
    float inverseCell_ = 1.0f;
    glm::vec3 origin_{0.0f};                      // a corner of cell (0, 0, 0)
    glm::vec3 boundsLo_{0.0f}, boundsHi_{-1.0f};  // around every box in cells, since the layout
    uint32_t bucketMask_ = 0;                     // buckets_.size() - 1
    std::vector<uint32_t> heads_;                 // by bucket: first entry, or kNone
    std::vector<Entry> entries_;                  // chains; free entries are chained from freeEntry_
    uint32_t freeEntry_ = kNone;
    size_t usedEntries_ = 0;
    std::vector<uint32_t> large_;             // keys of the large boxes
    std::vector<float> sizes_;                // scratch for the median
    std::vector<Candidate> candidates_;       // scratch for one cell's
    std::vector<Candidate> largeCandidates_;  // scratch for the large boxes a ray enters
    uint32_t ray_ = 0;
};

}  // namespace eng
