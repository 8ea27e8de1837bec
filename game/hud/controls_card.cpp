/*
 * Builds a row of four slots, each with one or two pictures above a short text, as a child of a
 * dialog. addControlsCard takes the table that controlSlots picks for the pointer and lays it out
 * through placed and icon. Each object is placed relative to its parent, so the card follows the
 * dialog.
 */
#include "game/hud/controls_card.h"

#include <string>

#include "engine/core/world.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"

namespace game::hud {

namespace {

// Five strings per slot, in the field order of ControlSlot. An unused one must be empty, not null,
// because its first character is read.
constexpr ControlSlot kTouch[] = {
    {"steer_touch", "", "", "", "drag the knob to steer;\nswim into prey to eat"},
    {"attack", "", "", "", "bite rival sharks\n(jump to bite again)"},
    {"up", "", "down", "", "rise / dive"},
    {"jump", "", "", "", "jump at the surface"},
};
constexpr ControlSlot kMouse[] = {
    {"key", "W A S D", "", "", "steer, or hold the knob;\nswim into prey to eat"},
    {"key", "D", "", "", "bite rival sharks\n(jump to bite again)"},
    {"up", "", "down", "", "rise / dive: click"},
    {"key", "Space", "", "", "jump at the surface"},
};

constexpr float kCardWidth = 760.0f, kCardHeight = 104.0f;  // reference pixels
constexpr float kIcon = 52.0f;

eng::GameObject* placed(eng::World& world, const char* name, eng::GameObject* parent, glm::vec2 anchor,
                        glm::vec2 offset, glm::vec2 size) {
    eng::GameObject* o = world.createObject(name, parent);
    auto* p = o->addComponent<eng::ScreenPlacement>();
    p->anchorMin = p->anchorMax = anchor;
    p->offset = offset;
    p->size = size;
    return o;
}

void icon(eng::World& world, eng::GameObject* slot, const char* picture, const char* key, float x) {
    eng::GameObject* o = placed(world, "Icon", slot, {0.5f, 1.0f}, {x, -kIcon * 0.5f - 4.0f}, {kIcon, kIcon});
    o->addComponent<eng::Image>()->sprite = picture;
    if (*key == '\0') return;
    // A key name of more than one letter gets a wider cap: "Space" is 114.4 wide (52 x 2.2)
    // instead of 52.
    if (std::string(key).size() > 1) o->getComponent<eng::ScreenPlacement>()->size.x = kIcon * 2.2f;
    eng::GameObject* t = placed(world, "Key", o, {0.5f, 0.5f}, {0.0f, 1.0f}, {kIcon * 2.1f, kIcon * 0.7f});
    auto* text = t->addComponent<eng::Text>();
    text->text = key;
    text->fontSize = 20.0f;
    text->color = {0.05f, 0.12f, 0.2f, 1.0f};
}

}  // namespace

const ControlSlot* controlSlots(eng::Pointer pointer, int& count) {
    // Both tables must hold this many entries, since the caller reads up to slots[count - 1].
    count = 4;
    return pointer == eng::Pointer::Mouse ? kMouse : kTouch;
}

void addControlsCard(eng::World& world, eng::GameObject& dialog, eng::Pointer pointer) {
    // Under the dialog's panel (460 x 250 at the centre).
    eng::GameObject* card = placed(world, "Controls", &dialog, {0.5f, 0.5f},
                                   {0.0f, -125.0f - 6.0f - kCardHeight * 0.5f}, {kCardWidth, kCardHeight});
    card->addComponent<eng::Image>()->color = {0.02f, 0.1f, 0.2f, 0.85f};
    int count = 0;
    const ControlSlot* slots = controlSlots(pointer, count);
    const float slotWidth = kCardWidth / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const ControlSlot& s = slots[i];
        // Slots are 190 wide (760 / 4), so their centres lie 95, 285, 475 and 665 from the card's
        // left edge.
        eng::GameObject* slot =
            placed(world, "Slot", card, {0.0f, 0.5f}, {slotWidth * (static_cast<float>(i) + 0.5f), 0.0f},
                   {slotWidth, kCardHeight});
        const bool two = *s.second != '\0';
        // A pair sits 28.6 to either side of the slot's centre, which leaves 5.2 between two
        // 52-wide pictures.
        icon(world, slot, s.picture, s.key, two ? -kIcon * 0.55f : 0.0f);
        if (two) icon(world, slot, s.second, s.secondKey, kIcon * 0.55f);
        eng::GameObject* label =
            placed(world, "Does", slot, {0.5f, 0.0f}, {0.0f, 22.0f}, {slotWidth - 8.0f, 38.0f});
        auto* text = label->addComponent<eng::Text>();
        text->text = s.does;
        text->fontSize = 14.0f;
    }
}

}  // namespace game::hud
