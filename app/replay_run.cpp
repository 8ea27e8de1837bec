/*
 * Loads a replay, opens a session set up as its header says and runs it frame by frame to an exit
 * code. replayHeadless chains loadReplay, openReplaySession and playReplay, whose code decides
 * what is printed. A differing hash or a quit signal ends the run early.
 */
#include "app/replay_run.h"

#include <fstream>
#include <ostream>

#include "app/command_context.h"
#include "app/quit_signals.h"
#include "app/replay_player.h"
#include "engine/core/input_excerpt.h"

namespace app {

bool loadReplay(const std::string& path, Replay& replay, std::string& error) {
    std::error_code ec;
    // Some standard libraries open a folder as a stream without complaint, and it would then look
    // like an empty file. The error_code form does not throw; if it fails, the open below decides.
    if (std::filesystem::is_directory(path, ec)) {
        error = eng::excerpt(path) + ": a folder, not a replay";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + eng::excerpt(path);
        return false;
    }
    return readReplay(in, path, replay, error);
}

// Three fields come from the command line; other options given there do not reach the replay, and
// fields not set here keep their defaults.
Options replayOptions(const Options& given, const ReplayHeader& h) {
    Options o;
    o.headless = given.headless;
    o.scenesDir = given.scenesDir;
    o.logFile = given.logFile;
    o.scene = h.scene;
    o.seed = h.seed;
    o.platform = h.platform;
    o.platformGiven = true;
    o.pointer = h.pointer;
    o.screenWidth = h.width;
    o.screenHeight = h.height;
    o.screenGiven = true;
    return o;
}

bool openReplaySession(const Options& given, const Replay& replay, const std::filesystem::path& executable,
                       Session& session, std::string& error) {
    Options o = replayOptions(given, replay.header);
    // The ads fill as they did where it was recorded (openSession starts them offline headless).
    o.headless = !replay.header.adsOnline;
    // Filled before the session opens and then handed over to it, so the game starts from the
    // recorded settings.
    auto store = eng::makeMemoryStore();
    for (const auto& e : replay.header.store) {
        if (e.isFloat)
            store->setFloat(e.key, e.floatValue);
        else
            store->setInt(e.key, e.intValue);
    }
    return openSession(o, executable, session, error, std::move(store));
}

int replayHeadless(const Options& options, const std::filesystem::path& executable, std::ostream& out,
                   std::ostream& err) {
    Replay replay;
    std::string error;
    if (!loadReplay(options.replay, replay, error)) {
        err << "tidebite: " << error << "\n";
        return kBadInput;
    }
    // Another build version only warns; another format version was already refused while reading.
    if (replay.header.version != buildVersion())
        err << "warning: " << eng::excerpt(options.replay) << " was recorded by version "
            << eng::excerpt(replay.header.version) << ", this is " << buildVersion() << "\n";
    Session session;
    if (!openReplaySession(options, replay, executable, session, error)) {
        err << "tidebite: " << eng::excerpt(options.replay) << ": " << error << "\n";
        return kBadInput;
    }
    std::string difference;
    size_t matched = 0;
    const int code = playReplay(*session.world, replay, difference, matched);
    if (code == kExpectationFailed) err << eng::excerpt(options.replay) << ":" << difference;
    // Signal codes are 128 + the signal, so SIGINT (2) gives 130. The test needs kNoDisplay to
    // stay the highest of the plain codes.
    if (code > kNoDisplay) err << "tidebite: stopped by " << quitSignalName(code - 128) << "\n";
    if (code != kOk) return code;
    out << "replay " << eng::excerpt(options.replay) << ": " << replay.endTick << " ticks, " << matched
        << " hashes matched\n";
    return kOk;
}

int playReplay(eng::World& world, const Replay& replay, std::string& difference, size_t& matched) {
    ReplayPlayer player(replay);
    while (!player.finished(world)) {
        if (const int signal = quitSignal()) return quitExitStatus(signal);
        player.beforeTick(world);
        world.runFrame();
        // Logged before afterTick takes the hash, whose mismatch text names the log as part of the
        // state, so the order matters.
        if (!world.sceneError().empty()) world.log().warn("scene switch failed: " + world.sceneError());
        if (!player.afterTick(world, difference)) return kExpectationFailed;
        matched = player.hashesMatched();
    }
    return kOk;
}

}  // namespace app
