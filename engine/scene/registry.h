// The class registry: every component and behaviour class declares its fields and
// public operations once, by the names the scene files use. The scene loader, the
// messages sent by name, the on-screen control bindings and the scenario driver
// all go through it.
//
// Field values travel as JSON: bools, numbers, texts, [x, y, z] vectors, arrays,
// and object references as the referenced object's name or path (null for none).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/sequence.h"
#include "engine/core/value_types.h"

namespace eng {

using Json = nlohmann::json;
class Component;
class GameObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Rect,
    Object,
    Component,
    AudioClip,
    Bindings,
    BoolArray,
    IntArray,
    FloatArray,
    StringArray,
    ObjectArray,
    Vec3Array,
    Custom,  // a structured value (clip lists, animator states)
};
const char* fieldKindName(FieldKind kind);

// Thrown by field setters and operation calls; the message says what was expected.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns object references (names or paths, see engine/scene_loader.h) into objects.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object that `ref` names, seen from `from`; nullptr with `error` set when
    // there is none.
    virtual GameObject* resolve(const std::string& ref, GameObject& from, std::string& error) = 0;
    // Seconds of a named sound clip; false when no such clip is known.
    virtual bool clipLength(const std::string& clip, float& seconds) = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    std::function<void(Component&, const Json&, RefResolver&)> set;  // throws FieldError
    std::function<Json(const Component&)> get;
    // Where the field lives inside a component of the class; lets code name one of
    // its own fields (in warnings, say) by the name it is registered under.
    std::function<const void*(const Component&)> address;
};

struct OpInfo {
    std::string name;
    std::vector<FieldKind> params;  // Bool, Int, Float or String
    bool returnsSequence = false;   // calling it starts the sequence on the behaviour
    std::function<void(Component&, const std::vector<Json>&)> call;  // throws FieldError
};

struct ClassInfo {
    std::string name;
    bool isBehaviour = false;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // declaration order
    std::vector<OpInfo> ops;

    const FieldInfo* field(const std::string& fieldName) const;
    const OpInfo* op(const std::string& opName) const;
    // The field of `component` (an instance of this class) stored at `member`;
    // nullptr when no registered field is there.
    const FieldInfo* fieldAt(const Component& component, const void* member) const;
};

template <class T>
class ClassBuilder;

class Registry {
public:
    // The process-wide registry, with the engine's own components in it.
    static Registry& global();

    // Registers T under `name`; its fields and operations come from the
    // `describeClass(ClassBuilder<T>&)` found next to T (by argument-dependent
    // lookup). Throws std::logic_error when the name or the type is taken.
    // Use TB_REGISTER so that the name is the class's own.
    template <class T>
    void add(const std::string& name);

    // nullptr when no class of that name is registered.
    const ClassInfo* find(const std::string& name) const;
    template <class T>
    const ClassInfo& classOf() const {
        auto it = byType_.find(typeid(T));
        if (it == byType_.end()) throw std::logic_error("class not registered");
        return *it->second;
    }
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
};

// Conversions between field values and JSON, one per field type.
template <class M>
struct FieldTraits;

template <class T>
class ClassBuilder {
public:
    using Class = T;
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class Owner>
    ClassBuilder& field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the class or a base");
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<M>::kind;
        f.set = [member](Component& c, const Json& j, RefResolver& r) {
            Owner& self = static_cast<T&>(c);
            self.*member = FieldTraits<M>::fromJson(j, r, c);
        };
        f.get = [member](const Component& c) {
            const Owner& self = static_cast<const T&>(c);
            return FieldTraits<M>::toJson(self.*member);
        };
        f.address = [member](const Component& c) -> const void* {
            const Owner& self = static_cast<const T&>(c);
            return &(self.*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class Owner, class... A>
    ClassBuilder& op(const char* name, R (Owner::*fn)(A...)) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the class or a base");
        static_assert(sizeof...(A) <= 2, "operations take at most two arguments");
        OpInfo o;
        o.name = name;
        o.params = {FieldTraits<std::decay_t<A>>::kind...};
        o.returnsSequence = std::is_same_v<R, Sequence>;
        o.call = [fn](Component& c, const std::vector<Json>& args) {
            callWith<R, Owner, A...>(static_cast<Owner&>(static_cast<T&>(c)), fn, args);
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

private:
    template <class R, class Owner, class... A, size_t... I>
    static void callImpl(Owner& self, R (Owner::*fn)(A...), const std::vector<Json>& args,
                         std::index_sequence<I...>);
    template <class R, class Owner, class... A>
    static void callWith(Owner& self, R (Owner::*fn)(A...), const std::vector<Json>& args) {
        if (args.size() != sizeof...(A))
            throw FieldError("takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                             std::to_string(args.size()));
        callImpl<R, Owner, A...>(self, fn, args, std::index_sequence_for<A...>{});
    }
    ClassInfo& info_;
};

// Starts a sequence returned by an operation (defined with Behaviour).
void startSequenceOn(Component& component, Sequence sequence);

template <class T>
template <class R, class Owner, class... A, size_t... I>
void ClassBuilder<T>::callImpl(Owner& self, R (Owner::*fn)(A...), const std::vector<Json>& args,
                               std::index_sequence<I...>) {
    struct NoRefs : RefResolver {
        GameObject* resolve(const std::string&, GameObject&, std::string& e) override {
            e = "operations take no object arguments";
            return nullptr;
        }
        bool clipLength(const std::string&, float&) override { return false; }
    } noRefs;
    if constexpr (std::is_same_v<R, Sequence>) {
        startSequenceOn(self, (self.*fn)(FieldTraits<std::decay_t<A>>::fromJson(args[I], noRefs, self)...));
    } else {
        (self.*fn)(FieldTraits<std::decay_t<A>>::fromJson(args[I], noRefs, self)...);
    }
}

template <class T>
void Registry::add(const std::string& name) {
    if (byName_.count(name) || byType_.count(typeid(T)))
        throw std::logic_error("class '" + name + "' is registered twice");
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    ClassBuilder<T> builder(*info);
    describeClass(builder);
    info->isBehaviour = info->create()->isBehaviour();
    byType_[typeid(T)] = info.get();
    byName_[name] = std::move(info);
}

// Registers `Class` under its own name:  TB_REGISTER(registry, MoveUpdown);
#define TB_REGISTER(registry, Class) (registry).template add<Class>(#Class)

// Declares fields and operations whose registered name is the member's own name:
//   TB_FIELDS(b, speed, target);  is  b.field("speed", &C::speed); b.field("target", &C::target);
//   TB_OPS(b, Go, Stop);          is  b.op("Go", &C::Go); b.op("Stop", &C::Stop);
// where C is the class that `b` describes. Members whose registered name differs,
// or overloaded operations, use b.field / b.op directly.
#define TB_FIELDS(b, ...) __VA_OPT__(TB_DETAIL_EXPAND(TB_DETAIL_EACH(TB_DETAIL_FIELD, b, __VA_ARGS__)))
#define TB_OPS(b, ...) __VA_OPT__(TB_DETAIL_EXPAND(TB_DETAIL_EACH(TB_DETAIL_OP, b, __VA_ARGS__)))

#define TB_DETAIL_FIELD(b, m) (b).field(#m, &std::remove_reference_t<decltype(b)>::Class::m);
#define TB_DETAIL_OP(b, m) (b).op(#m, &std::remove_reference_t<decltype(b)>::Class::m);
#define TB_DETAIL_PARENS ()
#define TB_DETAIL_EXPAND(...) \
    TB_DETAIL_EXPAND3(TB_DETAIL_EXPAND3(TB_DETAIL_EXPAND3(TB_DETAIL_EXPAND3(__VA_ARGS__))))
#define TB_DETAIL_EXPAND3(...) \
    TB_DETAIL_EXPAND2(TB_DETAIL_EXPAND2(TB_DETAIL_EXPAND2(TB_DETAIL_EXPAND2(__VA_ARGS__))))
#define TB_DETAIL_EXPAND2(...) \
    TB_DETAIL_EXPAND1(TB_DETAIL_EXPAND1(TB_DETAIL_EXPAND1(TB_DETAIL_EXPAND1(__VA_ARGS__))))
#define TB_DETAIL_EXPAND1(...) __VA_ARGS__
#define TB_DETAIL_EACH(macro, b, first, ...) \
    macro(b, first) __VA_OPT__(TB_DETAIL_EACH_AGAIN TB_DETAIL_PARENS(macro, b, __VA_ARGS__))
#define TB_DETAIL_EACH_AGAIN() TB_DETAIL_EACH

}  // namespace eng

#include "engine/scene/field_traits.h"
