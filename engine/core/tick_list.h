// The frame's tick list: every attached behaviour of a world, in the order it was
// attached (which is also the order behaviours start in), with one bit each that says
// whether it ticks now: its class has an update of its own, and it has started and is
// live. The tick phase visits the set bits only, so a behaviour that is switched off,
// not started or without an update costs nothing in a frame; a summary bit for each
// word of 64 bits lets a frame pass over long stretches in which nothing ticks.
//
// Ticks are run by class: a class's run function (ClassInfo::tick) updates one
// behaviour and goes on with the next ticking ones for as long as they are of the same
// class. It names the class's update, so the compiler inlines it and a run of one class
// makes no indirect call per behaviour. A run re-reads the list after every update, so
// an update that switches, adds or deactivates later behaviours is seen by the rest of
// the phase.
//
// Freed behaviours leave holes; the list is squeezed once they are half of it (never
// during the tick phase).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"

namespace eng {

class TickList {
public:
    // Returned by a run when no behaviour after it ticks.
    static constexpr size_t kNoMore = ~size_t{0};
    // Ticks the ticking behaviour at `first` and those after it of the same class;
    // returns the slot of the next ticking behaviour (of another class), or kNoMore.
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
    // while their class is the same (what a class's RunFn does). The bits of a word
    // are read once, and again only after a tick that changed the list.
    template <class Tick>
    size_t run(size_t first, Tick tick);

    size_t size() const { return entries_.size(); }

private:
    // The first ticking slot in bits_[word] or a later word, or kNoMore.
    size_t firstTickingFromWord(size_t word) const;

    std::vector<Behaviour*> entries_;
    std::vector<uint64_t> bits_;     // bit i: entries_[i] ticks
    std::vector<uint64_t> summary_;  // bit w: bits_[w] is not zero
    size_t holes_ = 0;
    uint64_t version_ = 0;  // counts every change of entries_ and bits_
};

template <class Tick>
size_t TickList::run(size_t slot, Tick tick) {
    const ClassInfo* cls = &entries_[slot]->classInfo();
    Behaviour* const* entries = entries_.data();  // read again after a tick that changed the list
    size_t word = slot >> 6;
    uint64_t bits = bits_[word] & (~uint64_t{0} << (slot & 63));
    for (;;) {
        const size_t base = word << 6;
        while (bits) {
            slot = base + static_cast<unsigned>(__builtin_ctzll(bits));
            Behaviour* b = entries[slot];
            if (&b->classInfo() != cls) return slot;
            const uint64_t seen = version_;
            tick(*b);
            bits &= bits - 1;
            if (version_ != seen) {
                entries = entries_.data();
                bits = bits_[word] & (~uint64_t{1} << (slot & 63));  // the bits past `slot`
            }
        }
        slot = firstTickingFromWord(word + 1);
        if (slot == kNoMore) return kNoMore;
        word = slot >> 6;
        bits = bits_[word];
    }
}

namespace detail {
// The run function of a behaviour class T whose update() is public: T::update is
// called by its qualified name on behaviours whose class is exactly T (every
// component is made by its own class's create()).
template <class T>
size_t tickRunOf(TickList& list, size_t first) {
    return list.run(first, [](Behaviour& b) { static_cast<T&>(b).T::update(); });
}
// The same through the virtual table, for a class whose update cannot be named.
size_t tickRunVirtual(TickList& list, size_t first);
}  // namespace detail

}  // namespace eng
