// Behaviour of both settings stores, plus what only the SQLite one can do: survive
// restarts, recover from damaged files and refuse impossible locations.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/backends/sqlite/sqlite_store.h"
#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;
using eng::SettingsStore;

// A fresh, empty folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    // The pid separates test processes running at the same time, the clock value separates runs
    // that get the same pid again, and the counter separates two folders made by one process
    // within a single clock tick.
    TempDir() {
        static std::atomic<int> counter{0};
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("tidebite-store-" + std::to_string(getpid()) + "-" +
                                             std::to_string(stamp) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    // The error_code overload reports a failed removal through ec instead of throwing. A
    // filesystem exception leaving a destructor would end the whole test run.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened gives an empty string rather than an error, so a caller that
// depends on the file being there has to check that separately.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The stream is flushed and closed when the function returns, so
// the next reader gets the complete bytes.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a database file through a connection of its own.
void execRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT macros return from the enclosing function, which is why this helper returns void. A
    // failure here is recorded, but it does not stop the test that called the helper.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // SQLite owns the error text, so it is copied before sqlite3_free. The connection is also
    // closed before the result is checked, because a failing ASSERT leaves the function at once
    // and would skip the cleanup.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// First column of the first row of `sql`, read through a connection of its own.
std::optional<std::string> queryRaw(const fs::path& file, const char* sql) {
    // Gives nullopt when the file does not open, the SQL does not compile or there is no row.
    // Opening read-only also means that a missing file is not created by looking at it. Numbers
    // come back as SQLite's text for them, so an integer 2 reads as "2".
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The column text belongs to the statement and is gone after this call, so it was copied
        // into out first. If preparing failed, s is still null and finalizing it does nothing.
        sqlite3_finalize(s);
    }
    // Runs on the failed path too, because sqlite3_open_v2 usually hands back a handle that needs
    // closing even when it reports an error.
    sqlite3_close(db);
    return out;
}

// Finds the databases moved aside from file, in no particular order. Companion files are skipped
// so that a database and its log count as one copy: settings.db.corrupt-100 is listed,
// settings.db.corrupt-100-wal is not.
std::vector<fs::path> corruptCopies(const fs::path& file) {
    std::vector<fs::path> out;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        std::string name = e.path().filename().string();
        bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with(prefix) && !side) out.push_back(e.path());
    }
    return out;
}

// --- behaviour shared by both stores ------------------------------------------

struct MemoryKind {
    std::unique_ptr<SettingsStore> store = eng::makeMemoryStore();
    SettingsStore& open() { return *store; }
    // Memory lives as long as the store; "reopening" just keeps it.
    SettingsStore& reopen() { return *store; }
};

// Member order matters here. file is built from dir, so dir comes first. Destruction runs the
// other way: store closes its database while warnings and the folder still exist, and the folder
// is removed last.
struct SqliteKind {
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
    std::vector<std::string> warnings;
    std::unique_ptr<SettingsStore> store;

    SettingsStore& open() {
        // The callback holds this, so the object must not be copied or moved while a store opened
        // here may still report.
        store = eng::openSqliteStore(file, [this](const std::string& w) { warnings.push_back(w); });
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // An ASSERT cannot be used in a function that returns a reference. GoogleTest turns the
        // exception into a failure of the running test, which also keeps a null store from being
        // dereferenced.
        if (!store) throw std::runtime_error("settings store did not open");
        return *store;
    }
    // Closes the file and reads it back, so checks after this see what was on disk.
    SettingsStore& reopen() {
        // The old store has to be gone before open() runs. Otherwise the assignment there would
        // open the second connection while the first was still alive, and the check would not be a
        // real restart. References from an earlier open() dangle after this, so tests take a new
        // one.
        store.reset();
        return open();
    }
};

// GoogleTest builds a new fixture for each test, so each one starts with its own Kind and
// therefore with an empty store.
template <class Kind>
class SettingsStoreTest : public ::testing::Test {
protected:
    Kind kind;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
// GoogleTest calls GetName for each type in the list and uses the result in the test name, where a
// bare index would otherwise stand.
class KindNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(SettingsStoreTest, StoreKinds, KindNames);

// The entries are checked last, which shows that the reads before it did not add the key they
// asked for.
TYPED_TEST(SettingsStoreTest, MissingKeysReadAsTheDefault) {
    SettingsStore& s = this->kind.open();
    EXPECT_FALSE(s.hasKey("volume"));
    EXPECT_EQ(s.getInt("volume"), 0);
    EXPECT_EQ(s.getInt("volume", 42), 42);
    EXPECT_EQ(s.getFloat("volume"), 0.0f);
    EXPECT_EQ(s.getFloat("volume", 2.5f), 2.5f);
    EXPECT_TRUE(s.entries().empty());
}

// Six writes go to four keys, so a size of four after reopening shows that overwriting replaced
// rows instead of adding them. The two int32 limits would expose a value narrowed or sign-changed
// on its way through the file.
TYPED_TEST(SettingsStoreTest, StoredValuesReadBackAndOverwrite) {
    SettingsStore& s = this->kind.open();
    s.setInt("lives", 3);
    s.setInt("lives", 7);
    s.setInt("min", std::numeric_limits<int32_t>::min());
    s.setInt("max", std::numeric_limits<int32_t>::max());
    s.setFloat("volume", 0.8f);
    s.setFloat("volume", 0.25f);

    SettingsStore& r = this->kind.reopen();
    EXPECT_TRUE(r.hasKey("lives"));
    // The default differs from the stored value and from zero, so a lost key cannot pass for a
    // stored one.
    EXPECT_EQ(r.getInt("lives", -1), 7);
    EXPECT_EQ(r.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(r.getFloat("volume", -1.0f), 0.25f);
    EXPECT_EQ(r.entries().size(), 4u);
}

// Covers both directions: speed goes from int to float, gain from float to int. If the old value
// stayed beside the new one, the read of the former type would return it instead of -3.
TYPED_TEST(SettingsStoreTest, WritingTheOtherTypeReplacesValueAndType) {
    SettingsStore& s = this->kind.open();
    s.setInt("speed", 5);
    s.setFloat("speed", 1.5f);
    s.setFloat("gain", 9.0f);
    s.setInt("gain", 9);

    SettingsStore& r = this->kind.reopen();
    EXPECT_TRUE(r.hasKey("speed"));
    EXPECT_EQ(r.getFloat("speed"), 1.5f);
    EXPECT_EQ(r.getInt("speed", -3), -3) << "an int read of a float key gives the default";
    EXPECT_EQ(r.getInt("gain"), 9);
    EXPECT_EQ(r.getFloat("gain", -3.0f), -3.0f) << "a float read of an int key gives the default";

    auto all = r.entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "gain");
    EXPECT_FALSE(all[0].isFloat);
    EXPECT_EQ(all[0].intValue, 9);
    EXPECT_EQ(all[1].key, "speed");
    EXPECT_TRUE(all[1].isFloat);
    EXPECT_EQ(all[1].floatValue, 1.5f);
}

TYPED_TEST(SettingsStoreTest, DeleteRemovesOnlyThatKey) {
    SettingsStore& s = this->kind.open();
    s.setInt("a", 1);
    s.setFloat("b", 2.0f);
    s.deleteKey("a");
    s.deleteKey("never-there");

    SettingsStore& r = this->kind.reopen();
    EXPECT_FALSE(r.hasKey("a"));
    EXPECT_EQ(r.getInt("a", 11), 11);
    EXPECT_EQ(r.getFloat("b"), 2.0f);
    ASSERT_EQ(r.entries().size(), 1u);

    r.setInt("a", 5);  // a deleted key can be written again
    // After this reopen r must not be used again: with the SQLite kind it refers to the store that
    // was just destroyed.
    EXPECT_EQ(this->kind.reopen().getInt("a"), 5);
}

// Byte order puts the empty key first, "B" (0x42) before "a" (0x61), and a prefix before the
// longer key, so "a" comes before "aa". Each value starts as the length of its key, which lets the
// checks tie a position to its value.
TYPED_TEST(SettingsStoreTest, EntriesComeSortedByKeyBytes) {
    SettingsStore& s = this->kind.open();
    for (const char* k : {"b", "aa", "B", "a", "", "ab"})
        s.setInt(k, static_cast<int32_t>(std::string(k).size()));
    s.setFloat("a", 0.5f);

    auto all = this->kind.reopen().entries();
    std::vector<std::string> keys;
    for (const auto& e : all) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "aa", "ab", "b"}));
    ASSERT_EQ(all.size(), 6u);
    // Index 2 is "a", first written as int 1 and then as 0.5. Changing its type must neither move
    // it nor add a second entry. Index 3 is "aa", still holding its length, 2.
    EXPECT_TRUE(all[2].isFloat);
    EXPECT_EQ(all[2].floatValue, 0.5f);
    EXPECT_EQ(all[3].intValue, 2);
}

TYPED_TEST(SettingsStoreTest, KeysAreKeptVerbatim) {
    // Quotes, statement separators and comment markers must end up as plain keys;
    // case differences are different keys.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE settings; --",
        "1 OR 1=1",
        "%_*?[]",
        "Volume",
        "volume",
        "громкость",
        "音量 🦈",
        "tab\tand\nnewline",
    };
    SettingsStore& s = this->kind.open();
    // Each key gets its own number, so two keys merged into one would show up as a wrong value:
    // "Volume" holds 105 and "volume" holds 106.
    for (size_t i = 0; i < keys.size(); ++i) s.setInt(keys[i], static_cast<int32_t>(i) + 100);

    SettingsStore& r = this->kind.reopen();
    ASSERT_EQ(r.entries().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(r.getInt(keys[i], -1), static_cast<int32_t>(i) + 100) << keys[i];
    // The key "x" would exist if the third key had been cut off at its quote.
    EXPECT_FALSE(r.hasKey("x"));
    r.setInt("after", 1);  // the table survived every key
    EXPECT_EQ(this->kind.reopen().getInt("after"), 1);
}

TYPED_TEST(SettingsStoreTest, FloatsComeBackBitForBit) {
    const std::vector<float> values = {
        0.1f,
        1e-7f,
        -3.75f,
        1e30f,
        16777217.0f,  // rounds to 2^24; checks no extra precision sneaks in
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::epsilon(),
        3.0f,
        0.0f,
    };
    SettingsStore& s = this->kind.open();
    for (size_t i = 0; i < values.size(); ++i) s.setFloat("f" + std::to_string(i), values[i]);
    // No setting is infinite or NaN: such a value is damage and reads as the default.
    const float damaged[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(damaged); ++i) s.setFloat("damaged" + std::to_string(i), damaged[i]);

    SettingsStore& r = this->kind.reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        float got = r.getFloat("f" + std::to_string(i), 42.0f);
        // Comparing bits is stricter than comparing floats, since 0.0f == -0.0f is true although
        // their bits differ. The default 42 is not among the stored values, so a missing key fails
        // as well.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(values[i]))
            << "stored " << values[i] << ", read " << got;
    }
    // The default is returned although the key exists: hasKey answers for the key's presence, not
    // for whether its value can be used.
    for (size_t i = 0; i < std::size(damaged); ++i) {
        EXPECT_EQ(r.getFloat("damaged" + std::to_string(i), 42.0f), 42.0f) << damaged[i];
        EXPECT_TRUE(r.hasKey("damaged" + std::to_string(i)));
    }
}

// --- SQLite only -------------------------------------------------------------

struct Warnings {
    std::vector<std::string> lines;
    // The callback points at this object, so the object must stay alive and in place for as long
    // as the callback may be called.
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& w) { lines.push_back(w); };
    }
};

TEST(SqliteStore, CreatesMissingFoldersAndCommitsEachWriteToWalFile) {
    TempDir dir;
    fs::path file = dir.path() / "nested" / "deeper" / "settings.db";
    Warnings w;
    auto store = eng::openSqliteStore(file, w.sink());
    ASSERT_NE(store, nullptr) << (w.lines.empty() ? "" : w.lines.front());
    EXPECT_TRUE(w.lines.empty());

    store->setInt("difficulty", 2);
    store->setFloat("fov", 70.5f);
    // Another connection sees the rows while the store is still open: nothing waits in
    // an open transaction.
    EXPECT_EQ(queryRaw(file, "SELECT int_value FROM settings WHERE key = 'difficulty'"), "2");
    // 70.5 has an exact binary form, so widening the float for the REAL column adds no digits and
    // the text is exactly "70.5".
    EXPECT_EQ(queryRaw(file, "SELECT float_value FROM settings WHERE key = 'fov'"), "70.5");
    // WAL mode is recorded in the database file itself, which is why a separate connection can see
    // it.
    EXPECT_EQ(queryRaw(file, "PRAGMA journal_mode"), "wal");
}

// A file that is not a usable settings database, made by `damage` at `file`.
struct DamageCase {
    // Used as the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    void (*damage)(const fs::path& file);
};

// The text does not begin with SQLite's file header, so the file is no database at all. Whole
// 47-byte lines are added until 4096 is reached, which gives 88 lines or 4136 bytes.
void garbageText(const fs::path& file) {
    std::string text;
    while (text.size() < 4096) text += "these are not the settings you are looking for\n";
    writeFile(file, text);
}

// A sound SQLite file with a table of the expected name but other columns. Opening it succeeds, so
// the mismatch shows only when the columns are looked at.
void foreignSettingsTable(const fs::path& file) {
    execRaw(file,
            "CREATE TABLE settings(name TEXT, value TEXT); INSERT INTO settings VALUES('volume', 'loud')");
}

// The name settings is taken, but by a view with a key column, so finding the name or that column
// is not enough to accept the file.
void settingsIsAView(const fs::path& file) { execRaw(file, "CREATE VIEW settings AS SELECT 1 AS key"); }

// Our own table, with something beside it the store did not make.
constexpr const char* kOurTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, is_float INTEGER NOT NULL, int_value INTEGER, "
    "float_value REAL);";

// kOurTable ends with a semicolon, so extra can follow directly as the next statement.
void withSql(const fs::path& file, const char* extra) {
    execRaw(file, (std::string(kOurTable) + extra).c_str());
}

// The recursive query has no limit, so the first insert into settings would never return. Creating
// the trigger does not run it, so the store has to notice it before writing a row; otherwise the
// test hangs instead of failing.
void aTriggerThatNeverEnds(const fs::path& file) {
    withSql(file,
            "CREATE TRIGGER spin AFTER INSERT ON settings BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
            "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;");
}

// This case and the two after it leave the settings table as it is and add one object each: a
// view, an index, a second table. The suite expects one such addition to be enough for the file to
// be set aside.
void aView(const fs::path& file) { withSql(file, "CREATE VIEW everything AS SELECT * FROM settings;"); }

void anExtraIndex(const fs::path& file) { withSql(file, "CREATE INDEX by_value ON settings(int_value);"); }

void anotherTable(const fs::path& file) { withSql(file, "CREATE TABLE notes(text TEXT);"); }

void damagedPages(const fs::path& file) {
    // A real store with enough rows to span several pages, then its table pages scribbled on.
    {
        // The store lives in its own block so that it is closed before the file is read. Closing
        // the last connection moves the rows from the write-ahead log into the main file, and only
        // that file is damaged below.
        auto store = eng::openSqliteStore(file, {});
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 400; ++i) store->setInt("key-number-" + std::to_string(i), i);
    }
    std::string bytes = readFile(file);
    // Makes sure there are pages to damage after the first one; with a smaller file the loop below
    // would change little or nothing.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    // The first 4096 bytes, with SQLite's header, stay intact, so the file still looks like a
    // database and the damage lies deeper. The rest gets a repeating pattern: byte 4096 becomes 0,
    // byte 4097 becomes 131, byte 4098 becomes 6.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) & 0xff);
    writeFile(file, bytes);
}

class SqliteRecovery : public ::testing::TestWithParam<DamageCase> {};

// Takes one damaged file through the whole recovery: the original is kept byte for byte under a
// new name, one warning tells where it went, and the replacement works as a normal store,
// including a later reopening without warnings.
TEST_P(SqliteRecovery, MovesTheFileAsideAndStartsFresh) {
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
    GetParam().damage(file);
    ASSERT_TRUE(fs::exists(file));
    // Read before the store opens the file, because afterwards this path holds the fresh database.
    const std::string original = readFile(file);

    Warnings w;
    auto store = eng::openSqliteStore(file, w.sink());
    ASSERT_NE(store, nullptr) << (w.lines.empty() ? "" : w.lines.front());
    ASSERT_EQ(w.lines.size(), 1u);

    auto moved = corruptCopies(file);
    ASSERT_EQ(moved.size(), 1u);
    // The comparison sits inside EXPECT_TRUE so that a failure prints the message and not two
    // whole binary files.
    EXPECT_TRUE(readFile(moved[0]) == original) << "the moved file must be the untouched original";
    const std::string& line = w.lines[0];
    // Only the fixed wording and the paths are compared. The reason inside the parentheses differs
    // between the kinds of damage and is left open.
    EXPECT_TRUE(line.starts_with("settings database " + file.string() + " was unreadable (")) << line;
    EXPECT_NE(line.find("moved it to " + moved[0].string() + " and started a fresh one"), std::string::npos)
        << line;

    EXPECT_TRUE(store->entries().empty());
    store->setFloat("volume", 0.5f);
    // Closes the fresh database first, so the value checked below has to come from disk.
    store.reset();
    Warnings again;
    store = eng::openSqliteStore(file, again.sink());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(again.lines.empty()) << again.lines.front();
    EXPECT_EQ(store->getFloat("volume"), 0.5f);
    EXPECT_EQ(store->entries().size(), 1u);
}

// The last argument names the cases, giving for example
// Damage/SqliteRecovery.MovesTheFileAsideAndStartsFresh/GarbageText.
INSTANTIATE_TEST_SUITE_P(Damage, SqliteRecovery,
                         ::testing::Values(DamageCase{"GarbageText", garbageText},
                                           DamageCase{"ForeignSettingsTable", foreignSettingsTable},
                                           DamageCase{"SettingsIsAView", settingsIsAView},
                                           DamageCase{"DamagedPages", damagedPages},
                                           DamageCase{"ATriggerThatNeverEnds", aTriggerThatNeverEnds},
                                           DamageCase{"AView", aView},
                                           DamageCase{"AnExtraIndex", anExtraIndex},
                                           DamageCase{"AnotherTable", anotherTable}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SqliteStore, MovedAsideNameNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
    // Earlier copies for this second and the next few, in case the clock ticks mid-test.
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::vector<fs::path> earlier;
    // Takes the five names from now to now + 4, so a name built from the current second is already
    // in use if the store opens within that time.
    for (auto t = now; t < now + 5; ++t) {
        fs::path p = file;
        // += adds to the file name itself, while / would start a new path component below it.
        p += ".corrupt-" + std::to_string(t);
        // Each copy gets its own text, so overwriting one or swapping two would be seen below.
        writeFile(p, "earlier copy " + std::to_string(t));
        earlier.push_back(p);
    }
    garbageText(file);
    const std::string original = readFile(file);

    Warnings w;
    auto store = eng::openSqliteStore(file, w.sink());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(w.lines.size(), 1u);

    for (size_t i = 0; i < earlier.size(); ++i)
        EXPECT_EQ(readFile(earlier[i]), "earlier copy " + std::to_string(now + static_cast<long long>(i)));
    auto copies = corruptCopies(file);
    ASSERT_EQ(copies.size(), earlier.size() + 1);
    int matches = 0;
    // The test does not know which free name the store picked, so it recognises the new copy by
    // its content.
    for (const auto& c : copies) matches += readFile(c) == original ? 1 : 0;  // exactly one is ours
    EXPECT_EQ(matches, 1) << w.lines[0];
}

TEST(SqliteStore, ARejectedFileKeepsItsWriteAheadLog) {
    TempDir dir;
    fs::path file = dir.path() / "settings.db";
    fs::path wal = file;
    wal += "-wal";
    // Another program's database, copied while it was open, so its latest rows exist
    // only in the WAL: the state a crash leaves behind.
    {
        fs::path live = dir.path() / "live.db";
        fs::path liveWal = live;
        liveWal += "-wal";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; CREATE TABLE settings(name TEXT, value TEXT); "
                               "INSERT INTO settings VALUES('volume', 'loud')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Both files must be copied before sqlite3_close. Closing the last connection writes the
        // log back into the main file and deletes it, and there would be no WAL left to test with.
        fs::copy_file(live, file);
        fs::copy_file(liveWal, wal);
        sqlite3_close(db);
    }
    // With an empty log the rest would pass without proving anything.
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string originalWal = readFile(wal);

    Warnings w;
    auto store = eng::openSqliteStore(file, w.sink());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_TRUE(store->entries().empty()) << "nothing of the old WAL reached the fresh database";

    auto moved = corruptCopies(file);
    ASSERT_EQ(moved.size(), 1u);
    // SQLite looks for a log under the database's full name plus "-wal". The moved log must
    // therefore follow the new name of its database, or its rows could no longer be read.
    fs::path movedWal = moved[0];
    movedWal += "-wal";
    ASSERT_TRUE(fs::exists(movedWal));
    EXPECT_TRUE(readFile(movedWal) == originalWal);
    EXPECT_EQ(queryRaw(moved[0], "SELECT value FROM settings WHERE name = 'volume'"), "loud")
        << "the moved pair still holds the other program's rows";
}

// Unlike a damaged file, a location that cannot work is not repaired: the result is null with one
// warning, and the folder must look the same afterwards as before.
TEST(SqliteStore, ImpossibleLocationsGiveNullAndSayWhy) {
    TempDir dir;
    writeFile(dir.path() / "a-file", "not a folder");
    fs::create_directories(dir.path() / "a-folder");
    const fs::path cases[] = {
        dir.path() / "a-file" / "settings.db",             // parent is a regular file
        dir.path() / "a-file" / "deeper" / "settings.db",  // ... further up
        dir.path() / "a-folder",                           // the database name is a folder
    };
    for (const auto& file : cases) {
        Warnings w;
        EXPECT_EQ(eng::openSqliteStore(file, w.sink()), nullptr) << file;
        ASSERT_EQ(w.lines.size(), 1u) << file;
        EXPECT_TRUE(w.lines[0].starts_with("cannot open settings database " + file.string() + ": "))
            << w.lines[0];
    }
    // Nothing was moved aside or created next to them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    // The folder that stood in for the database must not have been replaced, and no database or
    // log may have been put inside it.
    EXPECT_TRUE(fs::is_directory(dir.path() / "a-folder"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "a-folder"));
    EXPECT_EQ(readFile(dir.path() / "a-file"), "not a folder");
}

// --- default location ---------------------------------------------------------

class ScopedEnv {
public:
    // getenv returns a pointer into the environment that a later setenv may invalidate, so the
    // value is copied. An empty optional records that the variable was unset, which is different
    // from set to "". The name is kept as a bare pointer and must outlive this object.
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    // Puts the old state back even when a check failed on the way, so later tests in the same
    // process see the real environment.
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Null removes the variable, while "" leaves it set but empty. The path test needs both.
    void set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DefaultSettingsPath, FollowsXdgThenHomeThenWorkingFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An XDG_DATA_HOME that is relative or empty counts as unset, and the path falls back to HOME.
    // An empty HOME counts as unset too, which leaves the working folder.
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/tidebite/settings.db"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/tidebite/settings.db"},
        {"", "/home/ann", "/home/ann/.local/share/tidebite/settings.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tidebite/settings.db"},
        {"/xdg/data", nullptr, "/xdg/data/tidebite/settings.db"},
        {nullptr, nullptr, "./tidebite-data/settings.db"},
        {nullptr, "", "./tidebite-data/settings.db"},
    };
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    for (const auto& c : cases) {
        // Both variables are set on each pass, null included, so nothing from the previous case or
        // the machine's own environment decides the result.
        xdg.set(c.xdg);
        home.set(c.home);
        EXPECT_EQ(eng::defaultSettingsPath(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
