/*
 * Builds a readable tree of the world's state out of eng::Value objects and arrays. dumpWorld
 * starts from the roots and dumpObject calls itself for the children, so an object appears nested
 * in its parent. Nothing is kept between calls: each dump is read afresh from the world.
 */
#include "app/state_dump.h"

#include "engine/core/number_text.h"
#include "engine/core/registry.h"
#include "engine/scene/json_text.h"
#include "engine/store/store_service.h"

namespace app {

eng::Value dumpObject(eng::GameObject& o) {
    eng::Value j = eng::Value::object();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    // These come from position() and eulerAngles(), while app/state_hash.cpp hashes the local
    // pose, so the numbers shown here are not the ones that enter the hash.
    const glm::vec3 p = o.position(), r = o.eulerAngles();
    j["position"] = eng::Value::list({p.x, p.y, p.z});
    j["rotation"] = eng::Value::list({r.x, r.y, r.z});
    // An array rather than an object keyed by type, so that two components of one class both show.
    eng::Value comps = eng::Value::array();
    for (const auto& c : o.components()) {
        eng::Value cj = eng::Value::object();
        cj["type"] = c->className();
        cj["enabled"] = c->enabled();
        eng::Value fields = eng::Value::object();
        for (const auto& f : c->classInfo().fields) fields[f.name] = f.get(*c);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    eng::Value kids = eng::Value::array();
    for (int i = 0; i < o.childCount(); ++i) kids.push_back(dumpObject(*o.child(i)));
    j["children"] = std::move(kids);
    return j;
}

// Searches the entries in order and takes the first with this key: an integer 3 gives "3", a
// missing key "absent".
std::string storedValueText(const eng::SettingsStore& store, const std::string& key) {
    for (const auto& e : store.entries())
        if (e.key == key) return e.isFloat ? eng::floatText(e.floatValue) : eng::intText(e.intValue);
    return "absent";
}

eng::Value dumpWorld(eng::World& world) {
    eng::Value j = eng::Value::object();
    j["scene"] = world.loadedSceneName();
    j["frame"] = world.time().frameCount();
    j["time"] = world.time().time();
    j["timeScale"] = world.time().timeScale();
    eng::Value objs = eng::Value::array();
    for (eng::GameObject* root : world.roots()) objs.push_back(dumpObject(*root));
    j["objects"] = std::move(objs);
    eng::Value store = eng::Value::object();
    for (const auto& e : eng::store(world).entries()) {
        if (e.isFloat)
            store[e.key] = e.floatValue;
        else
            store[e.key] = e.intValue;
    }
    j["store"] = std::move(store);
    j["logLines"] = world.log().lineCount();
    j["sequences"] = world.runningSequenceCount();
    return j;
}

}  // namespace app
