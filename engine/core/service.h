// Services: the engine's pieces that keep state of their own beside the world's objects
// (physics, input, the device, stored settings, on-screen controls). A service joins
// the frame at the phases it names; engine/core/frame.h is the one written order of
// those phases, and the world runs them in it.
//
// Lifecycle of a service:
//  - made by whoever sets the world up (WorldServices::add) or, for a service a world
//    was not given, made as its stand-in the first time its accessor asks for it
//    (eng::physics(world), eng::input(world) ...);
//  - joined(): once, when the world takes it; from then on world() is valid and the
//    phase hooks it named run every frame;
//  - the lifecycle hooks below, as the world's objects come and go;
//  - cleared(): once, when the world closes, after every object has been freed (its
//    components have let go of the service) and before any service is destroyed; the
//    services are cleared in the reverse order they joined in.
//
// A world holds at most one service of each type. Finding one is a slot read: every
// service type gets a small number of its own the first time it is asked for
// (serviceSlot<S>()), and the world keeps its services in a table by that number.
#pragma once

#include <cstdint>

namespace eng {

class Behaviour;
class GameObject;
class World;

// The frame phases a service may join (their place is in engine/core/frame.h).
enum class FramePhase : uint8_t {
    Controls,     // 2b: on-screen controls under the pointers
    PhysicsStep,  // 3: once per whole physics step of the frame
    EndFrame,     // 9: input ends its frame
};
constexpr int kFramePhaseCount = 3;

// What a service hears of besides its phases. (Moves are not told to services: the
// world keeps a list of moved objects that they read, see WorldInternals::movedObjects.)
enum ServiceHooks : uint32_t {
    kHearsPhase = 1u << 0,  // shift by the FramePhase, see phaseHook()
    // A behaviour joined an object (behaviourAttached).
    kHearsBehaviours = 1u << 9,
    // A scene switch freed the old scene's objects; the new scene's have not woken yet
    // (sceneSwitched).
    kHearsScenes = 1u << 10,
};
constexpr uint32_t phaseHook(FramePhase phase) { return kHearsPhase << static_cast<uint32_t>(phase); }

namespace detail {
uint32_t nextServiceSlot();
}

// The slot of service type S: the same for the life of the program.
template <class S>
uint32_t serviceSlot() {
    static const uint32_t slot = detail::nextServiceSlot();
    return slot;
}

class Service {
public:
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    virtual ~Service() = default;

    uint32_t slot() const { return slot_; }
    uint32_t hooks() const { return hooks_; }
    World& world() const { return *world_; }

    // --- frame phases (only the ones named in hooks) ---
    virtual void runPhase(FramePhase phase) {}

    // --- lifecycle ---
    virtual void joined() {}
    virtual void behaviourAttached(Behaviour& behaviour) {}
    virtual void sceneSwitched() {}
    virtual void cleared() {}

protected:
    // `slot` is serviceSlot<TheService>(); `hooks` the ServiceHooks it hears.
    Service(uint32_t slot, uint32_t hooks) : slot_(slot), hooks_(hooks) {}

private:
    friend class ServiceTable;
    uint32_t slot_;
    uint32_t hooks_;
    World* world_ = nullptr;
};

}  // namespace eng
