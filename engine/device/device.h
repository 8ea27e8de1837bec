// The device the game runs on: screen size, vibration, screen sleep, package
// identifier and opening web addresses. Headless, it records what was asked.
//
// A world's device is eng::device(world), a service of no frame phase; a world gets
// one the first time it is asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/service.h"
#include "engine/core/world.h"

namespace eng {

class Device final : public Service {
public:
    Device() : Service(serviceSlot<Device>(), 0) {}

    int32_t screenWidth() const { return width_; }    // pixels
    int32_t screenHeight() const { return height_; }  // pixels
    void setScreenSize(int32_t width, int32_t height);
    // Pixels per inch of the display; 160 unless the platform tells.
    float pixelDensity() const { return dpi_; }
    // Values of 1 and less are refused (the density stays).
    void setPixelDensity(float dpi) {
        if (dpi > 1.0f) dpi_ = dpi;
    }
    // Pixels along each edge that a notch or rounded corner covers; the safe area is
    // the screen less these. Negative values count as 0.
    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    const Insets& safeInsets() const { return insets_; }
    void setSafeInsets(Insets insets);

    // Counts, then asks the platform's vibrator (when the window set one) to buzz.
    void vibrate() {
        ++vibrations_;
        if (vibrator_) vibrator_();
    }
    void setVibrator(std::function<void()> vibrator) { vibrator_ = std::move(vibrator); }
    int32_t vibrationCount() const { return vibrations_; }

    // A short rumble of a game controller (strength 0..1), where the platform has one;
    // counted apart from vibrate(), which a level's end asks for.
    void rumble(float strength, int32_t milliseconds) {
        ++rumbles_;
        if (rumbler_) rumbler_(strength, milliseconds);
    }
    void setRumbler(std::function<void(float, int32_t)> rumbler) { rumbler_ = std::move(rumbler); }
    int32_t rumbleCount() const { return rumbles_; }

    // Seconds before the screen dims; -1 never. Stored only.
    int32_t sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int32_t seconds) { sleepTimeout_ = seconds; }

    const std::string& packageIdentifier() const { return packageId_; }
    void setPackageIdentifier(std::string id) { packageId_ = std::move(id); }

    // Opens an http or https address in the platform's browser. Anything else is
    // refused (false) and never reaches the platform; addresses go to the opener
    // as one argument, never through a shell.
    bool openUrl(const std::string& address);
    const std::string& lastUrl() const { return lastUrl_; }
    int32_t urlCount() const { return urls_; }
    // The platform's browser launcher; headless runs leave it empty.
    void setUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

private:
    int32_t width_ = 800, height_ = 480;
    float dpi_ = 160.0f;
    Insets insets_;
    int32_t vibrations_ = 0;
    int32_t rumbles_ = 0;
    int32_t sleepTimeout_ = -2;  // platform default
    std::string packageId_ = "com.tidebite.game";
    std::string lastUrl_;
    int32_t urls_ = 0;
    std::function<void(const std::string&)> opener_;
    std::function<void()> vibrator_;
    std::function<void(float, int32_t)> rumbler_;
};

// The device of `world`.
inline Device& device(World& world) { return world.service<Device>(); }
inline const Device& device(const World& world) { return world.service<Device>(); }

// True for an absolute http:// or https:// address without blanks or control characters.
bool isWebAddress(const std::string& address);

}  // namespace eng
