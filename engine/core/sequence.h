// Timed sequences: C++20 coroutines that a behaviour starts and the world steps.
//
// Lifecycle of one sequence:
//   1. A behaviour calls startSequence(someCoroutine()). The body runs at once, up
//      to its first co_await (or to its end).
//   2. `co_await Wait{s}` suspends it for s seconds of game time (scaled by the time
//      scale). The world resumes it in the sequence phase of the first frame whose
//      game time has reached the wake-up time; one step per sequence per frame at
//      most, so Wait{0} means "next frame".
//   3. It ends when its body returns, or is cancelled (its frame destroyed without
//      running further) when its behaviour's object is deactivated or destroyed, or
//      by Behaviour::stopAllSequences. Cancelling never runs more of the body; a
//      sequence that cancels itself finishes its current step first.
//
// A sequence body must not keep references to locals of its caller: parameters are
// copied into the coroutine frame, `this` stays valid for as long as the sequence
// can run.
#pragma once

#include <exception>
#include <utility>
#include "engine/core/compat/coroutine.h"

namespace eng {

struct Wait {
    double seconds = 0.0;  // game time; negative counts as 0
};

class Sequence {
public:
    struct promise_type {
        double pendingWait = 0.0;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always await_transform(Wait wait) {
            pendingWait = wait.seconds > 0.0 ? wait.seconds : 0.0;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // Gives up ownership of the coroutine frame (the runner takes it).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace eng
