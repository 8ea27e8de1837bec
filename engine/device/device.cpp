/*
 * Stores screen measurements clamped to their lower limits, and hands an address to the platform's
 * opener only after isWebAddress accepts it.
 */
#include "engine/device/device.h"

#include <algorithm>
#include <cctype>

namespace eng {

void Device::setScreenSize(int32_t width, int32_t height) {
    width_ = std::max<int32_t>(1, width);
    height_ = std::max<int32_t>(1, height);
}

void Device::setSafeInsets(Insets insets) {
    insets_ = {std::max(0.0f, insets.left), std::max(0.0f, insets.bottom), std::max(0.0f, insets.right),
               std::max(0.0f, insets.top)};
}

bool isWebAddress(const std::string& address) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (address.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != p[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Device::openUrl(const std::string& address) {
    if (!isWebAddress(address)) return false;
    lastUrl_ = address;
    ++urls_;
    if (opener_) opener_(address);
    return true;
}

}  // namespace eng
