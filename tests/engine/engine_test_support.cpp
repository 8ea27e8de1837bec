/*
 * Gives engine tests a behaviour to observe, ways to read back what it logged, and worlds to run
 * it in. The recorder's callbacks write a line through note() and then run the test's hook, so a
 * hook's own lines come after the callback's. The log readers pick those lines out by prefix or by
 * index. For scene files, a scratch folder is made on construction and deleted on destruction, and
 * open() builds a world on top of it.
 */
#include "tests/engine/engine_test_support.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "engine/core/class_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace tbtest {

// The object's name comes first, so linesStarting() can pick out one object's lines.
void TestRecorder::note(const std::string& what) { world().log().write(gameObject().name() + " " + what); }

void TestRecorder::Ping() { note("Ping"); }
// Leaves no log line; a test sees the call in the counter.
void TestRecorder::Add(int32_t amount) { counter += amount; }
void TestRecorder::Say(const std::string& text, float number) {
    // std::to_string writes six decimals, so 1.5 is logged as "1.500000".
    note("Say " + text + " " + std::to_string(number));
}

eng::Sequence TestRecorder::Blink(float seconds) {
    note("blink on");
    co_await eng::Wait{seconds};
    note("blink off");
}

void TestRecorder::awake() {
    note(label.empty() ? "awake" : "awake " + label);  // shows whether fields were set first
    if (onAwake) onAwake(*this);
}
void TestRecorder::onEnable() {
    note("onEnable");
    if (onEnableHook) onEnableHook(*this);
}
void TestRecorder::start() {
    note("start");
    if (onStart) onStart(*this);
}
void TestRecorder::update() {
    note("update");
    if (onUpdate) onUpdate(*this);
}
void TestRecorder::onDisable() {
    note("onDisable");
    if (onDisableHook) onDisableHook(*this);
}
void TestRecorder::onDestroy() {
    note("onDestroy");
    if (onDestroyHook) onDestroyHook(*this);
}
void TestRecorder::onTriggerEnter(eng::Collider& other) {
    note("enter " + other.gameObject().name());
    if (onEnter) onEnter(*this, other);
}
void TestRecorder::onTriggerStay(eng::Collider& other) {
    // The flag silences only the log line, since a stay can come at every physics step; the hook
    // runs either way.
    if (logTriggerStay) note("stay " + other.gameObject().name());
    if (onStay) onStay(*this, other);
}
void TestRecorder::onTriggerExit(eng::Collider& other) {
    note("exit " + other.gameObject().name());
    if (onExit) onExit(*this, other);
}

void describeClass(eng::ClassBuilder<TestRecorder>& b) {
    // The names listed here are what the registry knows of the class; the hooks are left out and
    // can be set from C++ only.
    TB_FIELDS(b, counter, speed, label, target, targets, logTriggerStay);
    TB_OPS(b, Ping, Add, Say, Blink);
}

void describeClass(eng::ClassBuilder<TestPinger>& b) { TB_OPS(b, Ping); }

void registerTestClasses(eng::Registry& registry) {
    TB_REGISTER(registry, TestRecorder);
    TB_REGISTER(registry, TestPinger);
}

eng::WorldServices services(uint64_t seed) {
    eng::WorldServices s;
    s.seed = seed;
    return s;
}

void quiet(eng::World& world) {
    world.log().setWarningSink([](const std::string&) {});
}

std::vector<std::string> linesStarting(eng::World& world, const std::string& prefix) {
    std::vector<std::string> out;
    // A line counts only if the prefix stands at its very start. "W" would also match an object
    // called "Wall", so end a name with a blank.
    for (const auto& line : world.log().lines())
        if (line.rfind(prefix, 0) == 0) out.emplace_back(line);
    return out;
}

std::vector<std::string> linesFrom(eng::World& world, size_t from) {
    const eng::LogLines lines = world.log().lines();
    // Without this check, an index past the end would form an invalid iterator range.
    if (from >= lines.size()) return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

ScratchContent::ScratchContent() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process id keeps test processes running side by side apart, and the counter keeps
    // folders within one process apart even when the clock reads the same.
    root_ =
        std::filesystem::temp_directory_path() / ("tidebite-scenes-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "prefabs");
}

ScratchContent::~ScratchContent() {
    std::error_code ec;
    // The error_code form does not throw when a file cannot be deleted, which matters in a
    // destructor; the error is ignored.
    std::filesystem::remove_all(root_, ec);
}

void ScratchContent::write(const std::string& relativePath, const std::string& text) const {
    const auto file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line endings exactly as given. A file already there is replaced.
    std::ofstream(file, std::ios::binary) << text;
}

void ContentWorld::open() {
    // The library comes first because the services hold only a plain pointer to it. The header
    // declares `lib` before `world`, so on destruction the world goes first.
    lib = std::make_unique<eng::SceneLibrary>(content.root());
    auto s = services();
    s.scenes = lib.get();
    world = std::make_unique<eng::World>(std::move(s));
    quiet(*world);
}

TestRecorder* addRecorder(eng::World& world, const std::string& name, eng::GameObject* parent) {
    return world.createObject(name, parent)->addComponent<TestRecorder>();
}

}  // namespace tbtest
