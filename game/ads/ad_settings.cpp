/*
 * Turns the ad settings file into an AdSettings, refusing unknown names and values of the wrong
 * type. A table built once maps each setting's name to a Setter, which checks one JSON value and
 * stores it through a member pointer. parseAdSettings runs a document's members through that table
 * on a copy, and hands the copy back only when all of them fit. loadAdSettings reads the file,
 * calls the parser and then lets environment variables replace the interstitial signatures, so
 * those win over the file.
 */
#include "game/ads/ad_settings.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/scene/json_text.h"

namespace game::ads {

// A row's position is also its index in the account, iosMoreGamesUrl and androidMoreGamesUrl
// arrays. The strings are the keys accepted in the file, so renaming one makes files with the old
// name fail as unknown.
const std::array<PublisherAccount, 6> kPublisherAccounts = {{
    {"isOnTovelQuillonAccount", "tovelMarrowUrl", "quillonAndroidMoreGamesUrl"},
    {"isOnPembryOskVelmoraAccount", "pembryOskUrl", "velmoraAndroidMoreGamesUrl"},
    {"isOnLurnAccount", "lurnBexUrl", "lurnBexAndroidMoreGamesUrl"},
    {"isOnCorvaneAccount", "corvaneUrl", "corvaneAndroidMoreGamesUrl"},
    {"isOnPlinthAccount", "plinthUrl", "plinthAndroidMoreGamesUrl"},
    {"isOnWendleStudiosAccount", "wendleStudiosUrl", "foskAndroidMoreGamesUrl"},
}};

namespace {

using eng::Value;
// Applies one value; returns the expected type's description when it does not fit.
using Setter = std::function<const char*(const Value&, AdSettings&)>;

// The member's type picks the check at compile time; whatever is neither bool nor double is
// treated as text. A null result means the value was stored.
template <class T>
Setter scalar(T AdSettings::*member) {
    return [member](const Value& j, AdSettings& s) -> const char* {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.isBool()) return "true or false";
            s.*member = j.boolean();
        } else if constexpr (std::is_same_v<T, double>) {
            if (!j.isNumber() || j.number() < 0.0) return "a number of seconds, 0 or more";
            s.*member = j.number();
        } else {
            if (!j.isText()) return "a text";
            s.*member = j.text();
        }
        return nullptr;
    };
}

Setter list(std::vector<std::string> AdSettings::*member) {
    return [member](const Value& j, AdSettings& s) -> const char* {
        if (!j.isArray()) return "a list of texts (iOS first, Android second)";
        // Collected apart first, so a wrong element leaves the member untouched. On success the
        // new list replaces the old one whole, and an empty array empties it.
        std::vector<std::string> out;
        for (const Value& e : j.items()) {
            if (!e.isText()) return "a list of texts (iOS first, Android second)";
            out.push_back(e.text());
        }
        s.*member = std::move(out);
        return nullptr;
    };
}

// The index is not checked here; setters() passes only row positions of the six-row account table.
template <class T>
Setter inArray(std::array<T, 6> AdSettings::*member, size_t index) {
    return [member, index](const Value& j, AdSettings& s) -> const char* {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.isBool()) return "true or false";
            (s.*member)[index] = j.boolean();
        } else {
            if (!j.isText()) return "a text";
            (s.*member)[index] = j.text();
        }
        return nullptr;
    };
}

Setter fill(LocalFill AdSettings::*member) {
    return [member](const Value& j, AdSettings& s) -> const char* {
        constexpr const char* kExpected = "{\"delaySeconds\": seconds (0 or more), \"fill\": true or false}";
        if (!j.isObject()) return kExpected;
        // Starts from the present value, so a key left out keeps its setting: {"fill": false} over
        // a delay of 2 seconds still leaves a delay of 2.
        LocalFill f = s.*member;
        for (const auto& [k, v] : j.members()) {
            // A known key with a wrong value falls through to the same refusal as an unknown key.
            if (k == "delaySeconds" && v.isNumber() && v.number() >= 0.0)
                f.delaySeconds = v.number();
            else if (k == "fill" && v.isBool())
                f.fill = v.boolean();
            else
                return kExpected;
        }
        s.*member = f;
        return nullptr;
    };
}

const std::map<std::string, Setter>& setters() {
    // The setters capture member pointers and indices, not a particular AdSettings, so one table
    // serves every parse.
    static const std::map<std::string, Setter> table = [] {
        std::map<std::string, Setter> t = {
            {"bannernet_appid", list(&AdSettings::bannernet_appid)},
            {"bannernet_bannerid", list(&AdSettings::bannernet_bannerid)},
            {"bannernet_interstitialid", list(&AdSettings::bannernet_interstitialid)},
            {"bannernet_rewardedvideoid", list(&AdSettings::bannernet_rewardedvideoid)},
            {"interstitialnet_appid", list(&AdSettings::interstitialnet_appid)},
            {"interstitialnet_appsignature", list(&AdSettings::interstitialnet_appsignature)},
            {"videonet_appid", list(&AdSettings::videonet_appid)},
            {"iosRateusAppId", scalar(&AdSettings::iosRateusAppId)},
            {"iosAppPagePrefix", scalar(&AdSettings::iosAppPagePrefix)},
            {"androidAppDetailsPrefix", scalar(&AdSettings::androidAppDetailsPrefix)},
            {"skipFirstMainMenu", scalar(&AdSettings::skipFirstMainMenu)},
            {"skipFirstGamePlay", scalar(&AdSettings::skipFirstGamePlay)},
            {"skipFirstPause", scalar(&AdSettings::skipFirstPause)},
            {"bannerAds", fill(&AdSettings::banner)},
            {"interstitialAds", fill(&AdSettings::interstitial)},
            {"rewardedAds", fill(&AdSettings::rewarded)},
            {"locationAds", fill(&AdSettings::location)},
            {"videoAds", fill(&AdSettings::video)},
            {"videoSeconds", scalar(&AdSettings::videoSeconds)},
            {"rewardAmount", scalar(&AdSettings::rewardAmount)},
            {"rewardType", scalar(&AdSettings::rewardType)},
        };
        // Adds three keys for each account, 18 in all; those of row 1 fill slot 1 of the three
        // arrays.
        for (size_t i = 0; i < kPublisherAccounts.size(); ++i) {
            t[kPublisherAccounts[i].flag] = inArray(&AdSettings::account, i);
            t[kPublisherAccounts[i].iosUrl] = inArray(&AdSettings::iosMoreGamesUrl, i);
            t[kPublisherAccounts[i].androidUrl] = inArray(&AdSettings::androidMoreGamesUrl, i);
        }
        return t;
    }();
    return table;
}

}  // namespace

bool parseAdSettings(const Value& doc, AdSettings& out, std::string& error) {
    if (!doc.isObject()) {
        error = "ad settings: expected an object of {\"setting\": value}";
        return false;
    }
    // Settings the document does not mention keep the values out came with, and a failure leaves
    // out unchanged.
    AdSettings s = out;
    for (const auto& [key, value] : doc.members()) {
        // rfind limited to position 0 is a starts-with test: "//note" is skipped whatever its
        // value, while "note//" is looked up and refused.
        if (key.rfind("//", 0) == 0) continue;  // comment
        auto it = setters().find(key);
        if (it == setters().end()) {
            error = "ad settings: unknown setting \"" + key + "\"";
            return false;
        }
        if (const char* expected = it->second(value, s)) {
            error = "ad settings: \"" + key + "\": expected " + expected;
            return false;
        }
    }
    out = std::move(s);
    return true;
}

bool loadAdSettings(const std::filesystem::path& file, AdSettings& out, std::string& error) {
    Value doc;
    const eng::JsonFile read = eng::readJsonSettingsFile(file, doc);
    if (read == eng::JsonFile::Invalid) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    // Any result other than Invalid and Read is not an error here: out keeps its values and the
    // environment is still consulted.
    if (read == eng::JsonFile::Read) {
        if (!parseAdSettings(doc, out, error)) {
            error = file.string() + ": " + error;
            return false;
        }
    }
    const char* names[2] = {"TIDEBITE_INTERSTITIAL_SIGNATURE_IOS", "TIDEBITE_INTERSTITIAL_SIGNATURE_ANDROID"};
    for (size_t i = 0; i < 2; ++i) {
        const char* secret = std::getenv(names[i]);
        // A variable that is set but empty still counts, and replaces the file's signature with an
        // empty text.
        if (!secret) continue;
        // Grows the list just far enough: with an empty list and only the Android variable set, it
        // becomes an empty text followed by the signature.
        if (out.interstitialnet_appsignature.size() <= i) out.interstitialnet_appsignature.resize(i + 1);
        out.interstitialnet_appsignature[i] = secret;
    }
    return true;
}

// The list setters accept any length, so a missing entry reads as an empty text instead of going
// out of bounds.
std::string element(const std::vector<std::string>& list, size_t index) {
    return index < list.size() ? list[index] : std::string();
}

}  // namespace game::ads
