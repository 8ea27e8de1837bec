// kill -9 while the game completes levels over and over: after every kill the settings
// database passes PRAGMA integrity_check, no completion the game acknowledged is lost,
// and "LevelsCount" never goes backwards. The game acknowledges a completion by
// printing the stored count after the call that wrote it returned.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One run of the game on `dataDir` with `script`, killed with SIGKILL after `delay`.
// Returns what it printed on standard output before it died.
std::string runAndKill(const fs::path& dataDir, const fs::path& script, std::chrono::milliseconds delay) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string data = dataDir.string(), path = script.string();
    const char* argv[] = {TIDEBITE_BINARY, "--headless", "--data-dir", data.c_str(),
                          "--scene",       "Scene1",     path.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, TIDEBITE_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        ADD_FAILURE() << "cannot start " << TIDEBITE_BINARY;
        return {};
    }
    std::string printed;
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    const auto killAt = Clock::now() + delay;
    char buf[4096];
    while (Clock::now() < killAt) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) printed.append(buf, static_cast<size_t>(n));
        if (n == 0) break;  // it ended by itself
        if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // What it wrote before it died is still in the pipe.
    fcntl(out[0], F_SETFL, 0);
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<size_t>(n));
    close(out[0]);
    return printed;
}

// The highest count printed on a full line ("LevelsCount 17").
long lastAcknowledged(const std::string& printed) {
    long best = -1;
    size_t start = 0;
    for (size_t nl; (nl = printed.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = printed.substr(start, nl - start);
        if (line.rfind("LevelsCount ", 0) == 0) best = std::max(best, std::stol(line.substr(12)));
    }
    return best;
}

struct Stored {
    std::string integrity;
    long levelsCount = -1;  // -1: absent
};

Stored readDatabase(const fs::path& file) {
    Stored s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return s;
    }
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    };
    each("PRAGMA integrity_check",
         [&](sqlite3_stmt* st) { s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)); });
    each("SELECT int_value FROM settings WHERE key = 'LevelsCount'",
         [&](sqlite3_stmt* st) { s.levelsCount = sqlite3_column_int64(st, 0); });
    sqlite3_close(db);
    return s;
}

TEST(KillDurability, EveryAcknowledgedCompletionSurvivesKill9) {
    const fs::path dir = fs::temp_directory_path() / ("tidebite-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path script = dir / "complete.scn";
    {
        std::ofstream out(script);
        for (int i = 0; i < 5000; ++i)
            out << "call \"Gameplay Script\" GamePlay_Script.level_complete_dailoug\n"
                   "print key LevelsCount\n"
                   "load Scene1\n";
    }
    // Standard output of the game is a pipe, so it is block-buffered: a printed count
    // reaches this test late, never early, which only makes the check stricter.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(50, 700);
    long before = -1;
    int kills = 0, withProgress = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(25);
    while (kills < 24 && Clock::now() < deadline) {
        const std::string printed =
            runAndKill(dir / "data", script, std::chrono::milliseconds(delayMs(random)));
        ++kills;
        const long acked = lastAcknowledged(printed);
        SCOPED_TRACE("kill " + std::to_string(kills));
        if (!fs::exists(dir / "data" / "settings.db")) {
            // Killed before it made the file: nothing can have been acknowledged.
            EXPECT_EQ(acked, -1);
            EXPECT_EQ(before, -1);
            continue;
        }
        const Stored s = readDatabase(dir / "data" / "settings.db");
        ASSERT_EQ(s.integrity, "ok");
        EXPECT_GE(s.levelsCount, acked) << "an acknowledged completion was lost";
        EXPECT_GE(s.levelsCount, before) << "LevelsCount went backwards";
        if (s.levelsCount > before) ++withProgress;
        before = s.levelsCount;
    }
    EXPECT_GE(kills, 10);
    EXPECT_GE(withProgress, 3) << "the game should complete levels between kills (a slow build makes fewer)";
    fs::remove_all(dir);
}

}  // namespace
