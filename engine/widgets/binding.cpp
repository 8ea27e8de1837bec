/*
 * Converts a list of bindings between scene JSON and memory. Reading takes each item through
 * target, component, operation and arguments in that order, since each check needs the result of
 * the one before. The first failure throws out of the whole read, so the caller never gets a
 * partial list. Writing produces the same keys that reading expects.
 */
#include "engine/widgets/binding.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/registry.h"

namespace eng {

std::vector<Binding> FieldTraits<std::vector<Binding>>::fromJson(const Json& j, RefResolver& r,
                                                                 Component& self) {
    if (!j.is_array()) throwExpected("an array of {\"target\", \"call\"}", j);
    std::vector<Binding> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        // Positions count from zero, so a bad target in the third item is reported as "[2].target:
        // ...".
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
        // A reference may resolve to no object, but the component lookup below needs a real one.
        if (!b.target) throw FieldError(at + ".target: a binding needs a target object");
        const std::string call = e["call"].get<std::string>();
        const size_t dot = call.find('.');
        if (dot == std::string::npos)
            throw FieldError(at + ".call: expected \"Class.operation\", got \"" + call + "\"");
        // The first dot splits the text, so "A.b.c" means class "A" and operation "b.c".
        b.className = call.substr(0, dot);
        b.operation = call.substr(dot + 1);
        // The lookup happens during reading, so the target must already have this component by
        // then.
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
        // Missing "args" counts as zero arguments, which only an operation without parameters
        // accepts.
        if (b.args.size() != op->params.size())
            throw FieldError(at + ".args: " + call + " takes " + std::to_string(op->params.size()) +
                             " argument(s), got " + std::to_string(b.args.size()));
        out.push_back(std::move(b));
    }
    return out;
}

void FieldTraits<std::vector<Binding>>::toJson(const std::vector<Binding>& v, Json& out) {
    out = Json::array();
    for (const auto& b : v) {
        Json target;
        refToJson(b.target.get(), target);
        Json e = {{"target", target}, {"call", b.className + "." + b.operation}};
        if (!b.args.empty()) e["args"] = b.args;
        out.push_back(e);
    }
}

}  // namespace eng
