/*
 * Plays the loading pictures as a coroutine that holds its own copies of the arguments. One pass
 * over 4 pictures takes 2 s, as the last picture also gets its full wait.
 */
#include "game/menus/loading_pictures.h"

#include "engine/core/game_object.h"

namespace game {

namespace {

void setActive(const eng::ObjectRef& ref, bool on) {
    if (eng::GameObject* o = ref.get()) o->setActive(on);
}

}  // namespace

eng::Sequence playLoadingPictures(eng::ObjectRef screen, int32_t passes, int32_t pictures) {
    setActive(screen, true);
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t i = 0; i < pictures; ++i) {
            if (eng::GameObject* picture = screen ? screen->child(i) : nullptr) picture->setActive(true);
            co_await eng::Wait{kLoadingPictureSeconds};
        }
        // The screen is looked up again here because game time has passed since the last check.
        if (eng::GameObject* s = screen.get())
            for (int i = 0; i < s->childCount(); ++i) s->child(i)->setActive(false);
    }
    setActive(screen, false);
}

}  // namespace game
