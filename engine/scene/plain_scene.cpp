/*
 * Reads the JSON text of a simple scene in one pass into the flat object, component and field
 * lists of a PlainScene, and gives up with false at the first thing outside that form. A Tokenizer
 * checks the syntax and calls the Reader once per event. The Reader keeps a stack of frames for
 * the open scene levels: a key sets the top frame's slot, and the value that follows uses and
 * clears it. Nested JSON in a field, vector or comment is built on a second stack until its
 * outermost bracket closes. Results are stored as events arrive, so a failed read leaves them
 * partly filled.
 */
#include "engine/scene/plain_scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/core/compat/charconv.h"
#include "engine/scene/field_traits.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_library.h"

namespace eng {

namespace {

// The value of a key such as "//note" may be any well-formed JSON. The key may also be repeated,
// since it has no bit in Frame::seen.
bool isCommentKey(const std::string& key) { return key.size() >= 2 && key[0] == '/' && key[1] == '/'; }

// What the value after the last key goes to.
enum class Slot : uint8_t {
    // No key is waiting for a value; target() has no place for one then.
    None,
    Comment,  // read and dropped
    Objects,
    Name,
    Tag,
    Active,
    Survives,
    Position,
    Rotation,
    Scale,
    Components,
    Children,
    Type,
    Enabled,
    Field,  // the value of PlainScene::fields.back()
};

// Object keys in a bit set, to refuse a key given twice (the full reader keeps the last).
struct ObjectKey {
    const char* name;
    Slot slot;
};
// The index in this table is the key's bit in Frame::seen: "name" is 1 and "scale", at index 6, is
// 64. The set has 32 bits, so the table may not grow past 32 entries.
constexpr ObjectKey kObjectKeys[] = {
    {"name", Slot::Name},         {"tag", Slot::Tag},
    {"active", Slot::Active},     {"survivesSceneLoad", Slot::Survives},
    {"position", Slot::Position}, {"rotation", Slot::Rotation},
    {"scale", Slot::Scale},       {"components", Slot::Components},
    {"children", Slot::Children},
};

// Top is the outer object of the file. Objects and Components are arrays whose entries open Object
// and Component frames, so keys are met only in the other three levels.
enum class Level : uint8_t { Top, Objects, Object, Components, Component };

// One open bracket of the scene's own structure. Brackets inside a captured value get no frame, so
// the top frame stays the one that waits for that value.
struct Frame {
    Level level;
    int owner;          // object index (Objects of children, Object, Components) or component index
    int count = 0;      // entries so far (Objects, Components)
    int depth = 0;      // nesting level of the objects in an Objects frame
    uint32_t seen = 0;  // keys met so far (Top, Object, Component)
    Slot slot = Slot::None;
};

// Fed by Tokenizer, one call per JSON event; every call returns false to stop at the
// first thing a plain scene does not hold.
class Reader {
public:
    Reader(PlainScene& out, size_t maxObjects) : out_(out), maxObjects_(maxObjects) {}

    bool finished() const { return finished_; }

    // Null is kept only in fields. A null "position" gets as far as scratch_ and is then refused
    // by finishValue.
    bool null() { return scalar(Json(nullptr)); }
    bool boolean(bool v) {
        // Values of a fixed type go straight into their struct. Another kind, such as "active": 1,
        // ends in scalar(), where target() refuses the slot.
        if (!capturing() && !frames_.empty()) {
            Frame& f = frames_.back();
            if (f.level == Level::Object && (f.slot == Slot::Active || f.slot == Slot::Survives)) {
                PlainObject& o = out_.objects[static_cast<size_t>(f.owner)];
                (f.slot == Slot::Active ? o.hasActive : o.hasSurvives) = true;
                (f.slot == Slot::Active ? o.active : o.survives) = v;
                f.slot = Slot::None;
                return true;
            }
            if (f.level == Level::Component && f.slot == Slot::Enabled) {
                PlainComponent& c = out_.components[static_cast<size_t>(f.owner)];
                c.hasEnabled = true;
                c.enabled = v;
                f.slot = Slot::None;
                return true;
            }
        }
        return scalar(Json(v));
    }
    bool number_integer(int64_t v) { return scalar(Json(v)); }
    bool number_unsigned(uint64_t v) { return scalar(Json(v)); }
    bool number_float(double v) { return scalar(Json(v)); }
    // `v` is the Tokenizer's buffer; it may be moved from because text() clears it before each
    // use.
    bool string(std::string& v) {
        if (!capturing() && !frames_.empty()) {
            Frame& f = frames_.back();
            if (f.level == Level::Object && (f.slot == Slot::Name || f.slot == Slot::Tag)) {
                PlainObject& o = out_.objects[static_cast<size_t>(f.owner)];
                if (f.slot == Slot::Tag) {
                    o.tag = std::move(v);
                    o.hasTag = true;
                } else {
                    o.name = std::move(v);
                }
                f.slot = Slot::None;
                return true;
            }
            if (f.level == Level::Component && f.slot == Slot::Type) {
                type_ = std::move(v);
                f.slot = Slot::None;
                return true;
            }
        }
        return scalar(Json(std::move(v)));
    }

    bool start_object() {
        if (capturing()) return captureContainer(Json::object());
        if (frames_.empty()) {
            frames_.push_back({Level::Top, -1});
            return true;
        }
        Frame& f = frames_.back();
        if (f.level == Level::Objects) return startObject(f);
        if (f.level == Level::Components) {
            // The component is listed when it opens, and its class is looked up when it closes.
            // Its fields form one run from the present end of out_.fields, since no component can
            // open inside another: brackets within a field are captured instead.
            PlainComponent c;
            c.object = f.owner;
            c.index = f.count++;
            c.firstField = out_.fields.size();
            out_.components.push_back(c);
            type_.clear();
            frames_.push_back({Level::Component, static_cast<int>(out_.components.size() - 1)});
            return true;
        }
        return startCapture(f, Json::object());
    }

    bool key(std::string& k) {
        if (capturing()) {
            // Inside a captured value every key is data, "//" keys included. A repeated key gives
            // the same member again, so its last value wins. The pointer is used by the next
            // value, before another member can be added.
            element_ = &(*stack_.back())[k];
            return true;
        }
        Frame& f = frames_.back();
        if (isCommentKey(k)) {
            f.slot = Slot::Comment;
            return true;
        }
        switch (f.level) {
            case Level::Top:
                if (k != "objects") return false;  // a base, overrides or an unknown key
                return take(f, 1u, Slot::Objects);
            case Level::Object:
                for (size_t i = 0; i < std::size(kObjectKeys); ++i)
                    if (k == kObjectKeys[i].name) return take(f, 1u << i, kObjectKeys[i].slot);
                return false;  // a prefab use, overrides or an unknown key
            case Level::Component:
                if (k == "type") return take(f, 1u, Slot::Type);
                if (k == "enabled") return take(f, 2u, Slot::Enabled);
                // The field is added before its value so that target() can point at fields.back().
                // A repeated field is not caught here but in endComponent, once the keys are
                // sorted.
                out_.fields.push_back({std::move(k), Json(), nullptr});
                f.slot = Slot::Field;
                return true;
            default:
                return false;
        }
    }

    bool end_object() {
        if (capturing()) return endContainer();
        // A copy, because pop_back destroys the frame that endComponent still needs.
        Frame f = frames_.back();
        frames_.pop_back();
        if (f.level == Level::Top) {
            // An outer object without "objects", such as {}, is not a plain scene.
            finished_ = (f.seen & 1u) != 0;
            return finished_;
        }
        if (f.level == Level::Component) return endComponent(f);
        return true;  // an object
    }

    bool start_array() {
        if (capturing()) return captureContainer(Json::array());
        if (frames_.empty()) return false;
        Frame& f = frames_.back();
        const Slot slot = f.slot;
        if (f.level == Level::Top && slot == Slot::Objects) {
            f.slot = Slot::None;
            // Top-level objects have no parent, hence owner -1, and count as depth 1; their
            // children are at depth 2.
            frames_.push_back({Level::Objects, -1, 0, 1});
            return true;
        }
        if (f.level == Level::Object && (slot == Slot::Children || slot == Slot::Components)) {
            // Everything needed from `f` is read or written before push_back, which may move the
            // frames and leave the reference dangling.
            f.slot = Slot::None;
            const int depth = slot == Slot::Children ? f.depth + 1 : 0;
            frames_.push_back(
                {slot == Slot::Children ? Level::Objects : Level::Components, f.owner, 0, depth});
            return true;
        }
        return startCapture(f, Json::array());
    }

    bool end_array() {
        if (capturing()) return endContainer();
        // The frame below had its slot cleared when this array opened, so no value is left to
        // finish.
        frames_.pop_back();  // objects or components
        return true;
    }

private:
    // True from the first bracket of a captured value to its matching last one; in between, events
    // build JSON and open or close no frames.
    bool capturing() const { return !stack_.empty(); }

    bool take(Frame& f, uint32_t bit, Slot slot) {
        if (f.seen & bit) return false;  // given twice
        f.seen |= bit;
        f.slot = slot;
        return true;
    }

    // Objects are added at their opening brace, so a parent always has a lower index than its
    // descendants. Both limits are tested before anything is added; with maxObjects 0 the first
    // object is refused.
    bool startObject(Frame& objects) {
        if (objects.depth > kMaxObjectDepth || out_.objects.size() >= maxObjects_) return false;
        PlainObject o;
        o.parent = objects.owner;
        o.index = objects.count++;
        out_.objects.push_back(std::move(o));
        Frame f{Level::Object, static_cast<int>(out_.objects.size() - 1)};
        f.depth = objects.depth;
        frames_.push_back(f);
        return true;
    }

    // Where a value read in frame `f` goes, or nullptr when a plain scene has no value
    // of that kind there.
    Json* target(Frame& f) {
        // Slots such as Name, Active or Children end in the default case: a value of the right
        // kind was handled before this call, so one that gets here has the wrong kind.
        switch (f.slot) {
            case Slot::Comment:
                return &scratch_;
            case Slot::Field:
                return &out_.fields.back().value;
            case Slot::Position:
            case Slot::Rotation:
            case Slot::Scale:
                return f.level == Level::Object ? &scratch_ : nullptr;
            default:
                return nullptr;
        }
    }

    bool scalar(Json&& v) {
        if (capturing()) {
            // An array takes the value at its end; an object takes it in the member key() has just
            // made.
            if (stack_.back()->is_array()) {
                stack_.back()->push_back(std::move(v));
            } else {
                *element_ = std::move(v);
            }
            return true;
        }
        // No frame is open when the whole text is a single value such as 5.
        if (frames_.empty()) return false;
        Frame& f = frames_.back();
        Json* to = target(f);
        if (!to) return false;
        *to = std::move(v);
        return finishValue(f);
    }

    bool startCapture(Frame& f, Json&& container) {
        Json* to = target(f);
        if (!to) return false;
        *to = std::move(container);
        // The pointer holds for the whole capture, since nothing is added to out_.fields until
        // this value is complete.
        stack_.push_back(to);
        return true;
    }

    bool captureContainer(Json&& container) {
        Json* parent = stack_.back();
        Json* child;
        if (parent->is_array()) {
            // push_back may move the array's earlier entries, but these are complete. stack_
            // points only to open containers, and none of those lies inside this array yet.
            parent->push_back(std::move(container));
            child = &parent->back();
        } else {
            *element_ = std::move(container);
            child = element_;
        }
        stack_.push_back(child);
        return true;
    }

    bool endContainer() {
        // Only the outermost bracket completes the value: in [[1],2] the first "]" still leaves
        // one container open.
        stack_.pop_back();
        if (capturing()) return true;
        return finishValue(frames_.back());
    }

    // A whole value has been read into target(f).
    bool finishValue(Frame& f) {
        const Slot slot = f.slot;
        f.slot = Slot::None;
        if (slot == Slot::Position || slot == Slot::Rotation || slot == Slot::Scale) {
            // target() lets any JSON into scratch_, so the shape is checked here: 5, {} and [1, 2]
            // are all refused.
            if (!scratch_.is_array() || scratch_.size() != 3) return false;
            glm::vec3 v;
            try {
                v = finiteVec3(scratch_);
            } catch (const FieldError&) {
                return false;
            }
            PlainObject& o = out_.objects[static_cast<size_t>(f.owner)];
            if (slot == Slot::Position) {
                o.position = v;
                o.hasPosition = true;
            } else if (slot == Slot::Rotation) {
                o.rotation = v;
                o.hasRotation = true;
            } else {
                o.scale = v;
                o.hasScale = true;
            }
        }
        return true;
    }

    // The class and its fields, sorted by key as the full reader sets them.
    bool endComponent(const Frame& f) {
        PlainComponent& c = out_.components[static_cast<size_t>(f.owner)];
        if (!(f.seen & 1u)) return false;  // no type
        // The class is looked up only now because "type" may come after the fields in the text.
        // For the same reason the fields get their info here and not in key().
        c.info = Registry::global().find(type_);
        if (!c.info) return false;
        c.fieldCount = out_.fields.size() - c.firstField;
        const auto begin = out_.fields.begin() + static_cast<std::ptrdiff_t>(c.firstField);
        for (auto it = begin; it != out_.fields.end(); ++it) {
            it->info = c.info->field(it->key);
            if (!it->info) return false;
        }
        std::sort(begin, out_.fields.end(),
                  [](const PlainField& a, const PlainField& b) { return a.key < b.key; });
        // Sorting has put equal keys side by side, so comparing neighbours finds a field given
        // twice. The first test covers a component without fields, where it + 1 would already lie
        // past the end.
        for (auto it = begin; it != out_.fields.end() && it + 1 != out_.fields.end(); ++it)
            if (it->key == (it + 1)->key) return false;
        return true;
    }

    PlainScene& out_;
    size_t maxObjects_;
    std::vector<Frame> frames_;
    std::vector<Json*> stack_;  // the containers of a value being read as JSON
    Json* element_ = nullptr;   // the member whose key came last, in such a value
    Json scratch_;              // object vectors and comments
    std::string type_;          // of the component being read
    bool finished_ = false;
};

// Bracket nesting allowed in one file, as the full reader allows.
constexpr int kMaxBrackets = 256;

// A strict JSON tokenizer that feeds a Reader. It accepts only what the JSON library
// accepts, and gives the same values (texts with escapes decoded, integers that fit
// 64 bits as integers, other numbers as the nearest double). Where the library would
// do something this does not (a byte-order mark, a number that overflows or underflows
// double, a lone surrogate escape), it stops, and the file is read the full way.
class Tokenizer {
public:
    Tokenizer(const std::string& text, Reader& reader)
        : p_(text.data()), end_(text.data() + text.size()), reader_(reader) {}

    // Only blanks may follow the first value, so a second value or stray letter after the closing
    // brace fails.
    bool run() {
        skipBlanks();
        if (!value(0)) return false;
        skipBlanks();
        return p_ == end_;
    }

private:
    void skipBlanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool at(char c) const { return p_ != end_ && *p_ == c; }

    // `depth` is the number of brackets already open around the value: the outer object becomes 1,
    // and the 257th nested bracket is refused.
    bool value(int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return object(depth + 1);
            case '[':
                return array(depth + 1);
            case '"':
                // One buffer serves keys and texts alike, since the Reader has moved, copied or
                // matched a key before the value after it is decoded.
                return text(buffer_) && reader_.string(buffer_);
            case 't':
                return word("true") && reader_.boolean(true);
            case 'f':
                return word("false") && reader_.boolean(false);
            case 'n':
                return word("null") && reader_.null();
            default:
                return number();
        }
    }

    // Nothing is checked past the word: "truex" leaves the x at p_, where it fails because a comma
    // or bracket is due.
    bool word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    // The entries of an object or array, from its opening bracket at p_ to `close`, each
    // read by `entry`.
    template <class Entry>
    bool entries(char close, Entry entry) {
        ++p_;
        skipBlanks();
        if (at(close)) {
            ++p_;
            return true;
        }
        for (;;) {
            skipBlanks();
            if (!entry()) return false;
            skipBlanks();
            // A comma must be followed by another entry, so "[1,]" fails when value() meets the
            // "]".
            if (at(',')) {
                ++p_;
                continue;
            }
            if (!at(close)) return false;
            ++p_;
            return true;
        }
    }

    bool object(int depth) {
        if (depth > kMaxBrackets || !reader_.start_object()) return false;
        return entries('}',
                       [&] {
                           if (!at('"') || !text(buffer_) || !reader_.key(buffer_)) return false;
                           skipBlanks();
                           if (!at(':')) return false;
                           ++p_;
                           skipBlanks();
                           return value(depth);
                       }) &&
               reader_.end_object();
    }

    bool array(int depth) {
        if (depth > kMaxBrackets || !reader_.start_array()) return false;
        return entries(']', [&] { return value(depth); }) && reader_.end_array();
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool number() {
        const char* start = p_;
        const bool negative = at('-');
        if (negative) ++p_;
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 then fails
        // where a comma or bracket is due.
        if (at('0')) {
            ++p_;
        } else if (p_ != end_ && *p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && digit(*p_)) ++p_;
        } else {
            return false;
        }
        bool whole = true;
        if (at('.')) {
            whole = false;
            ++p_;
            // The point needs a digit after it, as the exponent does below, so "1." and "1e+" are
            // refused.
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (at('e') || at('E')) {
            whole = false;
            ++p_;
            if (at('+') || at('-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (whole) {  // integers that fit stay integers, as in the library
            // 18446744073709551615 still fits; one more is out of range and falls through to the
            // double below, as does anything under -9223372036854775808. "-0" becomes the integer
            // 0.
            if (negative) {
                int64_t v = 0;
                const auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) return reader_.number_integer(v);
            } else {
                uint64_t v = 0;
                const auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) return reader_.number_unsigned(v);
            }
        }
        double v = 0.0;
        // from_chars ignores the locale, so the decimal mark is a dot on every system.
        const auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;  // beyond double range
        return reader_.number_float(v);
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hex digits after "\u", or -1.
    int codeUnit() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(p_[i]);
            if (h < 0) return -1;
            // "00e9" builds up as 0, 0, 14, 233. p_ moves on only when all four digits are good.
            v = v * 16 + h;
        }
        p_ += 4;
        return v;
    }

    // Each byte after the lead carries six bits: 0xE9 becomes C3 A9, as 0xE9 >> 6 is 3 and 0xE9 &
    // 0x3F is 0x29. Callers must not pass surrogates, which are not tested here.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Called with p_ just past the backslash.
    bool escape(std::string& out) {
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        const int unit = codeUnit();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            appendUtf8(out, static_cast<uint32_t>(unit));
            return true;
        }
        if (!word("\\u")) return false;
        const int low = codeUnit();
        if (low < 0xDC00 || low > 0xDFFF) return false;
        appendUtf8(out, 0x10000u + ((static_cast<uint32_t>(unit) - 0xD800u) << 10) +
                            (static_cast<uint32_t>(low) - 0xDC00u));
        return true;
    }

    // One well-formed UTF-8 sequence (no overlong forms, no surrogates, at most U+10FFFF).
    bool utf8(std::string& out) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // range tests.
        const auto byte = [this](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const unsigned char lead = byte(0);
        int more = 0;
        // Four lead bytes narrow this range. E0 A0 80 is U+0800, the first to need three bytes; ED
        // 9F BF is U+D7FF, the last before the surrogates; F0 90 80 80 is U+10000 and F4 8F BF BF
        // is U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes, and this must be known before byte(1) is read.
        if (end_ - p_ <= more) return false;
        if (byte(1) < lo || byte(1) > hi) return false;
        for (int i = 2; i <= more; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        out.append(p_, static_cast<size_t>(more + 1));
        p_ += more + 1;
        return true;
    }

    // A quoted text at p_, decoded into `out`.
    bool text(std::string& out) {
        out.clear();
        // Skips the opening quote, which callers have already seen at p_.
        ++p_;
        for (;;) {
            // Plain ASCII is copied a run at a time; only escapes and longer UTF-8 sequences are
            // handled one by one.
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++p_;
            }
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            // Control bytes, line breaks included, may stand in a JSON text only as escapes.
            if (c < 0x20) return false;
            if (c == '\\') {
                ++p_;
                if (!escape(out)) return false;
            } else if (!utf8(out)) {
                return false;
            }
        }
    }

    const char* p_;
    const char* end_;
    Reader& reader_;
    std::string buffer_;
};

}  // namespace

bool readPlainScene(const std::string& text, size_t maxObjects, PlainScene& out) {
    // Old contents must go first, because the Reader appends and takes its indices from the list
    // sizes.
    out = PlainScene();
    Reader reader(out, maxObjects);
    if (!Tokenizer(text, reader).run() || !reader.finished()) return false;
    // Components come grouped by object unless an object's "children" came before its
    // "components"; then they are put in object order, keeping their own order.
    const auto byObject = [](const PlainComponent& a, const PlainComponent& b) {
        return a.object < b.object;
    };
    // If object 0 lists its children first, the components of child 1 are stored before its own,
    // and owners 1, 0 become 0, 1. Fields need no move, since firstField is an index into
    // out.fields, whose order stays.
    if (!std::is_sorted(out.components.begin(), out.components.end(), byObject))
        std::stable_sort(out.components.begin(), out.components.end(), byObject);
    return true;
}

}  // namespace eng
