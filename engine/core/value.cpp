/*
 * Implements a tagged union and its JSON text. kind_ tells which union member is alive, so text,
 * array and object storage is built by placement new and torn down by hand, and each change of
 * kind destroys the old member before building the new one. Objects are vectors sorted by key:
 * objectOf sorts once, operator[] inserts in place, and lookups and comparison rely on that order.
 * The JSON writers append recursively to one string, sending numbers and texts through their own
 * formatters.
 */
#include "engine/core/value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace eng {

// A union starts none of its class-type members by itself, so each of these constructors sets the
// kind and begins the matching member's lifetime with placement new.
Value::Value(std::string v) noexcept : kind_(Kind::Text) { new (&text_) std::string(std::move(v)); }

Value::Value(Array v) noexcept : kind_(Kind::Array) { new (&array_) Array(std::move(v)); }

Value::Value(Object members) noexcept : kind_(Kind::Object) { new (&object_) Object(std::move(members)); }

// An initializer_list hands out const elements, so the items are copied rather than moved.
Value Value::list(std::initializer_list<Value> items) { return Value(Array(items)); }

Value Value::object() { return Value(Object()); }

// The sort must be stable, or the last write of a name could not be told from earlier ones. Given
// b:1, a:2, b:3 it yields a:2, b:1, b:3, and the pass below drops b:1.
Value Value::objectOf(Object members) {
    const auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
    if (members.size() <= 16) {  // in place, keeping the order of equal names
        for (size_t i = 1; i < members.size(); ++i)
            for (size_t j = i; j > 0 && byKey(members[j], members[j - 1]); --j)
                std::swap(members[j], members[j - 1]);
    } else {
        std::stable_sort(members.begin(), members.end(), byKey);
    }
    // Of a run of one name keep the last, as a later write replaces an earlier one.
    size_t kept = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].key == members[i].key) continue;
        // The test avoids moving a member onto itself, which could lose its contents.
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
    return Value(std::move(members));
}

Value::Value(const Value& other) : kind_(other.kind_) {
    switch (kind_) {
        case Kind::Text:
            new (&text_) std::string(other.text_);
            break;
        case Kind::Array:
            new (&array_) Array(other.array_);
            break;
        case Kind::Object:
            new (&object_) Object(other.object_);
            break;
        default:
            // Null, bool and the numbers hold no storage, so the shared 64 bits are copied as they
            // are; a double keeps its exact bits, the sign of zero included.
            uint_ = other.uint_;
            break;
    }
}

// Expects kind_ to be set already and nothing alive in the union. `other` keeps its kind and a
// moved-from member, which its own destructor still has to release.
void Value::moveFrom(Value& other) noexcept {
    switch (kind_) {
        case Kind::Text:
            new (&text_) std::string(std::move(other.text_));
            break;
        case Kind::Array:
            new (&array_) Array(std::move(other.array_));
            break;
        case Kind::Object:
            new (&object_) Object(std::move(other.object_));
            break;
        default:
            uint_ = other.uint_;
            break;
    }
}

// Between other kinds the copy is complete before the old contents go, so v = v[0] reads its
// source in time, and a copy that throws leaves this value unchanged.
Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // A text holds no other value, so `other` cannot live inside it.
    if (kind_ == Kind::Text && other.kind_ == Kind::Text)
        text_ = other.text_;
    else
        *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // `other` may live inside this value (v = std::move(v[0])): take it out first.
    Value taken(std::move(other));
    destroy();
    new (this) Value(std::move(taken));
    return *this;
}

// Falling back to null means a later release finds nothing to free, so the same member is not
// destroyed twice. The setters call this before they build a member of another kind.
void Value::destroy() noexcept {
    release();
    kind_ = Kind::Null;
    int_ = 0;
}

void Value::release() noexcept {
    switch (kind_) {
        case Kind::Text:
            text_.~basic_string();
            break;
        case Kind::Array:
            array_.~Array();
            break;
        case Kind::Object:
            object_.~Object();
            break;
        default:
            break;
    }
}

// Whole numbers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992.0.
double Value::number() const {
    switch (kind_) {
        case Kind::Int:
            return static_cast<double>(int_);
        case Kind::UInt:
            return static_cast<double>(uint_);
        case Kind::Float:
            return float_;
        default:
            return 0.0;
    }
}

// A text counts as 0 here whatever its length, so empty() is true for it.
size_t Value::size() const {
    if (kind_ == Kind::Array) return array_.size();
    if (kind_ == Kind::Object) return object_.size();
    return 0;
}

// Taking `v` by value lets an array append one of its own entries even if the vector reallocates.
// Apart from null, the kind is not checked: the caller must hold an array.
void Value::push_back(Value v) {
    if (kind_ == Kind::Null) *this = array();
    array_.push_back(std::move(v));
}

std::string& Value::setText() {
    if (kind_ != Kind::Text) {
        destroy();
        new (&text_) std::string();
        kind_ = Kind::Text;
    }
    text_.clear();
    return text_;
}

Value::Array& Value::setArray(size_t size) {
    if (kind_ != Kind::Array) {
        destroy();
        new (&array_) Array();
        kind_ = Kind::Array;
    }
    // Shrinking destroys the entries past the end with their storage; growing may move the entries
    // and so invalidate references to them.
    array_.resize(size);
    return array_;
}

void Value::setObject(std::initializer_list<std::string_view> names) {
    if (kind_ != Kind::Object) {
        destroy();
        new (&object_) Object();
        kind_ = Kind::Object;
        return;
    }
    // Names that are missing are not added here; the caller does that through operator[]. An
    // object with a, b, c given the names a, c, d is left with a and c, still in sorted order.
    std::erase_if(object_, [&](const Member& m) {
        return std::find(names.begin(), names.end(), std::string_view(m.key)) == names.end();
    });
}

namespace {

// Serves const and mutable members alike. Comparing views makes no temporary string and orders
// names as objectOf's string comparison does, which the binary search depends on.
template <class Members>
auto lowerBound(Members& members, std::string_view key) {
    return std::lower_bound(
        members.begin(), members.end(), key,
        [](const Value::Member& m, std::string_view k) { return std::string_view(m.key) < k; });
}

}  // namespace

const Value* Value::find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    // Lengths are compared first, so the character comparison never reads past the shorter name.
    if (object_.size() <= 8) {  // the usual object: a look at each name beats a search
        for (const Member& m : object_)
            if (m.key.size() == key.size() &&
                std::char_traits<char>::compare(m.key.data(), key.data(), key.size()) == 0)
                return &m.value;
        return nullptr;
    }
    const auto it = lowerBound(object_, key);
    return it != object_.end() && it->key == key ? &it->value : nullptr;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

// A new member goes in at its sorted position, which shifts those after it, so a reference
// returned earlier may not survive the insertion. Any kind but null or object breaks the
// precondition.
Value& Value::operator[](std::string_view key) {
    if (kind_ == Kind::Null) *this = object();
    const auto it = lowerBound(object_, key);
    if (it != object_.end() && it->key == key) return it->value;
    return object_.insert(it, Member{std::string(key), Value()})->value;
}

void Value::erase(std::string_view key) {
    if (kind_ != Kind::Object) return;
    const auto it = lowerBound(object_, key);
    if (it != object_.end() && it->key == key) object_.erase(it);
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        // Numbers of one kind are compared directly, since going through double would make 2^53
        // and 2^53 + 1 equal. A NaN differs from itself, as usual.
        if (kind_ == other.kind_)
            return kind_ == Kind::Int    ? int_ == other.int_
                   : kind_ == Kind::UInt ? uint_ == other.uint_
                                         : float_ == other.float_;
        return number() == other.number();
    }
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return bool_ == other.bool_;
        case Kind::Text:
            return text_ == other.text_;
        case Kind::Array:
            // Entries are compared with this same operator, so [2] equals [2.0].
            return array_ == other.array_;
        case Kind::Object:
            // Both sides are sorted by name, so members can be paired by position; differing
            // lengths compare unequal.
            return std::equal(
                object_.begin(), object_.end(), other.object_.begin(), other.object_.end(),
                [](const Member& a, const Member& b) { return a.key == b.key && a.value == b.value; });
        default:
            return false;
    }
}

// --- JSON text ------------------------------------------------------------------

namespace {

// The shortest digits that read back as `v` (finite, not 0), as JSON writers commonly
// lay them out: fixed notation with ".0" on whole numbers up to 15 digits before the
// point, "0.000ddd" down to 1e-4, else d.ddde+XX with at least two exponent digits.
void appendFloat(std::string& out, double v) {
    // JSON has no notation for infinities or NaN, so they become null and do not read back as
    // numbers.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Zero is handled apart because trimming its trailing zeros below would leave no digit at all.
    if (v == 0.0) {
        out += std::signbit(v) ? "-0.0" : "0.0";
        return;
    }
    // The fewest significant digits that read back as v (printf rounds them to the
    // nearest), and the decimal exponent.
    char buf[64];
    // Precision counts the digits after the first. 2.5 fails at 0 and stops at 1 with "2.5e+00";
    // 17 significant digits are enough for any double, so the loop finds a match by precision 16.
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    std::string_view s(buf);
    if (s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    // The view ends inside buf, whose terminating zero stops atoi after the exponent.
    const int exponent = std::atoi(s.data() + e + 1);
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    digits.erase(digits.find_last_not_of('0') + 1);
    const int pointAt = exponent + 1;  // digits before the decimal point
    const int k = static_cast<int>(digits.size());
    const int n = pointAt;  // the value is 0.DIGITS times 10^n
    // 1500 has digits "15" and n = 4, so two zeros are added: "1500.0". 1e15 has n = 16 and falls
    // through to exponent form.
    if (k <= n && n <= 15) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        // More digits than places before the point: "125" with n = 2 gives "12.5".
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-4 < n && n <= 0) {
        // 0.00012 has digits "12" and n = -3, giving "0.00012"; 0.00001 has n = -4 and is written
        // "1e-05".
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        // The exponent is one less than n because one digit stands before the point: "125" with n
        // = -6 becomes "1.25e-07".
        const int shown = n - 1;
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
        out += exp;
    }
}

// Bytes of a well-formed UTF-8 sequence at text[i] (0 when there is none), and in
// `partial` how many bytes from i start one before it breaks off (at least 1): those
// are shown as one U+FFFD, and the byte that broke it is read again.
size_t utf8Sequence(std::string_view text, size_t i, size_t& partial) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    partial = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    // Only the second byte has a narrower range for some leads. After E0 or F0 a low one would be
    // an overlong form, after ED a high one would be a surrogate, and after F4 a high one would
    // pass U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes, C0, C1 and F5 upwards cannot start a sequence.
        return 0;
    }
    // `partial` grows with each accepted byte. For E2 82 41 it is 2 when 41 fails, so the first
    // two bytes become one replacement and 41 is then read as "A"; a text that ends after E2 82
    // gives 2 as well.
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const unsigned char b = byte(i + k);
        const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok) return 0;
        partial = k + 1;
    }
    return length;
}

void appendText(std::string& out, std::string_view text) {
    out += '"';
    // Each turn advances by at least one byte, since both n and partial are at least 1 where they
    // are used, so malformed input cannot stall the loop.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t partial = 1;
        const size_t n = utf8Sequence(text, i, partial);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            i += partial;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Recurses once per level of nesting, so stack use grows with the depth of the value.
void appendJson(std::string& out, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            out += "null";
            break;
        case Value::Kind::Bool:
            out += v.boolean() ? "true" : "false";
            break;
        case Value::Kind::Int:
            out += std::to_string(v.integer());
            break;
        case Value::Kind::UInt:
            out += std::to_string(v.unsignedInteger());
            break;
        case Value::Kind::Float:
            appendFloat(out, v.number());
            break;
        case Value::Kind::Text:
            appendText(out, v.text());
            break;
        case Value::Kind::Array:
            out += '[';
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                appendJson(out, v[i]);
            }
            out += ']';
            break;
        case Value::Kind::Object:
            out += '{';
            // Members come out in sorted order, so the text does not depend on the order they were
            // written in.
            for (size_t i = 0; i < v.members().size(); ++i) {
                if (i) out += ',';
                appendText(out, v.members()[i].key);
                out += ':';
                appendJson(out, v.members()[i].value);
            }
            out += '}';
            break;
    }
}

}  // namespace

std::string valueJsonText(const Value& v) {
    std::string out;
    appendJson(out, v);
    return out;
}

std::string shownValue(const Value& v) {
    constexpr size_t kLongest = 120;
    std::string text = valueJsonText(v);
    // The full text is built before the cut, so the cost follows the size of the value; the result
    // has at most 123 bytes.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace eng
