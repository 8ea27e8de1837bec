// A banner-network ad request and its builder: what every banner, interstitial and
// rewarded-video load carries (targeting, test devices, extras).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::ads {

enum class Gender { Unknown, Male, Female };

struct BirthDate {
    int year = 0, month = 0, day = 0;  // calendar date; month and day 1-based
    bool operator==(const BirthDate&) const = default;
};

// The banner network's test-device marker for simulators and emulators.
inline constexpr const char* kSimulatorTestDevice = "SIMULATOR";

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    std::optional<BirthDate> birthday;
    std::optional<bool> childDirected;                        // unset: not tagged either way
    std::vector<std::pair<std::string, std::string>> extras;  // key, value; in the order added

    bool operator==(const AdRequest&) const = default;
    // One line: "devices=A,B keywords=game gender=male birthday=1985-01-01 child=no
    // extras=color_bg:9B30FF"; unset parts read "-".
    std::string describe() const;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addTestDevice(std::string id);
    AdRequestBuilder& addKeyword(std::string keyword);
    AdRequestBuilder& setGender(Gender gender);
    AdRequestBuilder& setBirthday(BirthDate date);
    AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
    AdRequestBuilder& addExtra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace game::ads
