// Cost of one frame: many ticking behaviours, many running sequences, and a
// physics step with many colliders and triggers.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_classes.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/behaviour.h"
#include "engine/core/class_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace {

class BenchTicker : public eng::Behaviour {
public:
    float travelled = 0.0f;
    void update() override { travelled += world().time().deltaTime(); }
};

// A behaviour with no update of its own: it never joins the tick list.
class BenchIdler : public eng::Behaviour {
public:
    int calls = 0;
    void Poke() { ++calls; }
};

class BenchWaiter : public eng::Behaviour {
public:
    int steps = 0;
    eng::Sequence loop(double wait) {
        for (;;) {
            ++steps;
            co_await eng::Wait{wait};
        }
    }
};

class BenchTouch : public eng::Behaviour {
public:
    int contacts = 0;
    void onTriggerEnter(eng::Collider&) override { ++contacts; }
    void onTriggerStay(eng::Collider&) override { ++contacts; }
};

void describeClass(eng::ClassBuilder<BenchTicker>& b) { TB_FIELDS(b, travelled); }
void describeClass(eng::ClassBuilder<BenchIdler>& b) {
    TB_FIELDS(b, calls);
    TB_OPS(b, Poke);
}
void describeClass(eng::ClassBuilder<BenchWaiter>& b) { TB_FIELDS(b, steps); }
void describeClass(eng::ClassBuilder<BenchTouch>& b) { TB_FIELDS(b, contacts); }

}  // namespace

void registerFrameBenchClasses(eng::Registry& registry) {
    TB_REGISTER(registry, BenchTicker);
    TB_REGISTER(registry, BenchIdler);
    TB_REGISTER(registry, BenchWaiter);
    TB_REGISTER(registry, BenchTouch);
}

static void BM_Frame_10kTickingBehaviours(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 10000; ++i) world.createObject("ticker")->addComponent<BenchTicker>();
    world.runFrame();  // start them
    for (auto _ : state) world.runFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame_10kTickingBehaviours)->Unit(benchmark::kMicrosecond);

// The same 10,000 tickers switched off after they started: the tick phase passes over
// their entries without reading the behaviours.
static void BM_Frame_10kDisabledTickers(benchmark::State& state) {
    eng::World world;
    std::vector<BenchTicker*> tickers;
    for (int i = 0; i < 10000; ++i)
        tickers.push_back(world.createObject("ticker")->addComponent<BenchTicker>());
    world.runFrame();
    for (BenchTicker* t : tickers) t->setEnabled(false);
    for (auto _ : state) world.runFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame_10kDisabledTickers)->Unit(benchmark::kMicrosecond);

// 10,000 behaviours with no update: a frame in which nothing starts, ticks, moves or
// ends costs the same whatever the number of objects.
static void BM_Frame_10kIdleBehaviours(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 10000; ++i) world.createObject("idler")->addComponent<BenchIdler>();
    world.runFrame();
    for (auto _ : state) world.runFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame_10kIdleBehaviours)->Unit(benchmark::kNanosecond);

static void BM_Frame_1kRunningSequences(benchmark::State& state) {
    eng::World world;
    // Half step every frame, half wait a tenth of a second: both the due and the
    // not-yet-due paths are measured.
    for (int i = 0; i < 1000; ++i) {
        auto* w = world.createObject("waiter")->addComponent<BenchWaiter>();
        w->startSequence(w->loop(i % 2 == 0 ? 0.0 : 0.1));
    }
    world.runFrame();
    for (auto _ : state) world.runFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame_1kRunningSequences)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsStep_1kColliders_100Triggers(benchmark::State& state) {
    eng::WorldServices services;
    services.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
    eng::World world(std::move(services));
    // 1,000 solid colliders on a 10 x 10 x 10 grid, 100 triggers scattered among them.
    for (int i = 0; i < 1000; ++i) {
        auto* o = world.createObject("solid");
        o->setPosition({static_cast<float>(i % 10) * 3.0f, static_cast<float>((i / 10) % 10) * 3.0f,
                        static_cast<float>(i / 100) * 3.0f});
        auto* c = o->addComponent<eng::Collider>();
        c->shape = i % 3 == 0   ? eng::ShapeKind::Box
                   : i % 3 == 1 ? eng::ShapeKind::Sphere
                                : eng::ShapeKind::Capsule;
        c->rebuild();
    }
    std::vector<eng::GameObject*> triggers;
    for (int i = 0; i < 100; ++i) {
        auto* o = world.createObject("trigger");
        o->setPosition({static_cast<float>(i % 10) * 3.0f + 1.0f, static_cast<float>(i / 10) * 3.0f, 1.5f});
        auto* c = o->addComponent<eng::Collider>();
        c->isTrigger = true;
        c->radius = 1.2f;
        c->rebuild();
        o->addComponent<BenchTouch>();
        triggers.push_back(o);
    }
    // Time scale 1.2 makes each frame exactly one 0.02 s physics step.
    world.time().setTimeScale(1.2f);
    world.runFrame();
    int frame = 0;
    for (auto _ : state) {
        // keep the triggers moving so contacts begin and end
        const float dz = (frame++ % 2 == 0) ? 0.7f : -0.7f;
        for (auto* t : triggers) t->translate({0.0f, 0.0f, dz}, eng::Space::World);
        world.runFrame();
    }
}
BENCHMARK(BM_PhysicsStep_1kColliders_100Triggers)->Unit(benchmark::kMicrosecond);
