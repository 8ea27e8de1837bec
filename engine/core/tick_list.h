// The frame's tick list: every attached behaviour of a world, in the order it was
// attached (which is also the order behaviours start in), with one bit each that says
// whether it ticks now: its class has an update of its own, and it has started and is
// live. The tick phase visits the set bits only, so a behaviour that is switched off,
// not started or without an update costs nothing in a frame; a summary bit for each
// word of 64 bits lets a frame pass over long stretches in which nothing ticks.
//
// Ticks are run by class: a class's run function (ClassInfo::tick) updates one
// behaviour and goes on with the next ticking ones of its run. It names the class's
// update, so the compiler inlines it and a run makes no indirect call per behaviour.
// A run is a stretch of entries of one class that also lie one after another in
// memory, upwards as the component pool cuts them when they are made together (a
// scene's behaviours, mostly) or downwards as it hands back freed ones (a scene loaded
// again): one more bit per entry marks where a new run starts, so a run
// finds its end in the bits, and walks its behaviours in place, reading nothing of a
// behaviour but what its update reads and no entry of the list but its first.
// A run re-reads the bits after an update that changed the list, so an update that
// switches, adds or deactivates later behaviours is seen by the rest of the phase.
//
// Freed behaviours leave holes; the list is squeezed once they are half of it (never
// during the tick phase).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"

namespace eng {

class TickList {
public:
    // Returned by a run when no behaviour after it ticks.
    static constexpr size_t kNoMore = ~size_t{0};
    // Ticks the ticking behaviour at `first` and those after it in its run; returns
    // the slot of the next ticking behaviour (of another run), or kNoMore.
    using RunFn = size_t (*)(TickList& list, size_t first);

    // Appends `behaviour` (not ticking) and gives it its slot.
    void add(Behaviour& behaviour);
    // Leaves a hole at its slot.
    void remove(const Behaviour& behaviour);
    void setTicking(const Behaviour& behaviour, bool ticking);
    // Squeezes the holes out once they are half the list; slots change, their order does not.
    void compactIfSparse();
    // The tick phase: every behaviour that ticks, in slot order. Behaviours added during
    // the phase have not started, so they do not tick before the next frame.
    void tickAll();

    // Runs `tick` on the ticking behaviour at `first` and on the ticking ones after it
    // in its run (what a class's RunFn does); `stride` is the class's
    // ClassInfo::tickStride. The bits of a word are read once, and again only after a
    // tick that changed the list.
    template <class Tick>
    size_t run(size_t first, size_t stride, Tick tick);

    size_t size() const { return entries_.size(); }
    // The behaviour at `slot` (< size()); null for a hole.
    const Behaviour* at(size_t slot) const { return entries_[slot]; }

private:
    // The first ticking slot in bits_[word] or a later word, or kNoMore.
    size_t firstTickingFromWord(size_t word) const;
    // The first ticking slot at or after `slot`, or kNoMore.
    size_t firstTickingFrom(size_t slot) const;
    // Marks where runs start (and which go down) for `b`, put at `slot` after the
    // entries before it.
    void joinRun(size_t slot, const Behaviour& b);

    std::vector<Behaviour*> entries_;
    std::vector<uint64_t> bits_;     // bit i: entries_[i] ticks
    std::vector<uint64_t> summary_;  // bit w: bits_[w] is not zero
    // bit i: entries_[i] starts a run (bit 0 always). A hole keeps its place in its
    // run: the entries after it have not moved.
    std::vector<uint64_t> runStarts_;
    std::vector<uint64_t> runsDown_;  // bit i: the run of entries_[i] goes down in memory
    // The last entry's run (its last entry may be a hole by now).
    struct RunEnd {
        const ClassInfo* cls = nullptr;
        const char* address = nullptr;  // of the last entry
        size_t start = 0;
        bool single = true;  // one entry so far, so no direction yet
        bool down = false;
    } runEnd_;
    size_t holes_ = 0;
    uint64_t version_ = 0;  // counts every change of entries_ and bits_
};

template <class Tick>
size_t TickList::run(size_t first, size_t stride, Tick tick) {
    // Slot s of the run lies (s - first) steps from the first.
    char* const origin = reinterpret_cast<char*>(entries_[first]);
    const bool down = (runsDown_[first >> 6] >> (first & 63)) & 1;
    const ptrdiff_t step = down ? -static_cast<ptrdiff_t>(stride) : static_cast<ptrdiff_t>(stride);
    auto behaviourAt = [&](size_t slot) -> Behaviour& {
        return *reinterpret_cast<Behaviour*>(origin + static_cast<ptrdiff_t>(slot - first) * step);
    };
    size_t word = first >> 6;
    bool ends = false;  // the run ends in `word`
    // The run's ticking slots in `word` from `from` on (a slot of `word`).
    auto runBits = [&](size_t from) {
        const uint64_t fromOn = ~uint64_t{0} << (from & 63);
        uint64_t starts = runStarts_[word] & fromOn;
        if (word == first >> 6) starts &= ~(uint64_t{1} << (first & 63));
        ends = starts != 0;
        const uint64_t before = ends ? (starts & (0 - starts)) - 1 : ~uint64_t{0};
        return bits_[word] & fromOn & before;
    };
    uint64_t bits = runBits(first);
    size_t next = first;  // where the search for the next run starts
    for (;;) {
        const size_t base = word << 6;
        if (bits == ~uint64_t{0}) {
            // All 64 entries of the word tick in this run (the usual case in a scene
            // full of one class): walked without reading the bits.
            size_t slot = base;
            char* at = reinterpret_cast<char*>(&behaviourAt(base));
            while (slot < base + 64) {
                const uint64_t seen = version_;
                tick(*reinterpret_cast<Behaviour*>(at));
                ++slot;
                at += step;
                if (version_ != seen) break;
            }
            next = slot;
            bits = slot == base + 64 ? 0 : runBits(slot);
        }
        while (bits) {
            const size_t slot = base + static_cast<unsigned>(std::countr_zero(bits));
            const uint64_t seen = version_;
            tick(behaviourAt(slot));
            bits &= bits - 1;
            next = slot + 1;
            if (version_ != seen) bits = (slot & 63) == 63 ? 0 : runBits(slot + 1);
        }
        if (ends || word + 1 >= bits_.size() || bits_[word + 1] == 0) break;
        // The next word has ticking entries: the run goes on in it up to its next start.
        ++word;
        next = word << 6;
        bits = runBits(next);
        if (bits == 0) break;
    }
    return firstTickingFrom(next);
}

namespace detail {
// Bytes from one behaviour of class T to the next one the component pool cuts after
// it; 0 for a class that does not come from the pool.
template <class T>
constexpr size_t tickStrideOf() {
    return alignof(T) > ComponentPool::kGranule ? 0 : ComponentPool::slotBytes(sizeof(T));
}
// The run function of a behaviour class T whose update() is public: T::update is
// called by its qualified name on behaviours whose class is exactly T (every
// component is made by its own class's create()).
template <class T>
size_t tickRunOf(TickList& list, size_t first) {
    return list.run(first, tickStrideOf<T>(), [](Behaviour& b) { static_cast<T&>(b).T::update(); });
}
// The same through the virtual table, for a class whose update cannot be named.
size_t tickRunVirtual(TickList& list, size_t first);
}  // namespace detail

}  // namespace eng
