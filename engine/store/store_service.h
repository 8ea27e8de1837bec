// A world's stored settings, as a service: eng::store(world). A world set up without
// one gets a store in memory the first time it is asked for; the app gives it the
// player's database (engine/backends/sqlite/).
#pragma once

#include <memory>

#include "engine/core/service.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"

namespace eng {

class StoreService final : public Service {
public:
    // `store` null: a store in memory.
    explicit StoreService(std::unique_ptr<SettingsStore> store = nullptr);
    SettingsStore& store() { return *store_; }
    const SettingsStore& store() const { return *store_; }

private:
    std::unique_ptr<SettingsStore> store_;
};

// The stored settings of `world`.
inline SettingsStore& store(World& world) { return world.service<StoreService>().store(); }
inline const SettingsStore& store(const World& world) { return world.service<StoreService>().store(); }

}  // namespace eng
