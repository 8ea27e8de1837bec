// Persistent key/value store of 32-bit ints and floats (the game's stored settings).
//
// Keys are case-sensitive UTF-8 texts. Each key holds exactly one value, either an
// int or a float; writing a key with the other type replaces the value and its type.
// Reading a key through the wrong type returns the caller's default, as if absent
// (hasKey still answers true). So does reading a float that is not a number or is
// infinite: no setting is either, so such a value is damage (a hand-edited file, a
// row with no value or a text) and play goes on with the default. Every write is durable when the call
// returns.
//
// All calls happen on the main thread; implementations are not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SettingsStore {
public:
    struct Entry {
        std::string key;
        bool isFloat = false;
        int32_t intValue = 0;  // valid when !isFloat
        float floatValue = 0;  // valid when isFloat; as stored, so it may be damaged (NaN)
    };

    virtual ~SettingsStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    // The stored int, or `def` when the key is absent or holds a float.
    virtual int32_t getInt(std::string_view key, int32_t def = 0) const = 0;
    // The stored float, or `def` when the key is absent, holds an int or holds a
    // float that is not finite.
    virtual float getFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    // Removing an absent key does nothing. The game itself never deletes; tools do.
    virtual void deleteKey(std::string_view key) = 0;
    // Every entry, sorted by key.
    virtual std::vector<Entry> entries() const = 0;
    // The same handed to `visit` one by one, with no copy made.
    virtual void forEachEntry(const std::function<void(const Entry&)>& visit) const = 0;
    // How many changes (writes and deletes) have gone to the store's file so far; 0
    // for a store in memory. A platform that keeps the file somewhere of its own (a
    // web page's storage) copies it there when this has moved since it last looked.
    virtual uint64_t savedChanges() const = 0;
    // Whether changes go to a file at all (false: a store in memory, or one that only
    // reads a file another running game writes).
    virtual bool keepsChanges() const = 0;
};

// A store that lives in memory only; for tests and throw-away runs.
std::unique_ptr<SettingsStore> makeMemoryStore();

}  // namespace eng
