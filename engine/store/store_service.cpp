/*
 * Replaces a null store with a memory one, so store() can dereference.
 */
#include "engine/store/store_service.h"

namespace eng {

StoreService::StoreService(std::unique_ptr<SettingsStore> store)
    : Service(serviceSlot<StoreService>(), 0), store_(store ? std::move(store) : makeMemoryStore()) {}

}  // namespace eng
