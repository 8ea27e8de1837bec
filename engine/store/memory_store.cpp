// The in-memory settings store: a sorted map from key to its one typed value.
#include <map>

#include "engine/store/settings_store.h"

namespace eng {
namespace {

// Both setters fetch their entry through slot and overwrite it in place. Nothing is written
// outside the map, so the entries are gone once the store is destroyed.
class MemoryStore final : public SettingsStore {
public:
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

    int32_t getInt(std::string_view key, int32_t def) const override {
        auto it = values_.find(key);
        return it != values_.end() && !it->second.isFloat ? it->second.intValue : def;
    }

    float getFloat(std::string_view key, float def) const override {
        auto it = values_.find(key);
        // The type must match, with no conversion: after setInt stores 3, getFloat with default
        // 1.5 returns 1.5, not 3.0.
        return it != values_.end() && it->second.isFloat ? it->second.floatValue : def;
    }

    void setInt(std::string_view key, int32_t value) override {
        Entry& e = slot(key);
        e.isFloat = false;
        e.intValue = value;
        e.floatValue = 0.0f;
    }

    void setFloat(std::string_view key, float value) override {
        Entry& e = slot(key);
        e.isFloat = true;
        e.intValue = 0;
        e.floatValue = value;
    }

    void deleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }

    std::vector<Entry> entries() const override {
        std::vector<Entry> out;
        out.reserve(values_.size());
        // Walking the map yields the key order that the interface promises without a sort. Order
        // is by byte, so "B" comes before "a". The caller gets copies.
        for (const auto& [key, e] : values_) out.push_back(e);
        return out;
    }

private:
    Entry& slot(std::string_view key) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            it = values_.emplace(std::string(key), Entry{}).first;
            // The key is stored in the entry as well, because entries() returns the mapped values
            // without their map keys.
            it->second.key = it->first;
        }
        return it->second;
    }

    // std::less<> lets string_view keys look up without building a std::string.
    std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace

std::unique_ptr<SettingsStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace eng
