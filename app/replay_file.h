// The replay file: what reached the game's input, tick by tick, with hashes of the
// state to check a replay against. Plain text, one record a line (the README has the
// whole format):
//
//   tidebite replay 1            the format and its version
//   version 0.1.0                the build that wrote it
//   seed 1 / scene NAME / platform android|iphone|other / pointer touch|mouse
//   screen W H / ads offline|online
//   store int|float VALUE KEY    a stored setting at the start (the key is the rest)
//   start
//   TICK EVENT; EVENT...         the events that came before frame TICK, in order
//   hash TICK TOTAL TOKEN...     the state after frame TICK (app/state_hash.h)
//   end TICK                     the last frame of the session
//
// Reading refuses what it cannot trust with the line it is on: a file cut short
// (no end line), another format or version, numbers out of range (ticks past a day of
// play, coordinates past 10^7 pixels, screens past 16384 pixels), lines longer than
// 4 MiB, bytes that are no text, too many records; it never reads more than 256 MiB.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/device/input.h"
#include "engine/device/input_event.h"
#include "engine/store/settings_store.h"

namespace app {

inline constexpr int kReplayFormatVersion = 1;
// The longest session a replay may hold: a day of ticks.
inline constexpr uint64_t kMaxReplayTicks = 60ull * 60 * 60 * 24;

struct ReplayHeader {
    std::string version;  // of the build that wrote it
    uint64_t seed = 1;
    std::string scene;
    eng::Platform platform = eng::Platform::Other;
    eng::Pointer pointer = eng::Pointer::Touch;
    int width = 800, height = 480;
    bool adsOnline = false;  // the ads filled as in a window; headless runs start with none
    std::vector<eng::SettingsStore::Entry> store;
};

// What came before one frame: a screen size (0 x 0 when unchanged), then the events.
struct ReplayStep {
    uint64_t tick = 0;
    glm::ivec2 screen{0};
    std::vector<eng::InputEvent> events;
};

struct ReplayCheck {
    uint64_t tick = 0;
    uint64_t total = 0;
    std::vector<std::string> objects;
    int line = 0;  // in the file
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayStep> steps;    // by tick, each tick once
    std::vector<ReplayCheck> checks;  // by tick
    uint64_t endTick = 0;
};

// The build's version, as a header names it.
const char* buildVersion();

// Lines as written (each with its '\n').
std::string headerText(const ReplayHeader& header);  // through "start"
std::string eventText(const eng::InputEvent& event);
std::string stepLine(const ReplayStep& step);
std::string hashLine(uint64_t tick, uint64_t total, const std::vector<std::string>& objects);
std::string endLine(uint64_t tick);
// The same lines added to the end of `out`: nothing is allocated once `out` has room.
void appendEventText(std::string& out, const eng::InputEvent& event);
void appendStepLine(std::string& out, const ReplayStep& step);
void appendHashLine(std::string& out, uint64_t tick, uint64_t total, const std::vector<std::string>& objects);

// Reads a whole replay; false with `error` as "NAME:LINE: what is wrong".
bool readReplay(std::istream& in, const std::string& name, Replay& out, std::string& error);

}  // namespace app
