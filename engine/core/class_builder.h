// How a class declares its fields and operations (in its describeClass), and how
// it is added to the registry. Included by the .cpp files that describe or register
// classes; the field conversions are in engine/core/field_traits.h, out of line.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"
#include "engine/core/tick_list.h"

namespace eng {

// Starts a sequence returned by an operation (defined with Behaviour).
void startSequenceOn(Component& component, Sequence sequence);
// Operation arguments: throws FieldError unless there are `count` of them; the
// argument at `index`.
void checkArgCount(const std::vector<Value>& args, size_t count);
const Value& argAt(const std::vector<Value>& args, size_t index);

class Behaviour;

namespace detail {
// Whether T's update() is another than Behaviour's empty one. Where T's update cannot
// be named from here (not a behaviour, or not public), T counts as ticking.
template <class T, class = void>
struct HasOwnUpdate : std::true_type {};
template <class T>
struct HasOwnUpdate<T, std::void_t<decltype(&T::update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>> {};

// Whether T is a behaviour whose update() can be called by name from here.
template <class T, class = void>
struct NamedUpdate : std::false_type {};
template <class T>
struct NamedUpdate<T, std::void_t<decltype(&T::update)>>
    : std::bool_constant<std::is_base_of_v<Behaviour, T>> {};
}  // namespace detail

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
        f.write = [member](Component& c, const Value& j, RefResolver& r) {
            Owner& self = static_cast<T&>(c);
            self.*member = FieldTraits<M>::fromValue(j, r, c);
        };
        f.read = [member](const Component& c, Value& out) {
            const Owner& self = static_cast<const T&>(c);
            FieldTraits<M>::toValue(self.*member, out);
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
        o.call = [fn](Component& c, const std::vector<Value>& args) {
            callWith<R, Owner, A...>(static_cast<Owner&>(static_cast<T&>(c)), fn, args);
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

private:
    template <class R, class Owner, class... A, size_t... I>
    static void callImpl(Owner& self, R (Owner::*fn)(A...), const std::vector<Value>& args,
                         std::index_sequence<I...>);
    template <class R, class Owner, class... A>
    static void callWith(Owner& self, R (Owner::*fn)(A...), const std::vector<Value>& args) {
        checkArgCount(args, sizeof...(A));
        callImpl<R, Owner, A...>(self, fn, args, std::index_sequence_for<A...>{});
    }
    ClassInfo& info_;
};

template <class T>
template <class R, class Owner, class... A, size_t... I>
void ClassBuilder<T>::callImpl(Owner& self, R (Owner::*fn)(A...), const std::vector<Value>& args,
                               std::index_sequence<I...>) {
    struct NoRefs : RefResolver {
        GameObject* resolve(const std::string&, GameObject&, std::string& e) override {
            e = "operations take no object arguments";
            return nullptr;
        }
        bool clipLength(const std::string&, float&) override { return false; }
    } noRefs;
    if constexpr (std::is_same_v<R, Sequence>) {
        startSequenceOn(self,
                        (self.*fn)(FieldTraits<std::decay_t<A>>::fromValue(argAt(args, I), noRefs, self)...));
    } else {
        (self.*fn)(FieldTraits<std::decay_t<A>>::fromValue(argAt(args, I), noRefs, self)...);
    }
}

template <class T>
void Registry::add(const std::string& name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    ClassBuilder<T> builder(*info);
    describeClass(builder);
    // Asked of a T, not of the Component that create() returns, so that this header
    // needs no complete Component (clang checks that at the template's definition).
    info->isBehaviour = std::make_unique<T>()->isBehaviour();
    if (info->isBehaviour && detail::HasOwnUpdate<T>::value) {
        info->tickStride = detail::tickStrideOf<T>();
        if constexpr (detail::NamedUpdate<T>::value) {
            info->tick = &detail::tickRunOf<T>;
        } else {
            info->tick = &detail::tickRunVirtual;
        }
    }
    insert(std::move(info));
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
