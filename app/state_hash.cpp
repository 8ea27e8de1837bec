/*
 * Reduces the world to one 64-bit total and, if asked, a short token for each object that helps to
 * find where two states differ. A Walker goes through the scene, clock, objects, stored settings
 * and counts in a fixed order, and all the public functions share it, differing only in its flags.
 * Objects and fields are hashed on their own first and then mixed into the total, so a token
 * depends on its object alone. Any change to the order or to what is mixed makes earlier
 * recordings mismatch.
 */
#include "app/state_hash.h"

#include <algorithm>
#include <cstring>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/store/store_service.h"

namespace app {

namespace {

// Both the total and each separate object or field hash start from this value; changing it changes
// every hash and token.
constexpr uint64_t kFnvBasis = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t mixBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
    return h;
}

uint64_t mix(uint64_t h, uint64_t v) { return mixBytes(h, &v, sizeof v); }

// -0.0 compares equal to 0.0, so the assignment gives both the same bits. Only a NaN differs from
// itself, which is what the second test relies on.
uint64_t mixNumber(uint64_t h, double d) {
    if (d == 0.0) d = 0.0;                             // -0 as 0
    if (d != d) return mix(h, 0x7ff8000000000000ull);  // every NaN alike
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return mix(h, bits);
}

uint64_t mixText(uint64_t h, const std::string& s) {
    // The length goes in first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" would otherwise feed the same bytes.
    h = mix(h, s.size());
    return mixBytes(h, s.data(), s.size());
}

uint64_t mixValue(uint64_t h, const eng::Value& v) {
    // The kind is mixed before the content, so that an integer 1 and a true flag give different
    // input to the hash.
    h = mix(h, static_cast<uint64_t>(v.kind()));
    switch (v.kind()) {
        case eng::Value::Kind::Null:
            return h;
        case eng::Value::Kind::Bool:
            return mix(h, v.boolean() ? 1 : 0);
        case eng::Value::Kind::Int:
            return mix(h, static_cast<uint64_t>(v.integer()));
        case eng::Value::Kind::UInt:
            return mix(h, v.unsignedInteger());
        case eng::Value::Kind::Float:
            return mixNumber(h, v.number());
        case eng::Value::Kind::Text:
            return mixText(h, v.text());
        case eng::Value::Kind::Array:
            h = mix(h, v.size());
            for (const eng::Value& item : v.items()) h = mixValue(h, item);
            return h;
        case eng::Value::Kind::Object:
            h = mix(h, v.size());
            for (const eng::Value::Member& m : v.members()) h = mixValue(mixText(h, m.key), m.value);
            return h;
    }
    return h;
}

uint64_t mixVec(uint64_t h, const float* v, int n) {
    for (int i = 0; i < n; ++i) h = mixNumber(h, v[i]);
    return h;
}

constexpr char kHex[] = "0123456789abcdef";

// Walks the objects in the world's order, hashing each into the total and, when
// asked, writing its token (and the names its digits stand for).
class Walker {
public:
    // Tokens go into `digest`, whose strings keep their capacity from one walk to the next;
    // with `keepFields`, so do the fields' values (else one value serves every field).
    Walker(StateDigest& digest, bool tokens, bool keepFields, bool withNames = false)
        : digest_(digest), tokens_(tokens), keep_(keepFields), names_(withNames) {}

    void object(const eng::GameObject& o) {
        // Starts afresh instead of from total_, so that a change in one object leaves the tokens
        // of later objects alone.
        uint64_t own = mixText(kFnvBasis, o.name());
        own = mixText(own, o.tag());
        own = mix(own, o.activeSelf() ? 1 : 0);
        const glm::vec3 p = o.localPosition(), s = o.localScale();
        const glm::quat q = o.localRotation();
        // The pose is local, so moving a parent marks the parent and not its children. The count
        // passed below must match this array's length.
        const float pose[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
        own = mixVec(own, pose, 10);
        total_ = mix(total_, own);
        std::string* token = &scratch_;
        std::vector<std::string> fieldNames;
        if (tokens_) {
            if (objects_ == digest_.objects.size()) digest_.objects.emplace_back();
            token = &digest_.objects[objects_++];
            token->clear();
            // Folds the four 16-bit quarters into one by xor: 0x0001000200030004 gives 4^3^2^1 =
            // 4, written as "0004:".
            const auto folded = static_cast<uint16_t>(own ^ (own >> 16) ^ (own >> 32) ^ (own >> 48));
            for (int shift = 12; shift >= 0; shift -= 4) *token += kHex[(folded >> shift) & 0xf];
            *token += ':';
        }
        for (const auto& c : o.components()) {
            const eng::ClassInfo& info = c->classInfo();
            uint64_t ch = mixText(kFnvBasis, info.name);
            ch = mix(ch, c->enabled() ? 1 : 0);
            field(ch, *token);
            // Pushed in step with each field() call, so that the name at index f belongs to digit
            // f of the token.
            if (names_) fieldNames.push_back(info.name + " enabled");
            for (const auto& f : info.fields) {
                eng::Value& value = keep_ ? keptField() : value_;
                f.read(*c, value);
                const uint64_t fh = mixValue(mixText(kFnvBasis, f.name), value);
                field(fh, *token);
                if (names_) fieldNames.push_back(info.name + "." + f.name);
            }
        }
        // Recorded before the children are visited, so paths_[i] and names[i] describe the object
        // of token i.
        if (names_) {
            paths_.push_back(o.path());
            names.push_back(std::move(fieldNames));
        }
        // The child count puts the tree's shape into the total: A with child B differs from A and
        // B side by side.
        total_ = mix(total_, static_cast<uint64_t>(o.childCount()));
        // The children come last because their tokens may grow digest_.objects and move its
        // strings, which would leave the token pointer above dangling.
        for (int i = 0; i < o.childCount(); ++i) object(*o.child(i));
    }

    // One Walker serves one walk, since the total and both counters are not reset here.
    void world(eng::World& w) {
        total_ = mixText(total_, w.loadedSceneName());
        total_ = mix(total_, w.time().frameCount());
        total_ = mixNumber(total_, w.time().time());
        total_ = mixNumber(total_, w.time().timeScale());
        // The roots as World::roots() lists them, without copying the list.
        const auto isRoot = [](const eng::GameObject* o) { return o && !o->parent(); };
        const std::vector<eng::GameObject*>& slots = w.objectSlots();
        total_ = mix(total_, static_cast<uint64_t>(std::count_if(slots.begin(), slots.end(), isRoot)));
        for (const eng::GameObject* o : slots)
            if (isRoot(o)) object(*o);
        eng::store(w).forEachEntry([this](const eng::SettingsStore::Entry& e) {
            total_ = mixText(total_, e.key);
            // The 1 or 0 mixed in first keeps a float setting apart from an integer one.
            total_ = e.isFloat ? mixNumber(mix(total_, 1), e.floatValue) : mix(mix(total_, 0), e.intValue);
        });
        total_ = mix(total_, w.log().lineCount());
        total_ = mix(total_, static_cast<uint64_t>(w.runningSequenceCount()));
        digest_.total = total_;
        // Drops what an earlier, longer walk left over: after five objects and then three, the
        // last two tokens go.
        if (tokens_) digest_.objects.resize(objects_);
        if (keep_) digest_.fields.resize(fields_);
    }

    StateDigest& digest_;
    std::vector<std::string> paths_;
    std::vector<std::vector<std::string>> names;

private:
    void field(uint64_t h, std::string& token) {
        total_ = mix(total_, h);
        // Xors three hex digits of the hash into one: 0x0000000700000025 gives 5^2^7 = 0, written
        // as '0'. The total takes all 64 bits.
        if (tokens_) token += kHex[(h ^ (h >> 4) ^ (h >> 32)) & 0xf];
    }

    eng::Value& keptField() {
        // Slots are handed out in walk order, so with unchanged objects a field meets its own old
        // value again. The reference holds only until the next call, which may grow the vector.
        if (fields_ == digest_.fields.size()) digest_.fields.emplace_back();
        return digest_.fields[fields_++];
    }

    bool tokens_, keep_, names_;
    uint64_t total_ = kFnvBasis;
    size_t objects_ = 0;   // tokens written
    size_t fields_ = 0;    // fields read
    std::string scratch_;  // the token of an object when none are kept
    eng::Value value_;     // the field being read when none are kept
};

}  // namespace

// Asks for no tokens; the total is the same as a digest's, since the flags do not affect what is
// mixed into it.
uint64_t stateHash(eng::World& world) {
    StateDigest d;
    Walker w(d, false, false);
    w.world(world);
    return d.total;
}

void stateDigest(eng::World& world, StateDigest& out) {
    Walker w(out, true, true);
    w.world(world);
}

StateDigest stateDigest(eng::World& world) {
    StateDigest d;
    Walker w(d, true, false);
    w.world(world);
    return d;
}

// Compares tokens by position, so an object added or removed in the middle shifts those after it,
// and they may be reported as different too.
std::string digestDifference(const std::vector<std::string>& recorded, eng::World& world, int limit) {
    StateDigest digest;
    Walker w(digest, true, false, true);
    w.world(world);
    const std::vector<std::string>& now = w.digest_.objects;
    std::string out;
    int shown = 0, more = 0;
    const size_t common = std::min(recorded.size(), now.size());
    for (size_t i = 0; i < common; ++i) {
        if (recorded[i] == now[i]) continue;
        // With a limit of 12 and 15 differing objects, 12 are described and the other 3 only
        // counted.
        if (shown == limit) {
            ++more;
            continue;
        }
        ++shown;
        std::string what;
        if (recorded[i].compare(0, 4, now[i], 0, 4) != 0) what = "name, tag, active flag or pose";
        // Skips the four digits and the colon: "3fa2:10b" leaves "10b", one digit a field. An
        // object without components leaves nothing.
        const std::string rf = recorded[i].size() > 5 ? recorded[i].substr(5) : "";
        const std::string nf = now[i].size() > 5 ? now[i].substr(5) : "";
        if (rf.size() != nf.size()) {
            what += std::string(what.empty() ? "" : "; ") + "its components (" + std::to_string(rf.size()) +
                    " fields recorded, " + std::to_string(nf.size()) + " now)";
        } else {
            // Digits are matched to names only when both sides have equally many; otherwise an
            // index could stand for different fields.
            for (size_t f = 0; f < nf.size(); ++f)
                if (rf[f] != nf[f]) what += std::string(what.empty() ? "" : ", ") + w.names[i][f];
        }
        out += "  " + w.paths_[i] + ": " + (what.empty() ? "something" : what) + "\n";
    }
    if (more > 0) out += "  and " + std::to_string(more) + " more object(s)\n";
    if (recorded.size() != now.size()) {
        out += "  " + std::to_string(recorded.size()) + " objects recorded, " + std::to_string(now.size()) +
               " now";
        // With 10 objects recorded and 12 now, common is 10 and the path named is that of the
        // eleventh object.
        if (now.size() > common) out += " (from " + w.paths_[common] + " on)";
        out += "\n";
    }
    return out;
}

}  // namespace app
