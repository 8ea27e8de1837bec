// The black box: what was recorded into it is written as a replay that reads back,
// on demand and from a crash signal (in a child process that then dies of it).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/black_box.h"
#include "app/replay_file.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("tidebite-blackbox-" + std::to_string(getpid()));
    Folder() { fs::remove_all(path); }
    ~Folder() { fs::remove_all(path); }
};

// A header, then one tick line and one hash line for each of `ticks` frames.
void fill(app::BlackBox& box, uint64_t ticks) {
    app::ReplayHeader h;
    h.version = app::buildVersion();
    h.scene = "Scene1";
    box.write(app::headerText(h));
    for (uint64_t t = 1; t <= ticks; ++t) {
        app::ReplayStep s;
        s.tick = t;
        s.events.push_back({eng::InputEvent::Kind::TouchMove, 0, 0, {static_cast<float>(t), 2}});
        box.write(app::stepLine(s));
        box.write(app::hashLine(t, t * 31, {}));
        box.frameDone(t, true);
    }
}

bool readBack(const fs::path& file, app::Replay& r, std::string& error) {
    std::ifstream in(file);
    return app::readReplay(in, file.string(), r, error);
}

TEST(BlackBox, SavedOnDemandItReadsBackUpToItsLastFrame) {
    Folder dir;
    app::BlackBox box(dir.path / "data");
    fill(box, 5);
    std::string error;
    const std::string path = box.save(error);
    ASSERT_FALSE(path.empty()) << error;
    EXPECT_EQ(fs::path(path).parent_path(), dir.path / "data");
    app::Replay r;
    ASSERT_TRUE(readBack(path, r, error)) << error;
    EXPECT_EQ(r.endTick, 5u);
    ASSERT_EQ(r.steps.size(), 5u);
    EXPECT_EQ(r.steps[4].events[0].position.x, 5.0f);
}

TEST(BlackBox, AFullBoxKeepsWholeLinesAndStillReads) {
    Folder dir;
    app::BlackBox box(dir.path, 600);  // room for the header and a few frames
    fill(box, 50);
    EXPECT_TRUE(box.full());
    std::string error;
    const std::string path = box.save(error);
    app::Replay r;
    ASSERT_TRUE(readBack(path, r, error)) << error;
    EXPECT_GT(r.steps.size(), 0u);
    EXPECT_LT(r.steps.size(), 50u);
    EXPECT_GE(r.endTick, r.steps.back().tick);
}

TEST(BlackBox, ACrashSignalWritesItAndStillEndsTheProcess) {
    Folder dir;
    std::string crashFile;
    for (const int signal : {SIGSEGV, SIGABRT}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            app::BlackBox box(dir.path / std::to_string(signal));
            box.catchCrashes();
            fill(box, 3);
            const std::string& path = box.crashPath();
            if (write(fds[1], path.data(), path.size()) < 0) _exit(2);
            close(fds[1]);
            const rlimit noCore{0, 0};  // the test wants the signal, not a core file
            setrlimit(RLIMIT_CORE, &noCore);
            raise(signal);
            _exit(0);  // not reached
        }
        close(fds[1]);
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        ASSERT_GT(n, 0);
        app::Replay r;
        std::string error;
        ASSERT_TRUE(readBack(std::string(buf, static_cast<size_t>(n)), r, error)) << error;
        EXPECT_EQ(r.endTick, 3u);
        EXPECT_EQ(r.steps.size(), 3u);
    }
}

}  // namespace
