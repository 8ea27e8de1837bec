/*
 * Finds the music objects by name among the world's objects and uses their survives-load flag to
 * tell the scene's own copy from one carried over.
 */
#include "game/menus/menu_music.h"

#include "engine/core/world.h"

namespace game {

namespace {

template <class F>
void forEachMusic(eng::World& world, F&& f) {
    // Destroyed objects stay listed until the end of the frame, so the pending check keeps them
    // from being picked again.
    for (eng::GameObject* o : world.objects())
        if (o->name() == kMenuMusic && !o->isDestroyPending()) f(*o);
}

}  // namespace

void keepMenuMusic(eng::World& world) {
    eng::GameObject* own = nullptr;
    forEachMusic(world, [&](eng::GameObject& o) {
        if (!o.survivesSceneLoad() && !own) own = &o;
    });
    if (!own) {
        eng::GameObject* any = world.find(kMenuMusic);
        if (!any) world.log().warnOnce("menu music|missing", "no \"MM\" in this scene; no menu music");
        return;
    }
    forEachMusic(world, [&](eng::GameObject& o) {
        if (&o != own && o.survivesSceneLoad()) world.destroy(&o);
    });
    own->setSurvivesSceneLoad(true);
}

void stopMenuMusic(eng::World& world) {
    forEachMusic(world, [&](eng::GameObject& o) { world.destroy(&o); });
}

}  // namespace game
