// Settings kept in an SQLite file. Everything is read into the shared cache
// (engine/store/cached_store.h) when the file is opened, so reads never touch the
// disk; every write goes to the cache and is then committed to the file (autocommit,
// WAL + synchronous=FULL) before the call returns.
//
// Keys come from outside the program (tools, hand-edited files), so they only ever
// reach SQLite as bound parameters of prepared statements.
#include "engine/backends/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/cached_store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Warn = std::function<void(const std::string&)>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "is_float INTEGER NOT NULL, "
    "int_value INTEGER, "
    "float_value REAL)";
// PRAGMA table_info rows of the table above, as "name type notnull pk".
constexpr const char* kExpectedColumns =
    "key TEXT 1 1|is_float INTEGER 1 0|int_value INTEGER 0 0|float_value REAL 0 0|";

constexpr const char* kUpsert =
    "INSERT INTO settings(key, is_float, int_value, float_value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET is_float = excluded.is_float, "
    "int_value = excluded.int_value, float_value = excluded.float_value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, is_float, int_value, float_value FROM settings";

// How long a write waits for another process holding the file's lock.
constexpr int kBusyTimeoutMs = 2000;

// The longest any one statement may run (waiting for a lock apart). Ours take well
// under a millisecond on a settings file; one that runs on (a trigger or view that
// never ends, put in the file by someone else while the game runs) is interrupted
// and counts as a refused write, so the game never hangs on its settings.
constexpr auto kMostStatementTime = std::chrono::seconds(2);
// SQLite's virtual machine steps between two looks at the clock.
constexpr int kStepsBetweenLooks = 10000;

// The deadline of the statement running now; all store calls are on the main thread.
thread_local std::chrono::steady_clock::time_point tStatementDeadline;

void startStatement() { tStatementDeadline = std::chrono::steady_clock::now() + kMostStatementTime; }

int pastDeadline(void*) { return std::chrono::steady_clock::now() > tStatementDeadline ? 1 : 0; }

std::string text(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Runs `sql`, calling `row` for each result row. Returns the SQLite result code
// (SQLITE_OK when every row was read).
template <class RowFn>
int forEachRow(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* raw = nullptr;
    startStatement();
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) row(stmt.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The data folder's lock: held by the one game that writes the settings file.
// Closing the descriptor (or the process ending, even by kill -9) releases it.
class FolderLock {
public:
    FolderLock() = default;
    explicit FolderLock(int fd) : fd_(fd) {}
    FolderLock(FolderLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    FolderLock& operator=(FolderLock&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);
    }

private:
    int fd_ = -1;
};

// The file behind a CachedStore: one upsert or delete a change, each its own
// transaction (autocommit), so it is durable when the call returns. A change the file
// refuses (a full disk, a read-only file, a lock held too long) stays pending and is
// tried again before every later change; the game goes on with the cached value. One
// warning says when writing stops working, with the file and the reason, and one
// when it works again.
class SqliteFile final : public StoreFile {
public:
    SqliteFile(DbPtr db, StmtPtr upsert, StmtPtr del, fs::path file, Warn warn, FolderLock lock)
        : db_(std::move(db)),
          upsert_(std::move(upsert)),
          delete_(std::move(del)),
          file_(std::move(file)),
          warn_(std::move(warn)),
          lock_(std::move(lock)) {}

    void save(const SettingsStore::Entry& e) override {
        pending_[e.key] = e;
        flush();
    }

    void remove(std::string_view key) override {
        pending_[std::string(key)] = std::nullopt;
        flush();
    }

private:
    void flush() {
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (!write(it->first, it->second)) {
                if (!failing_ && warn_)
                    warn_("cannot save settings to " + file_.string() + " (" + sqlite3_errmsg(db_.get()) +
                          "); the game goes on with them in memory and tries again at the next change");
                failing_ = true;
                return;
            }
            it = pending_.erase(it);
        }
        if (failing_ && warn_) warn_("settings are saved to " + file_.string() + " again");
        failing_ = false;
    }

    // One upsert (or a delete when `entry` is empty); false when the file refused it.
    bool write(const std::string& key, const std::optional<SettingsStore::Entry>& entry) {
        sqlite3_stmt* s = entry ? upsert_.get() : delete_.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (entry) {
            const SettingsStore::Entry& e = *entry;
            sqlite3_bind_int(s, 2, e.isFloat ? 1 : 0);
            if (e.isFloat) {
                sqlite3_bind_null(s, 3);
                // SQLite has no NaN; a float row with a NULL value stands for NaN. (SQLite
                // also folds -0.0 into 0.0, which compares equal, so it is left alone.)
                if (std::isnan(e.floatValue))
                    sqlite3_bind_null(s, 4);
                else
                    sqlite3_bind_double(s, 4, static_cast<double>(e.floatValue));
            } else {
                sqlite3_bind_int(s, 3, e.intValue);
                sqlite3_bind_null(s, 4);
            }
        }
        startStatement();
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    // Declared before the statements so they are finalized before the database closes.
    DbPtr db_;
    StmtPtr upsert_;
    StmtPtr delete_;
    fs::path file_;
    Warn warn_;
    FolderLock lock_;
    // Changes not yet in the file, by key (empty: a delete).
    std::map<std::string, std::optional<SettingsStore::Entry>> pending_;
    bool failing_ = false;
};

enum class Outcome { Opened, Unreadable, Failed };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    std::unique_ptr<SettingsStore> store;
};

// Damaged or foreign content is worth moving aside; anything else (locks, a full
// disk, missing permissions) says nothing about the file and leaves it alone.
bool meansUnreadable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Attempt fail(sqlite3* db, int rc) {
    // Reading a settings file takes milliseconds; one that takes longer is not ours.
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        return {Outcome::Unreadable, "reading it did not finish in time", nullptr};
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A header from a newer or foreign format reads as a plain SQLITE_ERROR.
    const bool unsupported = (rc & 0xff) == SQLITE_ERROR && message == "unsupported file format";
    return {meansUnreadable(rc) || unsupported ? Outcome::Unreadable : Outcome::Failed, message, nullptr};
}

// With no lock (another game holds it) the file is only read: the store keeps its
// changes in memory.
Attempt tryOpen(const fs::path& file, const Warn& warn, FolderLock* lock) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_progress_handler(db.get(), kStepsBetweenLooks, pastDeadline, nullptr);
    // Functions with side effects are never run from the file's own schema.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file is accepted, closing must not fold its WAL into it: a rejected
    // file and its WAL are moved aside exactly as they were found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> problems;
    rc = forEachRow(db.get(), "PRAGMA quick_check", [&](sqlite3_stmt* s) { problems.push_back(text(s, 0)); });
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    if (problems.size() != 1 || problems[0] != "ok")
        return {Outcome::Unreadable,
                "integrity check failed: " + (problems.empty() ? "no result" : problems[0]), nullptr};

    // Judge an existing 'settings' object before changing anything, so a file that
    // gets moved aside is exactly what was found.
    std::string kind;
    rc = forEachRow(db.get(), "SELECT type FROM sqlite_master WHERE name = 'settings'",
                    [&](sqlite3_stmt* s) { kind = text(s, 0); });
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    if (!kind.empty()) {
        std::string columns;
        rc = forEachRow(db.get(), "PRAGMA table_info(settings)", [&](sqlite3_stmt* s) {
            columns += text(s, 1) + ' ' + text(s, 2) + ' ' + std::to_string(sqlite3_column_int(s, 3)) + ' ' +
                       std::to_string(sqlite3_column_int(s, 5)) + '|';
        });
        if (rc != SQLITE_OK) return fail(db.get(), rc);
        if (kind != "table" || columns != kExpectedColumns)
            return {Outcome::Unreadable, "'settings' is not the expected table", nullptr};
    }
    // Nothing but our table and the index of its key: a trigger, view, index or table
    // someone else put in the file could run on (or refuse) every write.
    std::string foreign;
    rc = forEachRow(
        db.get(),
        "SELECT type, name FROM sqlite_master WHERE NOT (type = 'table' AND name = 'settings') AND "
        "NOT (type = 'index' AND name = 'sqlite_autoindex_settings_1') LIMIT 1",
        [&](sqlite3_stmt* s) { foreign = text(s, 0) + " '" + text(s, 1) + "'"; });
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    if (!foreign.empty())
        return {Outcome::Unreadable, "it holds a " + foreign + " the game did not make", nullptr};

    std::string mode;
    rc = forEachRow(db.get(), "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = text(s, 0); });
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    if (mode != "wal")
        return {Outcome::Failed, "could not switch to WAL journaling (got '" + mode + "')", nullptr};
    startStatement();
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    startStatement();
    rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db.get(), rc);

    std::vector<SettingsStore::Entry> entries;
    rc = forEachRow(db.get(), kSelectAll, [&](sqlite3_stmt* s) {
        SettingsStore::Entry e;
        e.key = text(s, 0);
        e.isFloat = sqlite3_column_int(s, 1) != 0;
        // A float row whose value is no number (NULL, a text, a blob) reads as NaN,
        // which the cache answers with the reader's default.
        const int type = sqlite3_column_type(s, 3);
        if (e.isFloat)
            e.floatValue = type == SQLITE_FLOAT || type == SQLITE_INTEGER
                               ? static_cast<float>(sqlite3_column_double(s, 3))
                               : std::numeric_limits<float>::quiet_NaN();
        else
            e.intValue = sqlite3_column_int(s, 2);
        entries.push_back(std::move(e));
    });
    if (rc != SQLITE_OK) return fail(db.get(), rc);

    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    StmtPtr upsertStmt(upsert);
    if (rc != SQLITE_OK) return fail(db.get(), rc);
    sqlite3_stmt* del = nullptr;
    rc = sqlite3_prepare_v3(db.get(), kDelete, -1, SQLITE_PREPARE_PERSISTENT, &del, nullptr);
    StmtPtr deleteStmt(del);
    if (rc != SQLITE_OK) return fail(db.get(), rc);

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!lock) return {Outcome::Opened, {}, std::make_unique<CachedStore>(entries, nullptr)};
    return {Outcome::Opened,
            {},
            std::make_unique<CachedStore>(
                entries, std::make_unique<SqliteFile>(std::move(db), std::move(upsertStmt),
                                                      std::move(deleteStmt), file, warn, std::move(*lock)))};
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// SQLite's side files; a journal or WAL left next to a fresh database could be
// replayed into it, so they go wherever the database goes.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames `file` (and its side files) to "<file>.corrupt-<unix seconds>", adding
// "-2", "-3", ... when that name is taken. Returns the new name, or empty on failure.
fs::path moveAside(const fs::path& file, std::error_code& ec) {
    auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string stem = ".corrupt-" + std::to_string(secs);
    fs::path target;
    for (int n = 1;; ++n) {
        target = withSuffix(file, n == 1 ? stem : stem + "-" + std::to_string(n));
        bool taken = fs::exists(fs::symlink_status(target));
        for (const char* side : kSideFiles)
            taken = taken || fs::exists(fs::symlink_status(withSuffix(target, side)));
        if (!taken) break;
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    for (const char* side : kSideFiles) {
        fs::path from = withSuffix(file, side);
        if (!fs::exists(fs::symlink_status(from))) continue;
        std::error_code sideEc;
        fs::rename(from, withSuffix(target, side), sideEc);
        if (sideEc) fs::remove(from, sideEc);
        if (sideEc) {
            ec = sideEc;
            return {};
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<SettingsStore> openSqliteStore(const fs::path& file, const Warn& warn, FolderUse use) {
    auto say = [&](const std::string& line) {
        if (warn) warn(line);
    };
    auto cannotOpen = [&](const std::string& why) {
        say("cannot open settings database " + file.string() + ": " + why);
        return nullptr;
    };

    if (file.empty()) return cannotOpen("no file name given");
    // A folder, FIFO, socket or dangling link where the file should be is left alone
    // (reading a FIFO would never end).
    std::error_code statEc;
    const fs::file_status status = fs::symlink_status(file, statEc);
    if (fs::exists(status) && !fs::is_regular_file(fs::status(file, statEc)))
        return cannotOpen(fs::is_symlink(status) && !fs::exists(fs::status(file, statEc))
                              ? "it is a link to nothing"
                              : "it is not a regular file");
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return cannotOpen("cannot create folder " + file.parent_path().string() + ": " + ec.message());
    }

    // One game writes a data folder at a time: a second one reads it and keeps its
    // own changes in memory (two games would otherwise each raise counters from
    // their own copy, and one completion would be lost).
    const fs::path lockFile = withSuffix(file, ".lock");
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return cannotOpen("cannot create its lock file " + lockFile.string() + ": " + std::strerror(errno));
    FolderLock lock(fd);
    if (use == FolderUse::OtherGame || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Attempt shared = tryOpen(file, warn, nullptr);
        say("settings database " + file.string() + " is in use by another running game; this one " +
            (shared.store ? "reads it but keeps its own changes in memory only"
                          : "cannot read it (" + shared.reason + ") and starts with no settings") +
            ": its progress will not be kept");
        return shared.store ? std::move(shared.store)
                            : std::make_unique<CachedStore>(std::vector<SettingsStore::Entry>{}, nullptr);
    }

    Attempt first = tryOpen(file, warn, &lock);
    if (first.outcome == Outcome::Opened) return std::move(first.store);
    if (first.outcome == Outcome::Failed) return cannotOpen(first.reason);

    std::error_code ec;
    fs::path moved = moveAside(file, ec);
    if (moved.empty())
        return cannotOpen("it is unreadable (" + first.reason +
                          ") and could not be moved aside: " + ec.message());
    say("settings database " + file.string() + " was unreadable (" + first.reason + "); moved it to " +
        moved.string() + " and started a fresh one");

    Attempt fresh = tryOpen(file, warn, &lock);
    if (fresh.outcome == Outcome::Opened) return std::move(fresh.store);
    return cannotOpen(fresh.reason);
}

bool removeSqliteStore(const fs::path& file, std::string& error) {
    const fs::path lockFile = withSuffix(file, ".lock");
    std::error_code ec;
    // No folder, no settings: nothing to remove (and no lock file made for nothing).
    if (!fs::exists(fs::symlink_status(file.has_parent_path() ? file.parent_path() : fs::path("."), ec)))
        return true;
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot clear settings database " + file.string() + ": cannot create its lock file " +
                lockFile.string() + ": " + std::strerror(errno);
        return false;
    }
    FolderLock lock(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error =
            "settings database " + file.string() + " is in use by another running game; nothing was removed";
        return false;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path f = withSuffix(file, suffix);
        fs::remove(f, ec);
        if (ec) {
            error = "cannot clear settings database " + file.string() + ": cannot remove " + f.string() +
                    ": " + ec.message();
            return false;
        }
    }
    return true;
}

fs::path defaultSettingsPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tidebite" / "settings.db";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "tidebite" / "settings.db";
    return fs::path(".") / "tidebite-data" / "settings.db";
}

}  // namespace eng
