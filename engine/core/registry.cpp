/*
 * Looks up component classes, and their fields and operations, for code that knows them by name.
 * insert fills two maps, by name and by C++ type: the name map owns each ClassInfo and the type
 * map points to the same one. Lookups by name give nullptr when nothing matches, while a wrong
 * argument count or a second registration throws.
 */
#include "engine/core/registry.h"

#include "engine/core/class_builder.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace eng {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "text";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Rect:
            return "rectangle";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "component";
        case FieldKind::AudioClip:
            return "sound clip";
        case FieldKind::Bindings:
            return "bindings";
        case FieldKind::BoolArray:
            return "bool array";
        case FieldKind::IntArray:
            return "int array";
        case FieldKind::FloatArray:
            return "float array";
        case FieldKind::StringArray:
            return "text array";
        case FieldKind::ObjectArray:
            return "object array";
        case FieldKind::Vec3Array:
            return "vector3 array";
        case FieldKind::Custom:
            return "structured value";
    }
    // Reached only by a value outside the cases above; with no default case, a compiler can warn
    // about a kind left out.
    return "?";
}

const FieldInfo* ClassInfo::field(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(const std::string& opName) const {
    for (const auto& o : ops)
        if (o.name == opName) return &o;
    return nullptr;
}

// Compares addresses within this one instance, so `member` must point into `component` itself to
// match; fields without an address function are skipped.
const FieldInfo* ClassInfo::fieldAt(const Component& component, const void* member) const {
    for (const auto& f : fields)
        if (f.address && f.address(component) == member) return &f;
    return nullptr;
}

Value FieldInfo::get(const Component& component) const {
    Value out;
    read(component, out);
    return out;
}

void checkArgCount(const std::vector<Value>& args, size_t count) {
    if (args.size() != count)
        throw FieldError("takes " + std::to_string(count) + " argument(s), got " +
                         std::to_string(args.size()));
}

// The index is not checked here, so checkArgCount has to come first.
const Value& argAt(const std::vector<Value>& args, size_t index) { return args[index]; }

void Registry::insert(std::unique_ptr<ClassInfo> info) {
    // Both keys are checked before either map changes, so a refused class leaves the registry as
    // it was.
    if (byName_.count(info->name) || byType_.count(info->type))
        throw std::logic_error("class '" + info->name + "' is registered twice");
    // The plain pointer is taken before `info` is moved from; it stays good because the move hands
    // over ownership and leaves the ClassInfo in place.
    byType_[info->type] = info.get();
    byName_[info->name] = std::move(info);
}

Registry& Registry::global() {
    // Made on the first call and never deleted, so it can still be used while other statics are
    // destroyed at exit.
    static Registry* registry = new Registry();
    return *registry;
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    // The map is ordered by key, so the names come out sorted, not in registration order.
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

}  // namespace eng
