// The shared settings cache hands every change to its file once, after the cache
// holds it, and never for reads or for removing an absent key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/cached_store.h"

namespace {

using eng::SettingsStore;

// Writes down each call and what the store answers for that key at that moment.
class RecordingFile : public eng::StoreFile {
public:
    explicit RecordingFile(std::vector<std::string>& calls) : calls_(calls) {}
    const SettingsStore* store = nullptr;

    void save(const SettingsStore::Entry& e) override {
        calls_.push_back(
            "save " + e.key +
            (e.isFloat ? " float " + std::to_string(e.floatValue) : " int " + std::to_string(e.intValue)) +
            (store->hasKey(e.key) ? " (cached)" : " (not cached)"));
    }
    void remove(std::string_view key) override {
        calls_.push_back("remove " + std::string(key) + (store->hasKey(key) ? " (cached)" : " (not cached)"));
    }

private:
    std::vector<std::string>& calls_;
};

TEST(CachedStore, EveryChangeReachesTheFileOnceAfterTheCache) {
    std::vector<std::string> calls;
    auto file = std::make_unique<RecordingFile>(calls);
    RecordingFile* recorder = file.get();
    SettingsStore::Entry loaded;
    loaded.key = "Level";
    loaded.intValue = 3;
    eng::CachedStore store({loaded}, std::move(file));
    recorder->store = &store;

    EXPECT_EQ(store.getInt("Level", 0), 3);  // loaded entries read without the file
    EXPECT_EQ(store.savedChanges(), 0u);
    EXPECT_TRUE(store.keepsChanges());
    store.setInt("Level", 4);
    store.setFloat("Level", 0.5f);  // the other type replaces value and type
    store.deleteKey("Missing");
    store.deleteKey("Level");
    store.setInt("Coins", 7);

    const std::vector<std::string> want = {
        "save Level int 4 (cached)",
        "save Level float 0.500000 (cached)",
        "remove Level (not cached)",
        "save Coins int 7 (cached)",
    };
    EXPECT_EQ(calls, want);
    // The count follows the file's calls: the absent key's removal is none.
    EXPECT_EQ(store.savedChanges(), want.size());
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].key, "Coins");
}

TEST(CachedStore, AStoreInMemorySavesNothing) {
    auto store = eng::makeMemoryStore();
    store->setInt("Level", 2);
    store->setFloat("Score", 1.5f);
    store->deleteKey("Level");
    EXPECT_EQ(store->savedChanges(), 0u);
    EXPECT_FALSE(store->keepsChanges());
    EXPECT_FLOAT_EQ(store->getFloat("Score"), 1.5f);
}

}  // namespace
