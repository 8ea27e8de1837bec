// Records a session as a replay (app/replay_file.h): a service of the world that
// hears every input event as eng::Input takes it, and at the end of each frame writes
// the frame's line (its screen size when it changed, then its events) and, every 60
// frames, the hash of the state. Windowed and headless runs are heard alike, since
// both write their input through eng::Input.
//
// Add it to a world that has not run a frame yet (the replay starts from the scene
// loaded then); its header is written when it joins, the end line when the world
// closes or finish() is called.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.h"
#include "app/headless_options.h"
#include "app/replay_file.h"
#include "app/state_hash.h"
#include "engine/core/service.h"
#include "engine/core/world.h"
#include "engine/device/input_event.h"

namespace app {

// Where a recording goes: a file, or the black box's memory.
class ReplaySink {
public:
    virtual ~ReplaySink() = default;
    virtual void write(std::string_view text) = 0;
    // After the lines of frame `tick` (and its hash, if any) were written.
    virtual void frameDone(uint64_t tick, bool hashed) {}
};

// Writes a replay to a file; false from ok() once a write failed.
class FileSink final : public ReplaySink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return ok_; }
    void write(std::string_view text) override;
    void frameDone(uint64_t tick, bool hashed) override;

private:
    std::FILE* file_ = nullptr;
    bool ok_ = false;
};

class SessionRecorder final : public eng::Service, public eng::InputListener {
public:
    static constexpr uint64_t kHashEvery = 60;  // frames

    // The session's seed, ads and stored settings before its first scene loaded
    // (Session::startStore); the rest of the header is read from the world when the
    // recorder joins it.
    SessionRecorder(const Session& session, const Options& options);
    // Another place the same lines go (before the recorder joins a world).
    template <class S>
    S& addSink(std::unique_ptr<S> sink) {
        S& s = *sink;
        sinks_.push_back(std::move(sink));
        return s;
    }

    void inputEvent(const eng::InputEvent& event) override;
    void joined() override;
    void runPhase(eng::FramePhase phase) override;
    void cleared() override { finish(); }
    // Writes the end line now (the frames after it are not recorded).
    void finish();

    uint64_t lastTick() const { return lastTick_; }

private:
    void endFrame();
    void write(std::string_view text) {
        for (auto& s : sinks_) s->write(text);
    }

    static constexpr size_t kReservedEvents = 64;
    static constexpr size_t kReservedLine = 4096;

    std::vector<std::unique_ptr<ReplaySink>> sinks_;
    ReplayHeader header_;
    ReplayStep pending_;
    std::string line_;    // the line being written, its storage kept
    StateDigest digest_;  // the last hash's, its tokens' storage kept
    glm::ivec2 screen_{0};
    uint64_t lastTick_ = 0;
    bool finished_ = false;
};

// The world's recorder, or nullptr.
inline SessionRecorder* recorder(eng::World& world) { return world.findService<SessionRecorder>(); }

// A file sink for `path`; nullptr with `error` when the file cannot be written.
std::unique_ptr<FileSink> recordingFile(const std::string& path, std::string& error);
// Starts recording `session` (opened with `options`, no frame run yet) to `path`;
// false with `error` when the file cannot be written.
bool recordSession(Session& session, const Options& options, const std::string& path, std::string& error);

}  // namespace app
