#include "engine/scene/field_traits.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

std::string jsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "the text " + j.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + j.dump();
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

void throwExpected(const char* what, const Json& got) {
    throw FieldError(std::string("expected ") + what + ", got " + jsonTypeName(got));
}

GameObject* resolveRef(const Json& j, RefResolver& r, Component& self) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    if (!j.is_string()) throwExpected("an object name or path", j);
    std::string error;
    GameObject* obj = r.resolve(j.get<std::string>(), self.gameObject(), error);
    if (!obj) throw FieldError(error);
    return obj;
}

Json refToJson(GameObject* object) { return object ? Json(object->name()) : Json(nullptr); }

Component* findComponentMatching(GameObject& object, bool (*match)(Component*)) {
    for (const auto& c : object.components())
        if (match(c.get())) return c.get();
    return nullptr;
}

Color FieldTraits<Color>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throwExpected("[r, g, b] or [r, g, b, a]", j);
    for (const auto& e : j)
        if (!e.is_number()) throwExpected("numbers in [r, g, b, a]", j);
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() == 4 ? j[3].get<float>() : 1.0f};
}

Rect FieldTraits<Rect>::fromJson(const Json& j, RefResolver&, Component&) {
    if (!j.is_array() || j.size() != 4) throwExpected("[x, y, width, height]", j);
    for (const auto& e : j)
        if (!e.is_number()) throwExpected("numbers in [x, y, width, height]", j);
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

AudioClipRef FieldTraits<AudioClipRef>::fromJson(const Json& j, RefResolver& r, Component&) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) throwExpected("a sound clip name", j);
    AudioClipRef clip;
    clip.name = j.get<std::string>();
    if (!r.clipLength(clip.name, clip.length)) throw FieldError("no sound clip named " + j.dump());
    return clip;
}

std::vector<Binding> FieldTraits<std::vector<Binding>>::fromJson(const Json& j, RefResolver& r,
                                                                 Component& self) {
    if (!j.is_array()) throwExpected("an array of {\"target\", \"call\"}", j);
    std::vector<Binding> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        const std::string at = "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("target") || !e.contains("call") || !e["call"].is_string())
            throw FieldError(at + ": expected {\"target\": OBJECT, \"call\": \"Class.operation\"}, got " +
                             jsonTypeName(e));
        Binding b;
        try {
            b.target = resolveRef(e["target"], r, self);
        } catch (const FieldError& err) {
            throw FieldError(at + ".target: " + err.what());
        }
        if (!b.target) throw FieldError(at + ".target: a binding needs a target object");
        const std::string call = e["call"].get<std::string>();
        const size_t dot = call.find('.');
        if (dot == std::string::npos)
            throw FieldError(at + ".call: expected \"Class.operation\", got \"" + call + "\"");
        b.className = call.substr(0, dot);
        b.operation = call.substr(dot + 1);
        const Component* comp = b.target->getComponent(b.className);
        if (!comp)
            throw FieldError(at + ".call: object \"" + b.target->name() + "\" has no " + b.className +
                             " component");
        const OpInfo* op = comp->classInfo().op(b.operation);
        if (!op)
            throw FieldError(at + ".call: " + b.className + " has no public operation '" + b.operation + "'");
        if (e.contains("args")) {
            if (!e["args"].is_array()) throw FieldError(at + ".args: expected an array");
            for (const auto& a : e["args"]) b.args.push_back(a);
        }
        if (b.args.size() != op->params.size())
            throw FieldError(at + ".args: " + call + " takes " + std::to_string(op->params.size()) +
                             " argument(s), got " + std::to_string(b.args.size()));
        out.push_back(std::move(b));
    }
    return out;
}

Json FieldTraits<std::vector<Binding>>::toJson(const std::vector<Binding>& v) {
    Json out = Json::array();
    for (const auto& b : v) {
        Json e = {{"target", refToJson(b.target.get())}, {"call", b.className + "." + b.operation}};
        if (!b.args.empty()) e["args"] = b.args;
        out.push_back(e);
    }
    return out;
}

}  // namespace eng
