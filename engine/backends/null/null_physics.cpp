// Physics backend for headless runs and tests that do not care about collisions:
// bodies and their poses are kept, but nothing ever touches anything.
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/physics/physics_backend.h"

namespace eng {
namespace {

// destroyBody, setPose, setEnabled and moveCharacter look their body up through find(), so a stale
// id throws here instead of passing unnoticed.
class NullPhysics final : public PhysicsBackend {
public:
    // Just the pose is stored; shape, isTrigger and enabled have no effect on later calls.
    BodyId createBody(const ShapeDesc& shape, const Pose& pose, bool isTrigger, bool enabled) override {
        const BodyId id = nextId_++;
        bodies_.emplace(id, pose);
        return id;
    }

    void destroyBody(BodyId id) override {
        find("destroyBody", id);
        bodies_.erase(id);
    }

    void setPose(BodyId id, const Pose& pose) override { find("setPose", id) = pose; }

    // The lookup is made for its check of the id; the flag is dropped.
    void setEnabled(BodyId id, bool enabled) override { find("setEnabled", id); }

    // Clearing matters when the caller reuses its vector: old pairs would otherwise read as
    // current overlaps.
    void collectTriggerOverlaps(std::vector<std::pair<BodyId, BodyId>>& pairs) override { pairs.clear(); }

    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers,
                                  BodyId ignore) override {
        return std::nullopt;
    }

    // Nothing blocks the way, so the full displacement applies: (1, 0, 0) moved by (0, 0, 2) ends
    // at (1, 0, 2).
    glm::vec3 moveCharacter(BodyId id, glm::vec3 displacement) override {
        Pose& pose = find("moveCharacter", id);
        pose.position += displacement;
        return pose.position;
    }

private:
    Pose& find(const char* where, BodyId id) {
        auto it = bodies_.find(id);
        if (it == bodies_.end()) {
            throw std::invalid_argument(std::string("PhysicsBackend::") + where + ": body " +
                                        std::to_string(id) +
                                        " does not exist (never created or already destroyed)");
        }
        return it->second;
    }

    std::unordered_map<BodyId, Pose> bodies_;
    // destroyBody gives no id back for reuse.
    BodyId nextId_ = 1;
};

}  // namespace

std::unique_ptr<PhysicsBackend> makeNullPhysics() { return std::make_unique<NullPhysics>(); }

}  // namespace eng
