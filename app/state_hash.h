// A hash of the game's state, for checking that a replay plays as its recording did:
// the scene, the clock, every object (name, tag, active flag, its local pose as
// stored, each component's enabled flag and fields), the stored settings and the
// counts of log lines and running sequences. Numbers are hashed by their exact bit
// patterns (a negative zero as zero, every NaN alike), texts by their bytes, in the
// world's own order (roots, each followed by its children; fields as their class
// lists them), so the same state hashes the same in every build and on every
// platform; no pointer or unordered container's order goes into it.
//
// Beside the total, a digest says where two states differ: one token an object, in
// the same order, "PPPP:FF...": four hex digits of the object's own name, tag,
// active flag and pose, then one hex digit a field (a component's enabled flag
// counts as its first field). Two states with different totals point at the objects
// and fields whose digits differ (a field changed in a way its one digit misses is
// missed one time in sixteen; the total never misses it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/core/world.h"

namespace app {

struct StateDigest {
    uint64_t total = 0;
    std::vector<std::string> objects;  // one token an object
    // Each field as last read, in the order hashed, when the digest is made into a kept
    // one: read into again the next time, so that a field keeps its text's or list's
    // storage from one hash to the next.
    std::vector<eng::Value> fields;
};

// The total alone.
uint64_t stateHash(eng::World& world);
// The total and the objects' tokens.
StateDigest stateDigest(eng::World& world);
// The same into `out`, reusing its tokens' and fields' storage: once it has held a
// digest of the same objects, another allocates nothing (fields that grew longer, or
// objects come or gone, make what they need).
void stateDigest(eng::World& world, StateDigest& out);

// What differs between a recorded digest and the world now, in a few lines (objects
// by path, fields as Class.field, at most `limit` objects); empty when the tokens
// agree.
std::string digestDifference(const std::vector<std::string>& recorded, eng::World& world, int limit = 12);

}  // namespace app
