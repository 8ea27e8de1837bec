/*
 * Keeps settings in a sorted map and passes changes on to an optional file. Both setters share one
 * path: slot finds or makes the entry, the setter rewrites it, and persist saves and counts it.
 * deleteKey keeps the same order: map, file, count. With no file, changes stop at the map and the
 * count stays 0.
 */
#include "engine/store/cached_store.h"

#include <cmath>

namespace eng {

CachedStore::CachedStore(const std::vector<Entry>& entries, std::unique_ptr<StoreFile> file)
    : file_(std::move(file)) {
    for (const Entry& e : entries) values_.emplace(e.key, e);
}

bool CachedStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t CachedStore::getInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isFloat ? it->second.intValue : def;
}

float CachedStore::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isFloat && std::isfinite(it->second.floatValue)
               ? it->second.floatValue
               : def;
}

void CachedStore::setInt(std::string_view key, int32_t value) {
    Entry& e = slot(key);
    e.isFloat = false;
    e.intValue = value;
    // Clears the unused half: after setFloat 2.5 and then setInt 3, the entry holds 3 and 0.0, not
    // a stale 2.5.
    e.floatValue = 0.0f;
    persist(e);
}

void CachedStore::setFloat(std::string_view key, float value) {
    Entry& e = slot(key);
    e.isFloat = true;
    e.intValue = 0;
    e.floatValue = value;
    persist(e);
}

void CachedStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // An absent key leaves before the count, so savedChanges does not move.
    if (it == values_.end()) return;
    values_.erase(it);
    if (!file_) return;
    file_->remove(key);
    ++savedChanges_;
}

std::vector<SettingsStore::Entry> CachedStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    // The map's key order gives the sorted result the interface promises.
    for (const auto& [key, e] : values_) out.push_back(e);
    return out;
}

void CachedStore::forEachEntry(const std::function<void(const Entry&)>& visit) const {
    for (const auto& [key, e] : values_) visit(e);
}

SettingsStore::Entry& CachedStore::slot(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{}).first;
        // The entry carries its own key because save receives nothing else to identify it.
        it->second.key = it->first;
    }
    return it->second;
}

void CachedStore::persist(const Entry& entry) {
    if (!file_) return;
    file_->save(entry);
    ++savedChanges_;
}

std::unique_ptr<SettingsStore> makeMemoryStore() {
    return std::make_unique<CachedStore>(std::vector<SettingsStore::Entry>{}, nullptr);
}

}  // namespace eng
