#include "engine/device/input.h"

#include <algorithm>

namespace eng {

bool parsePlatform(const std::string& text, Platform& out) {
    if (text == "android")
        out = Platform::Android;
    else if (text == "iphone")
        out = Platform::IPhone;
    else if (text == "other")
        out = Platform::Other;
    else
        return false;
    return true;
}

const char* platformName(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return "android";
        case Platform::IPhone:
            return "iphone";
        case Platform::Other:
            return "other";
    }
    return "other";
}

bool parsePointer(const std::string& text, Pointer& out) {
    if (text == "touch")
        out = Pointer::Touch;
    else if (text == "mouse")
        out = Pointer::Mouse;
    else
        return false;
    return true;
}

const char* pointerName(Pointer pointer) { return pointer == Pointer::Mouse ? "mouse" : "touch"; }

bool parseKey(const std::string& text, Key& out) {
    if (text == "back")
        out = Key::Back;
    else if (text == "space")
        out = Key::Space;
    else if (text == "d")
        out = Key::D;
    else
        return false;
    return true;
}

void Input::touchDown(int32_t fingerId, glm::vec2 pixels) {
    if (!isFinite(pixels)) return;
    if (touchMove(fingerId, pixels)) return;
    touches_.push_back({fingerId, pixels, TouchPhase::Began});
}

bool Input::touchMove(int32_t fingerId, glm::vec2 pixels) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            if (!isFinite(pixels)) return true;
            t.position = pixels;
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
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
            return true;
        }
    }
    return false;
}

void Input::mousePress() {
    if (!mouseHeld_) mouseDown_ = true;
    mouseHeld_ = true;
}

void Input::mouseRelease() {
    if (mouseHeld_) mouseUp_ = true;
    mouseHeld_ = false;
}

void Input::keyPress(Key key) {
    if (!held_.count(key)) down_.insert(key);
    held_.insert(key);
}

void Input::keyRelease(Key key) { held_.erase(key); }

void Input::endFrame() {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    mouseDown_ = mouseUp_ = false;
    down_.clear();
}

}  // namespace eng
