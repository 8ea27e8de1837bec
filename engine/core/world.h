// The world, the engine's kernel: every live scene object, time, the frame that drives
// them (its order is written down in engine/core/frame.h), and the services it runs
// with (physics, input, the device, stored settings, the on-screen pointer; see
// engine/core/service.h), each reached through its own accessor (eng::physics(world)...).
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
#include "engine/core/service.h"
#include "engine/core/service_table.h"
#include "engine/core/tick_list.h"

namespace eng {

class Behaviour;
class SceneLibrary;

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

// What a world is set up with. The services join the world in the order given; a
// service type given twice keeps the later one. A service not given is made as its
// stand-in when it is first asked for (see engine/core/service.h).
struct WorldServices {
    std::vector<std::unique_ptr<Service>> services;
    const SceneLibrary* scenes = nullptr;  // where scenes load from; may be null
    uint64_t seed = 1;

    WorldServices& add(std::unique_ptr<Service> service) {
        services.push_back(std::move(service));
        return *this;
    }
};

class World {
public:
    explicit World(WorldServices services = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- the kernel's own ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    GameLog& log() { return log_; }
    Random& random() { return random_; }

    // --- services ---
    // The world's service of type S, or nullptr (engine/core/service.h).
    template <class S>
    S* findService() const {
        return services_.find<S>();
    }
    // The world's service of type S; a world that has none gets S's stand-in (an S
    // made by its default constructor) now.
    template <class S>
    S& service() {
        if (S* found = findService<S>()) [[likely]]
            return *found;
        return addStandIn<S>();
    }
    template <class S>
    const S& service() const {
        return const_cast<World*>(this)->service<S>();
    }
    // Takes `service` and joins it. A service of the
    // same type the world has already is kept, and `service` dropped.
    template <class S>
    S& addService(std::unique_ptr<S> service) {
        return static_cast<S&>(addService(std::unique_ptr<Service>(std::move(service))));
    }
    Service& addService(std::unique_ptr<Service> service) { return services_.add(std::move(service), *this); }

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
    // The same in place, for what runs every frame: no copy, but an entry may be null
    // (an object freed and not yet squeezed out). Valid until an object is made or freed.
    const std::vector<GameObject*>& objectSlots() const { return creationOrder_; }
    std::vector<GameObject*> roots() const;
    GameObject* objectAt(ObjectId id) const;

    // --- messages ---
    // Calls `operation` on every behaviour of `object` that has it as a public
    // operation; returns how many received it.
    int sendMessage(GameObject& object, const std::string& operation);
    int sendMessage(GameObject& object, const std::string& operation, const std::vector<Value>& args);
    // The same for the active object named `objectName`; when there is none, warns
    // once per message and name and returns 0.
    int sendMessage(const std::string& objectName, const std::string& operation);
    int sendMessage(const std::string& objectName, const std::string& operation,
                    const std::vector<Value>& args);
    // Calls a registered operation on one component, converting the arguments;
    // false with `error` set when the class has no such operation or the arguments
    // do not fit.
    bool callOperation(Component& component, const std::string& operation, const std::vector<Value>& args,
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

    // --- the frame (see engine/core/frame.h) ---
    void runFrame();
    // runFrame is running.
    bool inFrame() const { return inFrame_; }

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

    // Out of the accessors' way: made once per world and type at most.
    template <class S>
    [[gnu::noinline, gnu::cold]] S& addStandIn() {
        return addService(std::make_unique<S>());
    }

    void startSequence(Behaviour& owner, Sequence sequence);
    void stopSequences(Behaviour& owner);
    void invoke(Behaviour& owner, const std::string& operation, double delaySeconds);
    // Move listeners: counted on the object and each ancestor (GameObject::moveListenersBelow_).
    void addMoveListener(GameObject& object);
    void removeMoveListener(GameObject& object);
    // Puts `object` on the list of moved objects, once until the list is cleared.
    void listMoved(GameObject& object) {
        if (object.movedRound_ == movedRound_) return;
        object.movedRound_ = movedRound_;
        object.movedSlot_ = static_cast<uint32_t>(moved_.size());
        moved_.push_back(&object);
    }
    // Starts a new round: the listed objects are not touched (a list of a hundred thousand
    // objects would cost as many cache misses).
    void clearMoved() {
        moved_.clear();
        ++movedRound_;
    }
    bool isListedMoved(const GameObject& object) const { return object.movedRound_ == movedRound_; }
    void componentEnabledChanged(Component& component);
    void activeChanged(GameObject& object);
    // Sets activeInHierarchy through `object`'s subtree, adding what flips to flipped_.
    void flipActive(GameObject& object, bool parentActive);
    void attachComponent(Component& component);
    GameObject* createObjectDeferred(std::string name, GameObject* parent);
    void wakeObjects(const std::vector<GameObject*>& created);

    GameObject* allocate(std::string name, GameObject* parent);
    void wakeBehaviour(Behaviour& b);
    void refreshLive(GameObject& object);
    void refreshLive(Component& c);
    void refreshTick(Behaviour& b);
    void startPending();
    void physicsSteps();
    void tickBehaviours();
    void runDueSequences();
    void runDueCalls();
    void tickEngineComponents();
    void freeDestroyed();
    void switchScene();
    void freeObject(GameObject& object);
    void resumeSequence(SequenceEntry& entry);
    void cancelSequencesOf(GameObject& object);
    // Marks the sequence ended (cancelled), once, and counts it off its object.
    void markEnded(SequenceEntry& entry);
    void compactLists();

    Time time_;
    GameLog log_;
    Random random_;
    const SceneLibrary* scenes_ = nullptr;
    ServiceTable services_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> creationOrder_;  // live objects in creation order (nulls compacted)
    // Every attached behaviour, with the ones that tick now marked; every change of
    // started_ or live_ updates the mark (refreshTick).
    TickList ticks_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;  // storage for startPending()
    std::vector<Component*> engineTicked_;
    std::vector<GameObject*> destroyQueue_;
    // The objects whose activeInHierarchy flipped, for activeChanged: each call works on
    // the entries it added (a callback may switch more objects before it is done), and
    // the storage stays for the next.
    std::vector<GameObject*> flipped_;
    std::vector<Component*> refreshing_;  // the same for refreshLive(GameObject&)
    // Objects with move listeners whose world transform changed (or that a service listed)
    // since the services last read the list; nulls are freed ones.
    std::vector<GameObject*> moved_;
    uint64_t movedRound_ = 1;  // objects start at round 0: not listed
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    std::vector<DelayedCall> calls_;
    uint64_t nextSequenceId_ = 1;
    uint64_t nextCallId_ = 1;
    bool listsDirty_ = false;
    bool inFrame_ = false;           // runFrame is running
    bool walkingSequences_ = false;  // runDueSequences walks sequences_ by index

    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::string sceneError_;
};

}  // namespace eng
