// Helpers shared by the engine tests: a behaviour that writes its callbacks to the
// game log and runs injected code, a scratch content folder for scene files, and
// worlds with quiet warnings.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"

namespace tbtest {

// Writes "<object name> <callback>" to the game log for every callback, then runs
// the matching hook when one is set. Registered as "TestRecorder".
class TestRecorder : public eng::Behaviour {
public:
    // fields (registered)
    int32_t counter = 0;
    float speed = 0.0f;
    std::string label;
    eng::ObjectRef target;
    std::vector<eng::ObjectRef> targets;
    bool logTriggerStay = true;

    // hooks, run after the log line
    std::function<void(TestRecorder&)> onAwake, onEnableHook, onStart, onUpdate, onDisableHook, onDestroyHook;
    std::function<void(TestRecorder&, eng::Collider&)> onEnter, onStay, onExit;

    // operations (registered)
    void Ping();
    void Add(int32_t amount);
    void Say(const std::string& text, float number);
    eng::Sequence Blink(float seconds);  // logs "blink on", waits, logs "blink off"

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void note(const std::string& what);
};

// A second behaviour class with Ping but no Add, for messages.
class TestPinger : public eng::Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
};

// A world whose warnings are kept (log().warnings()) but not printed.
eng::WorldServices services(uint64_t seed = 1);
void quiet(eng::World& world);

// Log lines that start with `prefix` (e.g. an object's name and a blank).
std::vector<std::string> linesStarting(eng::World& world, const std::string& prefix);
// A new root (or child of `parent`) object carrying a TestRecorder.
TestRecorder* addRecorder(eng::World& world, const std::string& name, eng::GameObject* parent = nullptr);
// Every log line from index `from` on.
std::vector<std::string> linesFrom(eng::World& world, size_t from);

// A fresh content folder under the system's temp folder, removed afterwards.
class ScratchContent {
public:
    ScratchContent();
    ~ScratchContent();
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Writes `text` to root/relativePath, making folders as needed.
    void write(const std::string& relativePath, const std::string& text) const;

private:
    std::filesystem::path root_;
};

// A scratch content folder and a quiet world that loads its scenes from it. Tests write
// their files into `content`, then call open(); `world` is null until then.
struct ContentWorld {
    ScratchContent content;
    std::unique_ptr<eng::SceneLibrary> lib;
    std::unique_ptr<eng::World> world;

    void open();
};

// Adds TestRecorder and TestPinger; called once by the test binary's main.
void registerTestClasses(eng::Registry& registry);

}  // namespace tbtest
