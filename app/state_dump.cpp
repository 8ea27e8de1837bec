#include "app/state_dump.h"

#include "engine/core/number_text.h"
#include "engine/scene/registry.h"
#include "engine/store/store_service.h"

namespace app {

nlohmann::json dumpObject(eng::GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    const glm::vec3 p = o.position(), r = o.eulerAngles();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {r.x, r.y, r.z};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        cj["type"] = c->className();
        cj["enabled"] = c->enabled();
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : c->classInfo().fields) fields[f.name] = f.get(*c);
        cj["fields"] = fields;
        comps.push_back(cj);
    }
    j["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    for (int i = 0; i < o.childCount(); ++i) kids.push_back(dumpObject(*o.child(i)));
    j["children"] = kids;
    return j;
}

std::string storedValueText(const eng::SettingsStore& store, const std::string& key) {
    for (const auto& e : store.entries())
        if (e.key == key) return e.isFloat ? eng::floatText(e.floatValue) : eng::intText(e.intValue);
    return "absent";
}

nlohmann::json dumpWorld(eng::World& world) {
    nlohmann::json j;
    j["scene"] = world.loadedSceneName();
    j["frame"] = world.time().frameCount();
    j["time"] = world.time().time();
    j["timeScale"] = world.time().timeScale();
    nlohmann::json objs = nlohmann::json::array();
    for (eng::GameObject* root : world.roots()) objs.push_back(dumpObject(*root));
    j["objects"] = objs;
    nlohmann::json store = nlohmann::json::object();
    for (const auto& e : eng::store(world).entries()) {
        if (e.isFloat)
            store[e.key] = e.floatValue;
        else
            store[e.key] = e.intValue;
    }
    j["store"] = store;
    j["logLines"] = world.log().lineCount();
    j["sequences"] = world.runningSequenceCount();
    return j;
}

std::string jsonText(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

uint64_t stateHash(eng::World& world) {
    const std::string text = jsonText(dumpWorld(world));
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace app
