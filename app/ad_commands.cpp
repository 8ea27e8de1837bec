/*
 * These driver commands prepare the simulated ad networks, restart them, and check or print what
 * they have done. A command turns its words into values through the CommandContext, then acts on
 * the shared AdServices or counts objects in the world. Wrong words go to bad() and unmet
 * expectations to fail(). Both throw, so the code after such a call relies on the check having
 * passed.
 */
#include "app/ad_commands.h"

#include <ostream>

#include "engine/core/input_excerpt.h"
#include "engine/device/input.h"
#include "engine/scene/json_text.h"
#include "game/ads/ad_screen.h"
#include "game/ads/ad_services.h"
#include "game/ads/ads_manager.h"
#include "game/ads/plugin_manager.h"

namespace app {

namespace {

// kind has no value until parseAdKind succeeds. The return is reached only then, because bad()
// throws.
game::ads::AdKind kindOf(CommandContext& c, const std::string& word) {
    game::ads::AdKind kind;
    if (!game::ads::parseAdKind(word, kind))
        c.bad("unknown kind of ad '" + eng::excerpt(word) +
              "' (banner, interstitial, rewarded, location or video)");
    return kind;
}

game::ads::LocalAdBackend& backend() { return game::ads::AdServices::global().backend(); }

}  // namespace

void setPlatform(CommandContext& c, const Args& a) {
    eng::Platform p;
    if (!eng::parsePlatform(a[0], p))
        c.bad("unknown platform '" + eng::excerpt(a[0]) + "' (android, iphone or other)");
    eng::input(c.world()).setPlatform(p);
}

void adsReady(CommandContext& c, const Args& a) { backend().setReady(kindOf(c, a[0]), c.yesNo(a[1])); }

void adsDelay(CommandContext& c, const Args& a) {
    const float seconds = c.number(a[1], "SECONDS");
    // number() has already refused "inf" and "nan", so the sign is all that is left to check.
    if (seconds < 0.0f) c.bad("SECONDS must be 0 or more, got " + a[1]);
    backend().policy(kindOf(c, a[0])).delaySeconds = seconds;
}

// Works on a copy of the current settings, so a setting that is not named keeps its value. The
// pairs are all read before the world is touched: a bad one throws while the ad objects are still
// in place.
void adsRestart(CommandContext& c, const Args& a) {
    game::ads::AdSettings settings = game::ads::AdServices::global().settings();
    for (const std::string& pair : a) {
        // The first '=' divides the pair: "a=b=c" sets a to "b=c", and "a=" gives an empty text.
        // "=b" has no name and is refused.
        const size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0)
            c.bad("expected SETTING=VALUE, got '" + eng::excerpt(pair) + "'");
        const std::string text = pair.substr(eq + 1);
        const std::string name = pair.substr(0, eq);
        eng::Value value;
        if (!eng::parseJson(text, value)) value = text;
        eng::Value asRead = eng::Value::object(), asText = eng::Value::object();
        asRead[name] = std::move(value);
        asText[name] = text;
        std::string error;
        // A value that reads as JSON but does not fit may still be meant as a text (an id "123").
        if (!game::ads::parseAdSettings(asRead, settings, error) &&
            !game::ads::parseAdSettings(asText, settings, error))
            c.bad(error);
    }
    eng::World& w = c.world();
    for (eng::GameObject* o : w.objects())
        if (o->name() == game::ads::kAdScreenName) w.destroy(o);
    // Either manager may be absent from the running scene, hence the null checks.
    if (game::PluginManager* m = game::PluginManager::instance) w.destroy(&m->gameObject());
    if (game::AdsManager* f = game::AdsManager::instance) w.destroy(&f->gameObject());
    game::ads::AdServices::global().resetAtNextStart(settings);
}

void expectShown(CommandContext& c, const Args& a) {
    const int want = c.integer(a[1], "N");
    // "all" is tested first because kindOf would refuse it as an unknown kind.
    const int got = a[0] == "all" ? backend().shownTotal() : backend().shown(kindOf(c, a[0]));
    if (got != want) c.fail(a[1] + " " + a[0] + " ads shown", std::to_string(got));
}

void expectAdCalls(CommandContext& c, const Args& a) {
    const int want = c.integer(a[1], "N");
    const uint64_t got = backend().callCount(a[0]);
    // The count is unsigned, so want is converted for the comparison.
    if (got != static_cast<uint64_t>(want))
        c.fail(a[1] + " network call(s) \"" + eng::excerpt(a[0]) + "\"", std::to_string(got));
}

void printAdCalls(CommandContext& c, const Args&) {
    if (const uint64_t early = backend().callsNotKept())
        c.out() << "(" << early << " earlier calls not kept)\n";
    for (const std::string& call : backend().calls()) c.out() << call << "\n";
}

void expectBanner(CommandContext& c, const Args& a) {
    const bool want = c.yesNo(a[0]);
    const bool got = game::ads::AdServices::global().bannerNetwork().bannerVisible();
    if (want != got)
        c.fail(std::string("a banner ") + (want ? "on screen" : "off screen"), got ? "shown" : "none");
}

void expectCount(CommandContext& c, const Args& a) {
    const int want = c.integer(a[1], "N");
    int got = 0;
    // An object being destroyed stays in the list for a while, so it is left out by hand: of three
    // objects with the name, one of them pending, two count. Inactive objects do count.
    for (eng::GameObject* o : c.world().objects()) got += o->name() == a[0] && !o->isDestroyPending() ? 1 : 0;
    if (got != want) c.fail(a[1] + " object(s) named \"" + eng::excerpt(a[0]) + "\"", std::to_string(got));
}

}  // namespace app
