// --fresh-data under a running game: while another game process holds the data
// folder's lock, it deletes nothing and refuses with one line and exit status 2; once
// that game is gone, it clears the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Runs the real game binary as child processes on one scratch folder and judges them from outside,
// by exit status, captured standard error, the lock file and a value read from the SQLite
// database. The first child has to hold the lock and have stored its value before the second is
// started, and has to be killed and waited for before the third. environ is declared because
// posix_spawn is handed the child's environment explicitly.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the game with `args`; its standard error goes to `errFile`.
pid_t start(const std::vector<std::string>& args, const fs::path& errFile) {
    // The pointers refer to the strings in args, which outlive the spawn. The list must end with a
    // null pointer.
    std::vector<const char*> argv{TIDEBITE_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of a pid; callers see any failure as -1.
    if (posix_spawn(&pid, TIDEBITE_BINARY, &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child ends and reaps it. Death by a signal is given as 128 plus its number, so
// SIGKILL (9) gives 137 and can't pass for a normal 0 or 2.
int exitStatus(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool lockHeldByAnother(const fs::path& lockFile) {
    const int fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Tries the lock without blocking: failing to get it counts as held. If it is obtained,
    // closing the descriptor gives it up again.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// Opens read-only, so looking never creates the database. A missing file, table or row all give
// nullopt.
std::optional<int> storedInt(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const std::string q = std::string("SELECT int_value FROM settings WHERE key = '") + key + "'";
        if (sqlite3_prepare_v2(db, q.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    // Outside the if because SQLite can hand back a handle even when opening fails; closing a null
    // one does nothing.
    sqlite3_close(db);
    return out;
}

TEST(FreshData, UnderARunningGameDeletesNothingAndRefuses) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tidebite-fresh-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "settings.db", script = dir / "play.scn";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(script) << "store set unlockLevel int 5\ntick 100000000\n";

    // The running game: it stores a completion, then plays on holding the folder.
    const pid_t running =
        start({"--headless", "--data-dir", dir.string(), script.string()}, dir / "running.err");
    ASSERT_GT(running, 0);
    // Polls up to 300 times 20 ms, about 6 seconds, for both the lock and the stored value.
    // Running out of tries isn't a failure here; the assertion below reports it with the game's
    // own output.
    for (int i = 0; i < 300 && !(lockHeldByAnother(db.string() + ".lock") && storedInt(db, "unlockLevel"));
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(storedInt(db, "unlockLevel"), 5) << readFile(dir / "running.err");

    const pid_t fresh =
        start({"--headless", "--data-dir", dir.string(), "--fresh-data", "--frames", "1"}, dir / "fresh.err");
    ASSERT_GT(fresh, 0);
    EXPECT_EQ(exitStatus(fresh), 2);
    const std::string said = readFile(dir / "fresh.err");
    EXPECT_EQ(said.find("tidebite: --fresh-data: settings database " + db.string() +
                        " is in use by another running game; nothing was removed"),
              0u)
        << said;
    // The first newline must also be the last character. Empty output would pass this, since both
    // sides become npos, but it fails the prefix check above.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_TRUE(fs::exists(db));
    // SQLite's write-ahead log can hold committed writes not yet in the main file, so deleting it
    // could lose them.
    EXPECT_TRUE(fs::exists(db.string() + "-wal")) << "the running game's log of writes stays";

    // SIGKILL leaves the game no chance to save on exit, so the value read next was already
    // stored. Waiting for its end matters too: the kernel drops its lock only when the process is
    // gone.
    kill(running, SIGKILL);
    exitStatus(running);
    EXPECT_EQ(storedInt(db, "unlockLevel"), 5) << "the running game's completion is kept";

    // With no game running, the folder is cleared.
    const pid_t later =
        start({"--headless", "--data-dir", dir.string(), "--fresh-data", "--frames", "1"}, dir / "later.err");
    ASSERT_GT(later, 0);
    EXPECT_EQ(exitStatus(later), 0) << readFile(dir / "later.err");
    // Holds whether the database is gone or was made anew without the key.
    EXPECT_EQ(storedInt(db, "unlockLevel"), std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
