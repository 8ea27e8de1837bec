// The world's state as JSON: for the driver's dump command, bug reports and the
// determinism hash.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace app {

// Scene, time, every object with its transform and component fields, the stored
// settings and the number of log lines.
nlohmann::json dumpWorld(eng::World& world);
// One object and its subtree.
nlohmann::json dumpObject(eng::GameObject& object);
// A stored value as text ("3", "0.5"), or "absent".
std::string storedValueText(const eng::SettingsStore& store, const std::string& key);
// `j` as JSON text (`indent` as for nlohmann::json::dump). Texts from outside (stored
// keys, fields set by a script) need not be UTF-8: invalid bytes become U+FFFD.
std::string jsonText(const nlohmann::json& j, int indent = -1);
// FNV-1a of the dump: equal for equal states.
uint64_t stateHash(eng::World& world);

}  // namespace app
