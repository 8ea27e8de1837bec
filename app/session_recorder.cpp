/*
 * Turns a running session into replay text and hands each piece to every sink. Header values come
 * partly from the constructor and partly from joined, which writes the header and starts
 * listening; inputEvent then gathers events in pending_ until endFrame writes them and, on some
 * ticks, a state hash. Sinks must be added before the recorder joins, or they miss the header.
 * finish writes the end line and detaches from the input.
 */
#include "app/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/state_hash.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/store/store_service.h"

namespace app {

// Mode "wb" empties an existing file. ok_ can be set from file_ here because file_ is declared
// before it in the class.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), ok_(file_ != nullptr) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::write(std::string_view text) {
    if (ok_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) ok_ = false;
}

void FileSink::frameDone(uint64_t, bool hashed) {
    // Once a second of play: what was played so far is on disk should the game stop.
    if (hashed && ok_ && std::fflush(file_) != 0) ok_ = false;
}

SessionRecorder::SessionRecorder(const Session& session, const Options& options)
    : Service(eng::serviceSlot<SessionRecorder>(), eng::phaseHook(eng::FramePhase::EndFrame)) {
    header_.seed = options.seed;
    header_.adsOnline = !options.headless;  // openSession starts them offline headless
    for (const auto& e : session.startStore) {
        // A key that would break its line cannot be kept (the game writes none).
        const bool plain = std::none_of(e.key.begin(), e.key.end(), [](char c) {
            // Without the cast, a byte from 0x80 up, as in UTF-8 text, would be negative where
            // char is signed and pass for a control character.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (plain && !e.key.empty() && e.key.front() != ' ' && e.key.front() != '\t')
            header_.store.push_back(e);
        else
            session.world->log().warn(
                "the recording leaves out a stored setting whose key is not plain text");
    }
}

void SessionRecorder::joined() {
    eng::World& w = world();
    header_.version = buildVersion();
    header_.scene = w.loadedSceneName();
    const eng::Input& in = eng::input(w);
    header_.platform = in.platform();
    header_.pointer = in.pointer();
    header_.width = eng::device(w).screenWidth();
    header_.height = eng::device(w).screenHeight();
    // The header already holds this size, so the first frame writes one only if it has changed
    // since.
    screen_ = {header_.width, header_.height};
    // Room for a busy frame's events and lines, so that steady frames allocate nothing.
    pending_.events.reserve(kReservedEvents);
    line_.reserve(kReservedLine);
    lastTick_ = w.time().frameCount();
    write(headerText(header_));
    eng::input(w).setListener(this);
}

void SessionRecorder::inputEvent(const eng::InputEvent& event) {
    if (!finished_) pending_.events.push_back(event);
}

void SessionRecorder::runPhase(eng::FramePhase phase) {
    if (phase == eng::FramePhase::EndFrame && !finished_) endFrame();
}

void SessionRecorder::endFrame() {
    eng::World& w = world();
    pending_.tick = lastTick_ = w.time().frameCount();
    const glm::ivec2 size{eng::device(w).screenWidth(), eng::device(w).screenHeight()};
    // A width of 0 in pending_.screen means no change; it is reset below so that one resize is
    // written once.
    if (size != screen_) pending_.screen = screen_ = size;
    if (pending_.screen.x > 0 || !pending_.events.empty()) {
        line_.clear();
        appendStepLine(line_, pending_);
        write(line_);
    }
    pending_.events.clear();
    pending_.screen = {0, 0};
    // Ticks 60 and 120 are hashed, 61 is not. The hash line comes after the step line of its own
    // tick.
    const bool hashed = lastTick_ % kHashEvery == 0;
    if (hashed) {
        stateDigest(w, digest_);
        line_.clear();
        appendHashLine(line_, lastTick_, digest_.total, digest_.objects);
        write(line_);
    }
    for (auto& s : sinks_) s->frameDone(lastTick_, hashed);
}

// Works once, though both cleared and a direct call lead here. Events gathered since the last
// endFrame are not written.
void SessionRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    write(endLine(lastTick_));
    // Passing true makes a FileSink flush the end line at once.
    for (auto& s : sinks_) s->frameDone(lastTick_, true);
    if (eng::World* w = &world(); w->findService<eng::Input>()) eng::input(*w).setListener(nullptr);
}

std::unique_ptr<FileSink> recordingFile(const std::string& path, std::string& error) {
    auto sink = std::make_unique<FileSink>(path);
    if (sink->ok()) return sink;
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
}

bool recordSession(Session& session, const Options& options, const std::string& path, std::string& error) {
    auto sink = recordingFile(path, error);
    if (!sink) return false;
    auto recorder = std::make_unique<SessionRecorder>(session, options);
    // The sink goes in before addService, since the header is written on joining.
    recorder->addSink(std::move(sink));
    session.world->addService(std::move(recorder));
    return true;
}

}  // namespace app
