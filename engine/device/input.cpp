/*
 * Turns raw touch, mouse and key writes into the state a frame reads, and passes the accepted ones
 * to the listener through note. A touch record lives from touchDown until the endFrame after its
 * touchUp, and the searches skip ended records, so a finger id can land again within the same
 * frame. Presses set both a held state and a "this frame" flag; endFrame clears only the flag, so
 * it has to run after the frame's readers. The name tables at the top serve both parsing and
 * printing.
 */
#include "engine/device/input.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

// Each enum's names, read and written through the same table.
template <typename E>
struct Named {
    const char* name;
    E value;
};

constexpr Named<Platform> kPlatforms[] = {
    {"android", Platform::Android}, {"iphone", Platform::IPhone}, {"other", Platform::Other}};
constexpr Named<Pointer> kPointers[] = {{"touch", Pointer::Touch}, {"mouse", Pointer::Mouse}};
constexpr Named<Key> kKeys[] = {{"back", Key::Back}, {"space", Key::Space}, {"d", Key::D}};

// The match is exact and case-sensitive; `out` is left untouched when nothing matches.
template <typename E, size_t N>
bool parseNamed(const Named<E> (&table)[N], const std::string& text, E& out) {
    for (const Named<E>& n : table) {
        if (text == n.name) {
            out = n.value;
            return true;
        }
    }
    return false;
}

template <typename E, size_t N>
const char* nameIn(const Named<E> (&table)[N], E value) {
    for (const Named<E>& n : table)
        if (n.value == value) return n.name;
    // A value missing from the table gets the last entry's name, which for platforms is "other".
    return table[N - 1].name;
}

}  // namespace

bool parsePlatform(const std::string& text, Platform& out) { return parseNamed(kPlatforms, text, out); }

const char* platformName(Platform platform) { return nameIn(kPlatforms, platform); }

bool parsePointer(const std::string& text, Pointer& out) { return parseNamed(kPointers, text, out); }

const char* pointerName(Pointer pointer) { return nameIn(kPointers, pointer); }

bool parseKey(const std::string& text, Key& out) { return parseNamed(kKeys, text, out); }

void Input::touchDown(int32_t fingerId, glm::vec2 pixels) {
    if (!isFinite(pixels)) return;
    for (auto& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            // An id already down is moved instead.
            t.position = pixels;
            // A finger that landed this frame stays Began, so a move before the tick does not hide
            // its landing.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            note({InputEvent::Kind::TouchMove, fingerId, 0, pixels});
            return;
        }
    }
    touches_.push_back({fingerId, pixels, TouchPhase::Began});
    note({InputEvent::Kind::TouchDown, fingerId, 0, pixels});
}

bool Input::touchMove(int32_t fingerId, glm::vec2 pixels) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            // Still true: the finger is down, only the position is refused, and the listener is
            // not told.
            if (!isFinite(pixels)) return true;
            t.position = pixels;
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            note({InputEvent::Kind::TouchMove, fingerId, 0, pixels});
            return true;
        }
    }
    return false;
}

bool Input::touchUp(int32_t fingerId, glm::vec2 pixels) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            if (isFinite(pixels)) t.position = pixels;
            t.phase = TouchPhase::Ended;
            // Notes the stored position, which is the last finite one when `pixels` was refused.
            note({InputEvent::Kind::TouchUp, fingerId, 0, t.position});
            return true;
        }
    }
    return false;
}

void Input::mousePress() {
    // A repeated press while held is noted but does not count as going down again. A press and
    // release between two ticks leaves both flags set, so the click is still seen.
    if (!mouseHeld_) mouseDown_ = true;
    mouseHeld_ = true;
    note({InputEvent::Kind::MouseDown});
}

void Input::mouseRelease() {
    if (mouseHeld_) mouseUp_ = true;
    mouseHeld_ = false;
    note({InputEvent::Kind::MouseUp});
}

void Input::keyPress(Key key) {
    if (!held_.count(key)) down_.insert(key);
    held_.insert(key);
    note({InputEvent::Kind::KeyDown, 0, static_cast<uint8_t>(key)});
}

void Input::keyRelease(Key key) {
    // down_ is left alone, so a key tapped between two ticks still reads as gone down in the next
    // frame.
    held_.erase(key);
    note({InputEvent::Kind::KeyUp, 0, static_cast<uint8_t>(key)});
}

void Input::endFrame() {
    // remove_if keeps the remaining touches in landing order.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.landed = false;
    }
    mouseDown_ = mouseUp_ = false;
    down_.clear();
}

}  // namespace eng
