// The physics world: a world's colliders, the bodies they are in the physics backend,
// the trigger contacts between them, ray casts and character moves. It steps once per
// whole physics step of the frame (phase 3 of engine/core/frame.h): poses of the
// colliders that moved are pushed, overlaps are found, and trigger enter / stay / exit
// reports go to the behaviours of the colliders' objects, after the backend's step and
// never from inside it.
//
// A world's physics world is eng::physics(world); a world set up without one gets one
// with the stand-in backend (no collisions) the first time it is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/service.h"
#include "engine/core/world.h"
#include "engine/physics/body_table.h"
#include "engine/physics/shapes.h"

namespace eng {

class Collider;
class PhysicsBackend;

struct RaycastHit {
    Collider* collider = nullptr;  // never null in a hit
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld final : public Service {
public:
    // With the stand-in backend: no collisions.
    PhysicsWorld();
    // `backend` null: the stand-in.
    explicit PhysicsWorld(std::unique_ptr<PhysicsBackend> backend);
    ~PhysicsWorld() override;

    PhysicsBackend& backend() { return *backend_; }

    // Sees every collider where it is now. A collider's shape edited inside a frame
    // after that frame's first ray or character move is seen from the next physics step.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      bool hitTriggers = true);

    // --- what colliders call (engine/physics/collider.cpp) ---
    void registerCollider(Collider& collider);
    void unregisterCollider(Collider& collider);
    // One of the colliders of `object` switched: its colliders get their pose and switch
    // pushed at the next sync.
    void collidersMoved(GameObject& object);
    // A shape field of a registered collider was set: the next sync checks it.
    void shapeEdited(Collider& collider);
    // Rebuilds colliders whose shape was edited and pushes the poses of the colliders
    // of the objects that moved since the last sync (the world's list of moved objects)
    // into the backend.
    void syncPhysics();
    // What a ray or a character move needs: syncPhysics, except that inside a frame the
    // shape-edit scan runs for the frame's first query only (later queries of the frame
    // see every move, and shape edits made before that first query).
    void syncForQuery();
    // The registered collider of a body, or nullptr.
    Collider* colliderOf(BodyId body) const { return colliderOfBody_.get(body); }

    void runPhase(FramePhase phase) override;
    void behaviourAttached(Behaviour& behaviour) override;
    void sceneSwitched() override;

private:
    // What the physics world keeps of one object, by the object's slot: its registered
    // colliders, in component order (Collider::nextOnObject_).
    struct ObjectColliders {
        Collider* first = nullptr;
    };
    enum class ContactPhase { Enter, Stay, Exit };
    struct ContactReport {
        BodyId firstBody, secondBody;
        ContactPhase phase;
    };

    ObjectColliders& entryOf(const GameObject& object);
    // Relinks the object's list of registered colliders, in component order.
    void linkColliders(GameObject& object);
    void compactColliders();
    void syncShapes();
    void syncPoses();
    void step();
    // A trigger contact as the behaviours on `self` hear of it.
    void deliverContact(Collider& self, Collider& other, ContactPhase phase);

    std::unique_ptr<PhysicsBackend> backend_;
    std::vector<Collider*> colliders_;  // registration order; nulls are holes (see unregisterCollider)
    size_t colliderHoles_ = 0;
    // By body id (ids count up from 1, see physics_backend.h); null for bodies of no collider.
    BodyTable<Collider*> colliderOfBody_{nullptr};
    std::vector<ObjectColliders> byObject_;            // by object slot (ObjectId::index)
    std::vector<std::pair<BodyId, BodyId>> contacts_;  // overlapping pairs after the last step, sorted
    // Per-step scratch lists, kept so that a steady step allocates nothing.
    std::vector<std::pair<BodyId, BodyId>> overlaps_;
    std::vector<ContactReport> contactReports_;
    std::vector<Behaviour*> contactReceivers_;
    std::vector<Collider*> staleColliders_;
    std::vector<Collider*> editedColliders_;  // shape set since the last sync; nulls are unregistered ones
    uint64_t shapesSyncedFrame_ = 0;          // the frame whose first query scanned the shapes
};

// The physics world of `world`.
inline PhysicsWorld& physics(World& world) { return world.service<PhysicsWorld>(); }

}  // namespace eng
