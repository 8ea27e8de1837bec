// A session recorded through the input and played back: every hash matches, and an
// event moved by one tick is found at the first hashed tick after it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay_run.h"
#include "app/scenario_runner.h"
#include "app/session_recorder.h"

namespace {

namespace fs = std::filesystem;

class TextSink final : public app::ReplaySink {
public:
    explicit TextSink(std::string& out) : out_(out) {}
    void write(std::string_view text) override { out_ += text; }

private:
    std::string& out_;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The replay of a script run headless in `scene` with fresh stored settings.
std::string record(const std::string& scene, const std::string& script) {
    const fs::path data = fs::temp_directory_path() / ("tidebite-replay-" + std::to_string(getpid()));
    app::Options o;
    o.headless = true;
    o.scenesDir = TIDEBITE_SOURCE_SCENES;
    o.dataDir = data.string();
    o.freshData = true;
    o.scene = scene;
    std::string text, error;
    {
        app::Session session;
        EXPECT_TRUE(app::openSession(o, "", session, error)) << error;
        if (!session.world) return "";
        auto recorder = std::make_unique<app::SessionRecorder>(session, o);
        recorder->addSink(std::make_unique<TextSink>(text));
        session.world->addService(std::move(recorder));
        std::istringstream in(script);
        std::ostringstream out, err;
        app::ScenarioRunner runner(*session.world, out, err);
        EXPECT_EQ(runner.run(in, "steer.scn"), app::kOk) << err.str();
    }  // the end line is written as the world closes
    fs::remove_all(data);
    return text;
}

struct Played {
    int code = -1;
    std::string difference;
    size_t matched = 0;
    size_t hashes = 0;
};

Played play(const std::string& text) {
    Played p;
    app::Replay replay;
    std::istringstream in(text);
    std::string error;
    if (!app::readReplay(in, "r.replay", replay, error)) {
        ADD_FAILURE() << error;
        return p;
    }
    app::Options o;
    o.headless = true;
    o.scenesDir = TIDEBITE_SOURCE_SCENES;
    app::Session session;
    if (!app::openReplaySession(o, replay, "", session, error)) {
        ADD_FAILURE() << error;
        return p;
    }
    p.hashes = replay.checks.size();
    p.code = app::playReplay(*session.world, replay, p.difference, p.matched);
    return p;
}

// The replay with the first line holding `event` moved `by` ticks later; the tick it
// had comes back in `from`.
std::string moved(const std::string& text, const std::string& event, int by, uint64_t& from) {
    std::istringstream in(text);
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (!done && space != std::string::npos && line.find(event) != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(line[0]))) {
            from = std::stoull(line.substr(0, space));
            line = std::to_string(from + by) + line.substr(space);
            done = true;
        }
        out += line + "\n";
    }
    EXPECT_TRUE(done) << "no line with " << event;
    return out;
}

class RecordedSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text_ = record("Scene3", readText(TIDEBITE_SOURCE_SCENES "/../tests/replays/Scene3_steer.scn"));
    }
    static inline std::string text_;
};

TEST_F(RecordedSession, HoldsTheInputAsItReachedTheGameAndReplaysWithEveryHashMatching) {
    ASSERT_FALSE(text_.empty());
    // Fingers keep their ids; each tick with events is one line.
    EXPECT_NE(text_.find(" touch down 1 400 145\n"), std::string::npos);
    EXPECT_NE(text_.find(" touch move 0 180 96\n"), std::string::npos);
    EXPECT_NE(text_.find("\nscene Scene3\n"), std::string::npos);
    const Played p = play(text_);
    EXPECT_EQ(p.code, app::kOk) << p.difference;
    EXPECT_GE(p.hashes, 10u);
    EXPECT_EQ(p.matched, p.hashes);
}

TEST_F(RecordedSession, AnEventOneTickLaterIsFoundAtTheFirstHashAfterIt) {
    uint64_t from = 0;
    const Played p = play(moved(text_, "touch move 0 96 300", 1, from));
    ASSERT_EQ(p.code, app::kExpectationFailed);
    const uint64_t first = (from + app::SessionRecorder::kHashEvery) / app::SessionRecorder::kHashEvery *
                           app::SessionRecorder::kHashEvery;
    EXPECT_NE(p.difference.find(": tick " + std::to_string(first) + " is the first that differs"),
              std::string::npos)
        << p.difference;
    EXPECT_NE(p.difference.find("tick " + std::to_string(first - 60) + " matched"), std::string::npos);
    // The steered shark is named, by its path.
    EXPECT_NE(p.difference.find("\n  Player: "), std::string::npos) << p.difference;
    EXPECT_EQ(p.matched, static_cast<size_t>(first / 60 - 1));
}

}  // namespace
