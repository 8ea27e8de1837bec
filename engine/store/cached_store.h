// The one settings cache: every entry in a sorted map, so reads never leave memory.
// Each change goes to the map and then to the store's file, if it has one, before the
// call returns. The in-memory store is this cache with no file; a backend (such as
// engine/backends/sqlite/) supplies the file.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/settings_store.h"

namespace eng {

// Where a cached store keeps its entries durably. Each call returns once the change
// is safely written; a write the file refuses is reported by the file itself (the
// cache keeps the new value, so the running game stays consistent).
class StoreFile {
public:
    virtual ~StoreFile() = default;
    virtual void save(const SettingsStore::Entry& entry) = 0;
    virtual void remove(std::string_view key) = 0;
};

class CachedStore final : public SettingsStore {
public:
    // Starts with `entries` (keys unique; a later duplicate is ignored). `file` may
    // be null: the store then lives in memory only.
    CachedStore(const std::vector<Entry>& entries, std::unique_ptr<StoreFile> file);

    bool hasKey(std::string_view key) const override;
    int32_t getInt(std::string_view key, int32_t def) const override;
    float getFloat(std::string_view key, float def) const override;
    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void deleteKey(std::string_view key) override;
    std::vector<Entry> entries() const override;
    void forEachEntry(const std::function<void(const Entry&)>& visit) const override;
    uint64_t savedChanges() const override { return savedChanges_; }
    bool keepsChanges() const override { return file_ != nullptr; }

private:
    // The entry for `key`, made empty when missing.
    Entry& slot(std::string_view key);
    void persist(const Entry& entry);

    // std::less<> lets string_view keys look up without building a std::string.
    std::map<std::string, Entry, std::less<>> values_;
    std::unique_ptr<StoreFile> file_;
    uint64_t savedChanges_ = 0;
};

}  // namespace eng
