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
// A file that cannot be opened as a settings database (not SQLite, corrupt, wrong
// schema) is renamed to "<file>.corrupt-<unix seconds>" and a fresh database is made;
// `warn` receives one line saying what was moved where. Returns nullptr only when
// no database can be made at all (for example an unwritable folder); `warn` then
// says why.
std::unique_ptr<SettingsStore> openSqliteStore(const std::filesystem::path& file,
                                               const std::function<void(const std::string&)>& warn);

// The default location: $XDG_DATA_HOME/tidebite/settings.db, else
// $HOME/.local/share/tidebite/settings.db, else ./tidebite-data/settings.db.
std::filesystem::path defaultSettingsPath();

}  // namespace eng
