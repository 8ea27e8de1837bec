// Stored settings in an SQLite database file (WAL journal, synchronous=FULL, so a
// completed write survives a crash or power loss).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/store/settings_store.h"

namespace eng {

// Opens (creating when missing) the database at `file`, creating parent folders.
// A file that cannot be opened as a settings database (not SQLite, corrupt, an
// unsupported format, wrong schema, any schema object the store did not make: a
// trigger, view, index or other table) is renamed to "<file>.corrupt-<unix seconds>" and
// a fresh database is made; `warn` receives one line saying what was moved where.
// Returns nullptr only when no database can be made at all (an unwritable folder, a
// full disk, a folder, FIFO or dangling link where the file should be); `warn` then
// says why. `warn` is kept for the store's life and must stay callable that long.
//
// One game writes a data folder at a time: the store holds an exclusive lock on
// "<file>.lock" (released when it is destroyed or the process ends). A second store on
// the same file reads the settings but keeps its changes in memory, after one warning.
// A write the file refuses later keeps the value in memory, warns once with the file
// and the reason, and is tried again before each later write. No statement runs
// longer than 2 seconds: one that does is interrupted (a file read that long at open
// counts as damaged; a write, as refused), so the game never hangs on its settings.
//
// `use` OtherGame: the platform itself knows that another running game writes this file
// (a page open in another tab of the same browser, where file locks do nothing): this
// one reads it and keeps its changes in memory, as when that game holds the lock.
enum class FolderUse { Ours, OtherGame };
std::unique_ptr<SettingsStore> openSqliteStore(const std::filesystem::path& file,
                                               const std::function<void(const std::string&)>& warn,
                                               FolderUse use = FolderUse::Ours);

// Removes the database at `file` and its side files (WAL, shared memory, journal), for
// a fresh start, holding the folder's lock meanwhile. While another running game holds
// the lock nothing is removed: false, with `error` saying so (its game writes on into
// that file). False too, with the reason, when a file cannot be removed.
bool removeSqliteStore(const std::filesystem::path& file, std::string& error);

// The default location: $XDG_DATA_HOME/tidebite/settings.db, else
// $HOME/.local/share/tidebite/settings.db, else ./tidebite-data/settings.db.
std::filesystem::path defaultSettingsPath();

}  // namespace eng
