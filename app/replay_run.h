// A replay file played back: the session its header asks for (scene, seed,
// platform, pointer, screen, ads, the stored settings it started with, kept in
// memory so that no data folder is touched), and the headless check of every hash.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/game_session.h"
#include "app/headless_options.h"
#include "app/replay_file.h"

namespace app {

// Reads `path`; false with `error` ("FILE:LINE: ...").
bool loadReplay(const std::string& path, Replay& replay, std::string& error);
// The options of the recorded session, with the command line's content folder and log.
Options replayOptions(const Options& given, const ReplayHeader& header);
// Opens the recorded session.
bool openReplaySession(const Options& given, const Replay& replay, const std::filesystem::path& executable,
                       Session& session, std::string& error);

// Plays `replay` into the world of its session (openReplaySession) to its end:
// kOk when every hash matched (`matched` counts them), kExpectationFailed at the
// first that differs (`difference` says where and what), 128 + the signal when one
// asked the game to quit.
int playReplay(eng::World& world, const Replay& replay, std::string& difference, size_t& matched);

// Plays the replay headless and checks its hashes: kOk when all match (one line on
// `out`), kExpectationFailed at the first that differs (what differs on `err`),
// kBadInput for a file that cannot be read or a session that cannot open.
int replayHeadless(const Options& options, const std::filesystem::path& executable, std::ostream& out,
                   std::ostream& err);

}  // namespace app
