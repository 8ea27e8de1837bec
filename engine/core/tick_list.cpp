/*
 * Keeps the bit sets beside the entries in step with adding, removal, switching and squeezing, so
 * that the tick phase can find its next behaviour from the bits alone. A new entry takes the next
 * slot, and joinRun compares it with the last one to extend its run or start another, so entries
 * must reach it in slot order. setTicking mirrors each word of bits into the summary, which lets
 * the searches skip empty words. tickAll goes from run to run by the slot each run returns.
 */
#include "engine/core/tick_list.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace eng {

namespace {
constexpr uint64_t bitOf(size_t index) { return uint64_t{1} << (index & 63); }
}  // namespace

void TickList::joinRun(size_t slot, const Behaviour& b) {
    const ClassInfo& cls = b.classInfo();
    const char* address = reinterpret_cast<const char*>(&b);
    const auto stride = static_cast<ptrdiff_t>(cls.tickStride);
    RunEnd& end = runEnd_;
    bool goesOn = false;
    if (&cls == end.cls && stride != 0) {
        const ptrdiff_t step = address - end.address;
        // The second entry fixes the direction and later ones must step the same way. With stride
        // 64, addresses 1000, 936 and 872 make one downward run; its start is marked down only
        // now, as it had no direction when added.
        if (end.single && (step == stride || step == -stride)) {
            goesOn = true;
            end.single = false;
            end.down = step < 0;
            if (end.down) runsDown_[end.start >> 6] |= bitOf(end.start);
        } else {
            goesOn = !end.single && step == (end.down ? -stride : stride);
        }
    }
    if (!goesOn) {
        runStarts_[slot >> 6] |= bitOf(slot);
        end = RunEnd{&cls, address, slot};
    } else if (end.down) {
        runsDown_[slot >> 6] |= bitOf(slot);
    }
    end.address = address;
}

void TickList::add(Behaviour& behaviour) {
    ++version_;
    const size_t slot = entries_.size();
    behaviour.tickSlot_ = static_cast<uint32_t>(slot);
    entries_.push_back(&behaviour);
    if (entries_.size() > bits_.size() * 64) {
        bits_.push_back(0);
        runStarts_.push_back(0);
        runsDown_.push_back(0);
    }
    if (bits_.size() > summary_.size() * 64) summary_.push_back(0);
    joinRun(slot, behaviour);
}

void TickList::remove(const Behaviour& behaviour) {
    // The bit goes first: the tick phase would dereference a null entry whose bit was still set.
    setTicking(behaviour, false);
    entries_[behaviour.tickSlot_] = nullptr;
    ++holes_;
}

void TickList::setTicking(const Behaviour& behaviour, bool ticking) {
    ++version_;
    const size_t slot = behaviour.tickSlot_;
    const size_t word = slot >> 6;
    if (ticking) {
        bits_[word] |= bitOf(slot);
        summary_[word >> 6] |= bitOf(word);
    } else if (bits_[word] & bitOf(slot)) {
        bits_[word] &= ~bitOf(slot);
        if (bits_[word] == 0) summary_[word >> 6] &= ~bitOf(word);
    }
}

void TickList::compactIfSparse() {
    // Ten entries with five holes stay as they are; a sixth hole gets them squeezed.
    if (holes_ * 2 <= entries_.size()) return;
    size_t kept = 0;
    // Runs are worked out anew, since closing a hole joins neighbours that lie two strides apart
    // in memory.
    runEnd_ = RunEnd{};
    std::fill(runStarts_.begin(), runStarts_.end(), 0);
    std::fill(runsDown_.begin(), runsDown_.end(), 0);
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
        Behaviour* b = entries_[slot];
        if (!b) continue;
        const bool ticking = (bits_[slot >> 6] & bitOf(slot)) != 0;
        bits_[slot >> 6] &= ~bitOf(slot);
        // kept <= slot: the words written lie at or before the one being read.
        b->tickSlot_ = static_cast<uint32_t>(kept);
        entries_[kept] = b;
        if (ticking) bits_[kept >> 6] |= bitOf(kept);
        joinRun(kept, *b);
        ++kept;
    }
    entries_.resize(kept);
    bits_.resize((kept + 63) / 64);
    runStarts_.resize(bits_.size());
    runsDown_.resize(bits_.size());
    summary_.assign((bits_.size() + 63) / 64, 0);
    for (size_t word = 0; word < bits_.size(); ++word)
        if (bits_[word]) summary_[word >> 6] |= bitOf(word);
    holes_ = 0;
}

size_t TickList::firstTickingFromWord(size_t word) const {
    for (size_t group = word >> 6; group < summary_.size(); ++group) {
        uint64_t words = summary_[group];
        // In the first group, words before `word` are masked off: word 70 is bit 6 of group 1, so
        // bits 0 to 5 are dropped.
        if (group == word >> 6) words &= ~uint64_t{0} << (word & 63);
        if (!words) continue;
        const size_t found = (group << 6) | static_cast<size_t>(__builtin_ctzll(words));
        // A set summary bit promises a nonzero word here; counting the trailing zeros of zero is
        // undefined.
        return (found << 6) | static_cast<size_t>(__builtin_ctzll(bits_[found]));
    }
    return kNoMore;
}

size_t TickList::firstTickingFrom(size_t slot) const {
    const size_t word = slot >> 6;
    if (word >= bits_.size()) return kNoMore;
    if (const uint64_t bits = bits_[word] & (~uint64_t{0} << (slot & 63)))
        return (word << 6) | static_cast<size_t>(std::countr_zero(bits));
    return firstTickingFromWord(word + 1);
}

void TickList::tickAll() {
    size_t slot = firstTickingFromWord(0);
    while (slot != kNoMore) slot = entries_[slot]->classInfo().tick(*this, slot);
}

namespace detail {
size_t tickRunVirtual(TickList& list, size_t first) {
    return list.run(first, list.at(first)->classInfo().tickStride, [](Behaviour& b) { b.update(); });
}
}  // namespace detail

}  // namespace eng
