// The class registry: every component and behaviour class declares its fields and
// public operations once, by the names the scene files use. The scene loader, the
// messages sent by name, the on-screen control bindings and the scenario driver
// all go through it.
//
// Field values travel as eng::Value (engine/core/value.h): bools, numbers, texts,
// [x, y, z] vectors, arrays, and object references as the referenced object's name or
// path (null for none). A class declares its fields in describeClass
// (engine/core/class_builder.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/field_value.h"

namespace eng {

class Behaviour;
class Component;
class TickList;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    // Sets the field of `component` (an instance of the class) from `value`; throws
    // FieldError saying what was expected.
    void set(Component& component, const Value& value, RefResolver& refs) const {
        write(component, value, refs);
    }
    // The field's value.
    Value get(const Component& component) const;

    std::function<void(Component&, const Value&, RefResolver&)> write;
    std::function<void(const Component&, Value&)> read;
    // Where the field lives inside a component of the class; lets code name one of
    // its own fields (in warnings, say) by the name it is registered under.
    std::function<const void*(const Component&)> address;
};

struct OpInfo {
    std::string name;
    std::vector<FieldKind> params;  // Bool, Int, Float or String
    bool returnsSequence = false;   // calling it starts the sequence on the behaviour
    std::function<void(Component&, const std::vector<Value>&)> call;  // throws FieldError
};

struct ClassInfo {
    std::string name;
    bool isBehaviour = false;
    // For a behaviour class with an update() of its own (or inherited from a game
    // class), runs that update on a run of the class's ticking behaviours in the
    // frame's tick list (engine/core/tick_list.h); only these classes tick. Null for
    // every other class.
    size_t (*tick)(TickList& list, size_t first) = nullptr;
    // Bytes from one behaviour of the class to the next one the component pool cuts
    // after it (0 when the class does not come from the pool): the tick list walks
    // behaviours that lie this far apart in place.
    size_t tickStride = 0;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // declaration order
    std::vector<OpInfo> ops;
    // Which classes a component of this class is, learnt as they are asked for
    // (GameObject::getComponent, componentAs).
    ComponentCasts casts;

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
    // The process-wide registry. It starts empty: a program adds the engine's own
    // components (registerBuiltinComponents, engine/scene/builtin_components.h) and
    // then its game's classes.
    static Registry& global();

    // Registers T under `name`; its fields and operations come from the
    // `describeClass(ClassBuilder<T>&)` found next to T (by argument-dependent
    // lookup). Throws std::logic_error when the name or the type is taken.
    // Use TB_REGISTER (engine/core/class_builder.h) so that the name is the class's own.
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
    void insert(std::unique_ptr<ClassInfo> info);

    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
};

}  // namespace eng
