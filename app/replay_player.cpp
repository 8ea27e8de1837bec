/*
 * Feeds recorded events into a world and compares its state with the recorded hashes. For each
 * frame beforeTick comes first, then the world's frame, then afterTick, because both find their
 * place from the world's frame count. Each has its own cursor into a list sorted by tick; the
 * cursors only move forward, so a player serves one pass over the replay.
 */
#include "app/replay_player.h"

#include <cstdio>

#include "app/state_hash.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "game/play/gameplay_script.h"

namespace app {

void ReplayPlayer::beforeTick(eng::World& world) {
    // The frame about to run: with 0 frames done this is tick 1, the lowest a step may have.
    const uint64_t tick = world.time().frameCount() + 1;
    while (nextStep_ < replay_.steps.size() && replay_.steps[nextStep_].tick < tick) ++nextStep_;
    if (nextStep_ == replay_.steps.size() || replay_.steps[nextStep_].tick != tick) return;
    const ReplayStep& step = replay_.steps[nextStep_++];
    // Comes before the events, so that their positions meet the new size.
    if (step.screen.x > 0) eng::device(world).setScreenSize(step.screen.x, step.screen.y);
    eng::Input& in = eng::input(world);
    using Kind = eng::InputEvent::Kind;
    for (const eng::InputEvent& e : step.events) {
        switch (e.kind) {
            case Kind::TouchDown:
                in.touchDown(e.finger, e.position);
                break;
            case Kind::TouchMove:
                in.touchMove(e.finger, e.position);
                break;
            case Kind::TouchUp:
                in.touchUp(e.finger, e.position);
                break;
            case Kind::MouseMove:
                in.mouseMove(e.position);
                break;
            case Kind::MouseDown:
                in.mousePress();
                break;
            case Kind::MouseUp:
                in.mouseRelease();
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                // Keeps a code without an eng::Key from being cast; such an event does nothing.
                if (e.code > static_cast<uint8_t>(eng::Key::D)) break;
                if (e.kind == Kind::KeyDown)
                    in.keyPress(static_cast<eng::Key>(e.code));
                else
                    in.keyRelease(static_cast<eng::Key>(e.code));
                break;
            case Kind::Suspend:
                game::pauseLevelInBackground(world);
                break;
            default:
                presses_.apply(world, e);  // the window's own presses; focus and visibility do nothing
                break;
        }
    }
}

bool ReplayPlayer::afterTick(eng::World& world, std::string& difference) {
    const uint64_t tick = world.time().frameCount();
    while (nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].tick < tick) ++nextCheck_;
    if (nextCheck_ == replay_.checks.size() || replay_.checks[nextCheck_].tick != tick) return true;
    const ReplayCheck& check = replay_.checks[nextCheck_++];
    const StateDigest now = stateDigest(world);
    if (now.total == check.total) {
        ++matched_;
        return true;
    }
    // The text takes 16 + 11 + 16 characters and a closing zero, 44 in all.
    char hashes[64];
    std::snprintf(hashes, sizeof hashes, "%016llx, recorded %016llx",
                  static_cast<unsigned long long>(now.total), static_cast<unsigned long long>(check.total));
    // The cursor is already past this check, so the one before it is at nextCheck_ - 2: at the
    // second check nextCheck_ is 2 and checks[0] is named.
    const std::string since = nextCheck_ >= 2
                                  ? "tick " + std::to_string(replay_.checks[nextCheck_ - 2].tick) + " matched"
                                  : "the first hash";
    // Starts with the line number, so that a caller can put the file name and a colon in front.
    difference = std::to_string(check.line) + ": tick " + std::to_string(tick) +
                 " is the first that differs from the recording (" + since + "; state hash " + hashes + ")";
    const std::string what = digestDifference(check.objects, world);
    difference += what.empty() ? "; the objects agree, so the clock, the stored settings or the log differ\n"
                               : "; what differs:\n" + what;
    return false;
}

}  // namespace app
