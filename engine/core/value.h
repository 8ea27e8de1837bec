// The values that cross a service boundary: component fields, operation arguments,
// the fixed arguments of on-screen control bindings, messages and the scenario
// driver's set, expect, print and call. A value is null, a bool, a whole number, a
// floating-point number, a text, an array or an object of named members; an object
// reference travels as the referenced object's name or path, as a text.
//
// Whole numbers and floating-point numbers stay apart (an int field refuses 2.5, a
// float field takes 2), as they are written in scene files. Whole numbers are 64-bit;
// past INT64_MAX they are unsigned. An object's members are kept sorted by name with
// each name once, so walking them gives one order however they were written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Value {
public:
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, Text, Array, Object };
    struct Member;
    using Array = std::vector<Value>;
    using Object = std::vector<Member>;

    Value() noexcept : kind_(Kind::Null), int_(0) {}
    Value(std::nullptr_t) noexcept : Value() {}              // NOLINT(google-explicit-constructor)
    Value(bool v) noexcept : kind_(Kind::Bool), bool_(v) {}  // NOLINT(google-explicit-constructor)
    // Any integer type: signed ones, and unsigned ones up to INT64_MAX, are Int.
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I v) noexcept {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Int;
            int_ = static_cast<int64_t>(v);
        } else if (static_cast<uint64_t>(v) > static_cast<uint64_t>(INT64_MAX)) {
            kind_ = Kind::UInt;
            uint_ = static_cast<uint64_t>(v);
        } else {
            kind_ = Kind::Int;
            int_ = static_cast<int64_t>(v);
        }
    }
    Value(double v) noexcept : kind_(Kind::Float), float_(v) {}  // NOLINT(google-explicit-constructor)
    Value(float v) noexcept : Value(static_cast<double>(v)) {}   // NOLINT(google-explicit-constructor)
    Value(const char* v) : Value(std::string(v)) {}              // NOLINT(google-explicit-constructor)
    Value(std::string_view v) : Value(std::string(v)) {}         // NOLINT(google-explicit-constructor)
    Value(std::string v) noexcept;                               // NOLINT(google-explicit-constructor)
    Value(Array v) noexcept;                                     // NOLINT(google-explicit-constructor)
    // An array of the given values: Value::list({1, 2.5, "x"}).
    static Value list(std::initializer_list<Value> items);
    static Value array() { return Value(Array()); }
    static Value object();

    Value(const Value& other);
    Value(Value&& other) noexcept : kind_(other.kind_) {
        if (kind_ < Kind::Text)
            uint_ = other.uint_;
        else
            moveFrom(other);
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() {
        if (kind_ >= Kind::Text) release();
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInteger() const { return kind_ == Kind::Int || kind_ == Kind::UInt; }
    bool isFloat() const { return kind_ == Kind::Float; }
    bool isNumber() const { return isInteger() || isFloat(); }
    bool isText() const { return kind_ == Kind::Text; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // The value as the kind asked for; each expects a value of that kind.
    bool boolean() const { return bool_; }
    int64_t integer() const { return int_; }            // an Int
    uint64_t unsignedInteger() const { return uint_; }  // a UInt
    double number() const;                              // any number
    const std::string& text() const { return text_; }
    // The entries of an array.
    const Array& items() const { return array_; }
    Array& items() { return array_; }
    // The members of an object, sorted by name.
    const Object& members() const { return object_; }

    // Entries of an array or members of an object; 0 for anything else.
    size_t size() const;
    bool empty() const { return size() == 0; }
    const Value& operator[](size_t index) const { return array_[index]; }
    Value& operator[](size_t index) { return array_[index]; }
    // Appends to an array (a null value becomes an empty array first).
    void push_back(Value v);

    // Writing in place: each makes this value one of the kind it names, keeping the
    // storage it already has when it is of that kind, so that a value written over
    // and over (a field read every so often) allocates nothing once it has held the
    // largest. Copying a text into a text keeps its storage too.
    // A text, emptied, to write into.
    std::string& setText();
    void setText(std::string_view text) { setText().assign(text); }
    // An array of `size` entries: those it had keep their values and storage, new
    // ones are null.
    Array& setArray(size_t size);
    // An object to be given members of these names: if it was an object, its members
    // of these names stay (to be written over) and the others go.
    void setObject(std::initializer_list<std::string_view> names);

    // The member named `key` of an object; nullptr when there is none (or this is no object).
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The member named `key`, added as null when missing (a null value becomes an
    // empty object first).
    Value& operator[](std::string_view key);
    template <size_t N>
    Value& operator[](const char (&key)[N]) {
        return (*this)[std::string_view(key)];
    }
    void erase(std::string_view key);
    // Sets members written in any order, with names given more than once: the last
    // one of a name counts. For readers that build an object member by member.
    static Value objectOf(Object members);

    // Same kind and contents; whole and floating-point numbers compare by value (2 == 2.0).
    bool operator==(const Value& other) const;

private:
    explicit Value(Object members) noexcept;
    void moveFrom(Value& other) noexcept;  // a text, array or object
    // Frees a text's, array's or object's storage; destroy() then leaves a null value,
    // release() (for the destructor) leaves nothing to write over memory being freed.
    void destroy() noexcept;
    void release() noexcept;

    Kind kind_;
    union {
        bool bool_;
        int64_t int_;
        uint64_t uint_;
        double float_;
        std::string text_;
        Array array_;
        Object object_;
    };
};

struct Value::Member {
    std::string key;
    Value value;
};

// The value as compact JSON text ("[1,2.5,\"x\"]", "{\"a\":null}"), with bytes that are
// not UTF-8 shown as U+FFFD. Floating-point numbers are written in their shortest form
// that reads back the same, with ".0" on whole ones ("2.0", "1e+300").
std::string valueJsonText(const Value& v);
// valueJsonText cut to its first 120 bytes with "..." after, for error messages.
std::string shownValue(const Value& v);

}  // namespace eng
