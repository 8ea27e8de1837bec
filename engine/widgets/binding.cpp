/*
 * Converts a control's bindings between the scene's values and the structs that a button runs.
 * Reading goes in a fixed order, since each step needs the one before it: the target object, the
 * component on it, then the operation in that component's class info. A binding that fails any of
 * these throws an error naming its index and key, so it shows up when read and not at the first
 * press. Writing emits the same keys.
 */
#include "engine/widgets/binding.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace eng {

// The first bad entry throws, so the caller gets the whole list or none of it.
std::vector<Binding> FieldTraits<std::vector<Binding>>::fromValue(const Value& j, RefResolver& r,
                                                                  Component& self) {
    if (!j.isArray()) throwExpected("an array of {\"target\", \"call\"}", j);
    std::vector<Binding> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Value& e = j[i];
        const std::string at = "[" + std::to_string(i) + "]";
        const Value* target = e.find("target");
        const Value* callText = e.find("call");
        if (!e.isObject() || !target || !callText || !callText->isText())
            throw FieldError(at + ": expected {\"target\": OBJECT, \"call\": \"Class.operation\"}, got " +
                             describeValue(e));
        Binding b;
        try {
            // Rethrown with the entry's place in front, so a failure in the third binding starts
            // with "[2].target: ".
            b.target = resolveRef(*target, r, self);
        } catch (const FieldError& err) {
            throw FieldError(at + ".target: " + err.what());
        }
        if (!b.target) throw FieldError(at + ".target: a binding needs a target object");
        const std::string& call = callText->text();
        // Split at the first dot: "Door.open" gives "Door" and "open", while a second dot would
        // stay in the operation's name.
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
        // Without "args" the list stays empty, which the count check below accepts for an
        // operation that takes none.
        if (const Value* args = e.find("args")) {
            if (!args->isArray()) throw FieldError(at + ".args: expected an array");
            b.args = args->items();
        }
        // Only the number of arguments is compared here, not their types.
        if (b.args.size() != op->params.size())
            throw FieldError(at + ".args: " + call + " takes " + std::to_string(op->params.size()) +
                             " argument(s), got " + std::to_string(b.args.size()));
        out.push_back(std::move(b));
    }
    return out;
}

void FieldTraits<std::vector<Binding>>::toValue(const std::vector<Binding>& v, Value& out) {
    Value::Array& items = out.setArray(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Binding& b = v[i];
        Value& e = items[i];
        e.setObject({"target", "call", "args"});
        refToValue(b.target.get(), e["target"]);
        std::string& call = e["call"].setText();
        call += b.className;
        call += '.';
        call += b.operation;
        // The key was made with the other two above; it is dropped when empty because reading
        // treats a missing "args" as no arguments.
        if (b.args.empty()) {
            e.erase("args");
        } else {
            Value::Array& args = e["args"].setArray(b.args.size());
            for (size_t a = 0; a < b.args.size(); ++a) args[a] = b.args[a];
        }
    }
}

}  // namespace eng
