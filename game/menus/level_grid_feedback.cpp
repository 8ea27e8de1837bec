/*
 * Answers taps on the level grid. tapped() finds the button by its child name, then either plays
 * the locked sound and starts shake(), or moves the gold mark and records it in selected. shaking_
 * is shared by the whole grid, so tapped() starts no second shake while one runs, even on another
 * button.
 */
#include "game/menus/level_grid_feedback.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/class_builder.h"
#include "engine/core/game_object.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"

namespace game {

namespace {

constexpr eng::Color kMarked{1.0f, 0.82f, 0.35f, 1.0f};             // a warm gold over the button's picture
constexpr float kShake[] = {8.0f, -8.0f, 6.0f, -6.0f, 3.0f, 0.0f};  // reference pixels, left and right

eng::GameObject* buttonOf(eng::GameObject& grid, int32_t level) {
    return grid.findChild("Level " + std::to_string(level));
}

}  // namespace

void LevelGridFeedback::tapped(int32_t level) {
    eng::GameObject* button = buttonOf(gameObject(), level);
    auto* control = button ? button->getComponent<eng::Button>() : nullptr;
    if (!control) return;
    if (!control->interactable) {
        if (eng::GameObject* o = lockedSound.get())
            if (auto* source = o->getComponent<eng::AudioSource>()) source->play();
        // A second shake begun midway would read the shifted offset as its rest position and leave
        // the button out of place.
        if (!shaking_) startSequence(shake(level));
        return;
    }
    // The mark moves: the button chosen before goes back to its own colour.
    if (eng::GameObject* before = buttonOf(gameObject(), selected))
        if (auto* image = before->getComponent<eng::Image>())
            image->color = {1.0f, 1.0f, 1.0f, image->color.a};
    // Coloured after the old mark is cleared, so tapping the chosen button again leaves it gold.
    if (auto* image = button->getComponent<eng::Image>()) image->color = kMarked;
    selected = level;
}

eng::Sequence LevelGridFeedback::shake(int32_t level) {
    eng::GameObject* button = buttonOf(gameObject(), level);
    auto* placement = button ? button->getComponent<eng::ScreenPlacement>() : nullptr;
    if (!placement) co_return;
    shaking_ = true;
    const float restX = placement->offset.x;
    // The last offset is 0, which puts the button back at restX; the six steps take about 0.3
    // seconds.
    for (const float dx : kShake) {
        placement->offset.x = restX + dx;
        co_await eng::Wait{kShakeStepSeconds};
    }
    shaking_ = false;
}

void describeClass(eng::ClassBuilder<LevelGridFeedback>& b) {
    TB_FIELDS(b, lockedSound, selected);
    TB_OPS(b, tapped, shake);
}

}  // namespace game
