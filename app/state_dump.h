// The world's state as a value: for the driver's dump command (written as JSON by
// eng::jsonText, engine/scene/json_text.h) and bug reports (the determinism hash is
// app/state_hash.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace app {

// Scene, time, every object with its transform and component fields, the stored
// settings and the number of log lines.
eng::Value dumpWorld(eng::World& world);
// One object and its subtree.
eng::Value dumpObject(eng::GameObject& object);
// A stored value as text ("3", "0.5"), or "absent".
std::string storedValueText(const eng::SettingsStore& store, const std::string& key);

}  // namespace app
