// Fuzz target: the settings store opening a damaged database file. Whatever the file
// holds, the store opens (moving a bad file aside) or says why not, and then reads
// and writes like any other.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/backends/sqlite/sqlite_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const auto& dir = fuzz::scratchFolder("store");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = dir / "settings.db";
    fuzz::writeFile(file, data, size);
    auto store = eng::openSqliteStore(file, [](const std::string&) {});
    if (!store) return 0;
    for (const auto& e : store->entries()) store->hasKey(e.key);
    store->setInt("unlockLevel", store->getInt("unlockLevel", 1) + 1);
    store->setFloat("finalScore", 2.5f);
    store->deleteKey("finalScore");
    return 0;
}
