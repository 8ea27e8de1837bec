/*
 * Builds a level ready to measure: the scene library, then the world that uses it, then the load
 * and the warm-up frames.
 */
#include "bench/bench_level.h"

#include <stdexcept>

#include "app/content_paths.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/physics/physics_world.h"

BenchLevel::BenchLevel(const std::string& scene, int frames) {
    library = std::make_unique<eng::SceneLibrary>(app::findSceneFolder("/proc/self/exe"));
    eng::WorldServices services;
    services.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
    // Raw pointer into library, which is declared before world and so is destroyed after it.
    services.scenes = library.get();
    world = std::make_unique<eng::World>(std::move(services));
    world->log().setWarningSink([](const std::string&) {});
    std::string error;
    if (!world->loadSceneNow(scene, error)) throw std::runtime_error(error);
    for (int i = 0; i < frames; ++i) world->runFrame();
}
