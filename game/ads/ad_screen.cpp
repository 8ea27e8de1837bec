/*
 * Puts up a full-screen promotion that freezes the game beneath it and restores it on closing.
 * openAdScreen builds the objects and calls hold once; update repeats hold each tick, so a time
 * scale or volume the game sets meanwhile is zeroed again. Closing and destruction both go through
 * release. The shared flag holding_ is set by hold, and once it is cleared update, close and
 * release do nothing.
 */
#include "game/ads/ad_screen.h"

#include <algorithm>

#include "engine/core/class_builder.h"
#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "game/core/levels.h"
#include "game/core/stored_keys.h"

namespace game::ads {

Promotion promotionFor(const std::string& sceneName, int unlockLevel) {
    if (levels::isEndless(sceneName)) return {"mode_story", "Eight story levels wait for you."};
    if (levels::storyLevelNumber(sceneName) > 0)
        return {"mode_survival", "How long can you last? Try Survival."};
    // A stored level outside the story moves to the nearest end: with eight levels, 0 gives
    // "level_1" and 12 gives "level_8".
    const int level = std::clamp(unlockLevel, 1, levels::kStoryLevels);
    const std::string n = std::to_string(level);
    return {"level_" + n, "Level " + n + " is waiting for you."};
}

void AdScreen::hold() {
    holding_ = true;
    eng::Time& time = world().time();
    // Storing a zero left by an earlier hold would make release keep the game frozen, so only
    // other values are remembered.
    if (time.timeScale() != 0.0f) {
        heldTimeScale = time.timeScale();  // the game's latest wish wins, as always
        time.setTimeScale(0.0f);
    }
    for (eng::GameObject* o : world().objects()) {
        for (const auto& c : o->components()) {
            auto* source = eng::componentAs<eng::AudioSource>(c.get());
            // Skipping silent sources keeps a repeated hold from recording zero as a source's own
            // volume.
            if (!source || source->volume == 0.0f) continue;
            muted_.emplace_back(source, source->volume);
            source->volume = 0.0f;
        }
    }
}

void AdScreen::release() {
    if (!holding_) return;
    holding_ = false;
    world().time().setTimeScale(heldTimeScale);
    // Sources that no longer resolve are passed over, and a volume raised since the last hold
    // stays as the game set it.
    for (auto& [source, volume] : muted_)
        if (eng::AudioSource* s = source.get(); s && s->volume == 0.0f) s->volume = volume;
    muted_.clear();
}

void AdScreen::update() {
    if (!holding_) return;
    // The scaled delta would stay at zero while the ad holds time still.
    shownSeconds += world().time().unscaledDeltaTime();
    hold();
}

void AdScreen::close() {
    if (!holding_) return;  // closed already
    release();
    world().destroy(&gameObject());
    // The callback is taken out of the member before it runs, so it can run only once, and it
    // finds time and sound already given back.
    if (auto closed = std::exchange(onClosed, nullptr)) closed(shownSeconds);
}

// Covers a screen destroyed without close: the game gets its time and sound back, but onClosed is
// not called.
void AdScreen::onDestroy() { release(); }

void describeClass(eng::ClassBuilder<AdScreen>& b) {
    TB_FIELDS(b, kind, shownSeconds, heldTimeScale);
    TB_OPS(b, close);
}

namespace {

// Reference pixels of the 800 x 480 design screen; the root stretches over the whole
// screen, above every scene's own layers.
void place(eng::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offset,
           glm::vec2 size) {
    auto* p = object.addComponent<eng::ScreenPlacement>();
    p->anchorMin = anchorMin;
    p->anchorMax = anchorMax;
    p->offset = offset;
    p->size = size;
    // The root ignores the safe area so that its backdrop reaches the screen's edges; children
    // keep the component's default.
    p->safeArea = object.parent() == nullptr ? false : p->safeArea;
    p->layer = kAdScreenLayer;
}

}  // namespace

AdScreen* openAdScreen(eng::World& world, const std::string& kind, std::function<void(double)> closed) {
    for (eng::GameObject* o : world.objects())
        if (o->name() == kAdScreenName && !o->isDestroyPending()) return nullptr;  // one is up
    eng::GameObject* screen = world.createObject(kAdScreenName);
    screen->setSurvivesSceneLoad(true);
    place(*screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    screen->addComponent<eng::Image>()->color = {0.02f, 0.08f, 0.16f, 0.94f};
    auto* ad = screen->addComponent<AdScreen>();
    ad->kind = kind;
    ad->onClosed = std::move(closed);

    const Promotion promo =
        promotionFor(world.loadedSceneName(), eng::store(world).getInt(keys::kUnlockLevel, 1));
    // The picture with its line beneath it, so neither covers the other.
    eng::GameObject* picture = world.createObject("Promotion", screen);
    place(*picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {400.0f, 260.0f});
    picture->addComponent<eng::Image>()->sprite = promo.picture;
    eng::GameObject* caption = world.createObject("Caption", screen);
    place(*caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -130.0f}, {640.0f, 50.0f});
    caption->addComponent<eng::Text>()->text = promo.text;

    eng::GameObject* close = world.createObject("Close", screen);
    place(*close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-56.0f, -56.0f}, {72.0f, 72.0f});
    close->addComponent<eng::Image>()->sprite = "back";
    auto* button = close->addComponent<eng::Button>();
    button->backKey = true;  // a phone's back key closes the ad, and the game under it never sees the key
    // The operation is bound by name, so "close" must match the one listed in describeClass.
    button->onClick.push_back(eng::Binding{screen, "AdScreen", "close", {}});
    ad->hold();
    return ad;
}

}  // namespace game::ads
