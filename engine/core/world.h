// The world: every live scene object, the engine services the game calls, and the
// frame that drives them (the frame's order is written down in engine/core/frame.h).
//
// One World is one running game. It is not thread-safe: everything runs on the
// thread that calls runFrame().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_log.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/core/tick_list.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/physics/physics_backend.h"
#include "engine/store/settings_store.h"
#include "engine/widgets/screen_pointer.h"

namespace eng {

class Behaviour;
class Collider;
class SceneLibrary;
struct RaycastHit;

// Game time. Frame ticks run at a fixed 60 Hz of real time; the game time of a frame
// is 1/60 s times the global time scale.
class Time {
public:
    static constexpr double kTickSeconds = 1.0 / 60.0;
    static constexpr double kPhysicsStep = 0.02;  // seconds of game time per physics step

    float timeScale() const { return timeScale_; }
    // Negative values count as 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Game seconds of the current frame (1/60 x time scale).
    float deltaTime() const { return frameDelta_; }
    float unscaledDeltaTime() const { return static_cast<float>(kTickSeconds); }
    // Game seconds since the world began (double, so 1e-7 scaled frames still add up).
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frame_; }

private:
    friend class World;
    float timeScale_ = 1.0f;
    float frameDelta_ = 0.0f;  // kept as a float: every update reads it
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    uint64_t frame_ = 0;
};

struct RaycastHit {
    Collider* collider = nullptr;  // never null in a hit
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

struct WorldServices {
    std::unique_ptr<SettingsStore> store;     // default: in memory
    std::unique_ptr<PhysicsBackend> physics;  // default: no collisions
    const SceneLibrary* scenes = nullptr;     // where scenes load from; may be null
    uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldServices services = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- services ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Device& device() { return device_; }
    const Device& device() const { return device_; }
    GameLog& log() { return log_; }
    Random& random() { return random_; }
    SettingsStore& store() { return *store_; }
    const SettingsStore& store() const { return *store_; }
    PhysicsBackend& physics() { return *physics_; }

    // --- objects ---
    // A new active root object; its components are added with addComponent.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Queues the object and its subtree for freeing at the end of the frame.
    void destroy(GameObject* object);
    // The first object active in the hierarchy with exactly this name, in creation
    // order; nullptr when none.
    GameObject* find(const std::string& name) const;
    // Every live object (destroyed ones until freed), creation order.
    std::vector<GameObject*> objects() const;
    std::vector<GameObject*> roots() const;
    GameObject* objectAt(ObjectId id) const;

    // --- messages ---
    // Calls `operation` on every behaviour of `object` that has it as a public
    // operation; returns how many received it.
    int sendMessage(GameObject& object, const std::string& operation);
    int sendMessage(GameObject& object, const std::string& operation, const std::vector<Json>& args);
    // The same for the active object named `objectName`; when there is none, warns
    // once per message and name and returns 0.
    int sendMessage(const std::string& objectName, const std::string& operation);
    int sendMessage(const std::string& objectName, const std::string& operation,
                    const std::vector<Json>& args);
    // Calls a registered operation on one component, converting the arguments;
    // false with `error` set when the class has no such operation or the arguments
    // do not fit.
    bool callOperation(Component& component, const std::string& operation, const std::vector<Json>& args,
                       std::string& error);

    // --- scenes ---
    // Asks for `name` to replace the current scene at the end of this frame.
    void loadScene(const std::string& name) {
        pendingScene_ = name;
        hasPendingScene_ = true;
    }
    const std::string& loadedSceneName() const { return sceneName_; }
    bool hasPendingSceneLoad() const { return hasPendingScene_; }
    // Replaces the scene now (outside of a frame): for start-up and tools. False with
    // the reason in `error` when the scene cannot be loaded; the world then keeps the
    // objects it had, and nothing of the bad scene.
    bool loadSceneNow(const std::string& name, std::string& error);
    // The last scene switch that failed, or empty.
    const std::string& sceneError() const { return sceneError_; }
    const SceneLibrary* sceneLibrary() const { return scenes_; }

    // --- physics queries ---
    // Sees every collider where it is now. A collider's shape edited inside a frame
    // after that frame's first ray or character move is seen from the next physics step.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      bool hitTriggers = true);

    // --- the frame (see engine/core/frame.h) ---
    void runFrame();

    // Timed sequences running now, over every behaviour.
    int runningSequenceCount() const;

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct SequenceEntry {
        uint64_t id;
        Behaviour* owner;
        ObjectRef ownerObject;
        Sequence::Handle handle;
        double wakeAt;
        uint64_t lastStepFrame;
        bool cancelled = false;
        bool running = false;
    };
    struct DelayedCall {
        uint64_t id;
        Behaviour* owner;
        ObjectRef ownerObject;
        std::string operation;
        double dueAt;
    };

    // The engine's own pieces reach the calls below through engine/core/world_internal.h.
    friend class WorldInternals;

    void startSequence(Behaviour& owner, Sequence sequence);
    void stopSequences(Behaviour& owner);
    void invoke(Behaviour& owner, const std::string& operation, double delaySeconds);
    void registerCollider(Collider& collider);
    void unregisterCollider(Collider& collider);
    // Called when the world transform of `object` changed and it or a descendant has a
    // collider: its own colliders get their pose pushed at the next sync.
    void collidersMoved(GameObject& object);
    void shapeEdited(Collider& collider);
    // Relinks the object's list of registered colliders, in component order.
    void linkColliders(GameObject& object);
    // The registered collider of a body, or nullptr.
    Collider* colliderOf(BodyId body) const {
        return body < colliderOfBody_.size() ? colliderOfBody_[body] : nullptr;
    }
    void componentEnabledChanged(Component& component);
    void activeChanged(GameObject& object);
    void attachComponent(Component& component);
    GameObject* createObjectDeferred(std::string name, GameObject* parent);
    void wakeObjects(const std::vector<GameObject*>& created);
    void syncPhysics();
    // What a ray or a character move needs: syncPhysics, except that inside a frame the
    // shape-edit scan runs for the frame's first query only (later queries of the frame
    // see every move, and shape edits made before that first query).
    void syncForQuery();
    void syncShapes();
    void syncPoses();

    GameObject* allocate(std::string name, GameObject* parent);
    void wakeBehaviour(Behaviour& b);
    void refreshLive(GameObject& object);
    void refreshLive(Component& c);
    void refreshTick(Behaviour& b);
    void startPending();
    void physicsSteps();
    void physicsStep();
    void tickBehaviours();
    void runDueSequences();
    void runDueCalls();
    void tickEngineComponents();
    void freeDestroyed();
    void switchScene();
    void freeObject(GameObject& object);
    void resumeSequence(SequenceEntry& entry);
    void cancelSequencesOf(GameObject& object);
    void compactLists();
    void compactColliders();
    // A trigger contact as the behaviours on `self` hear of it.
    enum class ContactPhase { Enter, Stay, Exit };
    void deliverContact(Collider& self, Collider& other, ContactPhase phase);

    Time time_;
    Input input_;
    ScreenPointer pointer_;
    Device device_;
    GameLog log_;
    Random random_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<PhysicsBackend> physics_;
    const SceneLibrary* scenes_ = nullptr;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> creationOrder_;  // live objects in creation order (nulls compacted)
    // Every attached behaviour, with the ones that tick now marked; every change of
    // started_ or live_ updates the mark (refreshTick).
    TickList ticks_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;  // storage for startPending()
    std::vector<Component*> engineTicked_;
    std::vector<Collider*> colliders_;  // registration order; nulls are holes (see unregisterCollider)
    size_t colliderHoles_ = 0;
    // By body id (ids count up from 1, see physics_backend.h); null for bodies of no collider.
    std::vector<Collider*> colliderOfBody_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    std::vector<DelayedCall> calls_;
    std::vector<std::pair<BodyId, BodyId>> contacts_;  // overlapping pairs after the last step, sorted
    // Per-step scratch lists, kept so that a steady step allocates nothing.
    struct ContactReport {
        BodyId firstBody, secondBody;
        ContactPhase phase;
    };
    std::vector<std::pair<BodyId, BodyId>> overlaps_;
    std::vector<ContactReport> contactReports_;
    std::vector<Behaviour*> contactReceivers_;
    std::vector<Collider*> staleColliders_;
    std::vector<Collider*> editedColliders_;  // shape set since the last sync; nulls are unregistered ones
    // Objects whose colliders' poses wait for the next sync; nulls are ones that lost them.
    std::vector<GameObject*> movedObjects_;
    uint64_t nextSequenceId_ = 1;
    uint64_t nextCallId_ = 1;
    bool listsDirty_ = false;
    bool inFrame_ = false;            // runFrame is running
    uint64_t shapesSyncedFrame_ = 0;  // the frame whose first query scanned the shapes

    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::string sceneError_;
};

}  // namespace eng
