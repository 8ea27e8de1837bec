/*
 * Turns scene and prefab files into live objects in two stages. First everything happens on JSON
 * values: sceneObjects puts a base's objects ahead of the scene's own, Expander replaces prefab
 * uses by the prefabs' content, and overrides are written into the result. Then ObjectMaker
 * creates objects and components from those values, and only when all objects exist does
 * buildObjects set the component fields, so a reference may name an object made later. The records
 * passed between these steps point into the value tree, which therefore has to stay alive and
 * unchanged until buildObjects returns. Bad content is thrown as LoadError inside and reaches
 * callers as a failed result with an error text.
 */
#include "engine/scene/scene_library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/input_excerpt.h"
#include "engine/core/registry.h"
#include "engine/core/transform_math.h"
#include "engine/core/utf8_text.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/scene/json_text.h"
#include "engine/scene/object_path.h"

namespace eng {

namespace {

// Key that expand puts on the root of an expanded prefab and ObjectMaker::make looks for. It is
// not in kObjectKeys, so a file that spells it out is refused as having an unknown key. The letter
// after \x01 must not be a hex digit, or it would become part of the escape.
constexpr const char* kPrefabMark = "\x01prefab-root";

// Bad content, with the file and place already in the message. The public functions catch it and
// hand its text on, so it does not have to be worded again on the way out.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A type of its own so that loadPrefab can catch just this error and tell it at the prefab's use,
// while other LoadErrors pass through and name the prefab's own file.
struct TooDeep : LoadError {
    using LoadError::LoadError;
};

std::string lineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Byte offset of the first bracket that nests deeper than kMaxJsonDepth, or npos.
size_t tooDeepAt(const std::string& text) {
    // The bytes that matter here; the runs of others between them are passed over.
    static const auto kMarks = [] {
        std::array<bool, 256> marks{};
        for (unsigned char c : {'"', '\\', '[', '{', ']', '}'}) marks[c] = true;
        return marks;
    }();
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        while (i < text.size() && !kMarks[static_cast<unsigned char>(text[i])]) ++i;
        // The skip above may run off the end, so this test must come before text[i] is read.
        if (i == text.size()) break;
        const char c = text[i];
        // Inside a string brackets do not count. A backslash also skips the byte after it, so that
        // an escaped quote does not end the string early and let the brackets behind it be
        // counted.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The file's text as it stands.
std::string readJsonText(const std::filesystem::path& file, const std::string& shown) {
    // Opened as binary so that the size found by seeking equals the bytes read, and error offsets
    // fit the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(shown + ": cannot read the file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 when it fails; the text is then empty and the test below refuses the file. An
    // empty file is no failure here: a read of zero bytes succeeds.
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size < 0 || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw LoadError(shown + ": cannot read the file");
    return text;
}

// The document in `text`; refused when its brackets nest too deep or it is not JSON.
// Nesting too deep is told first, wherever it is. A text that reads as JSON to its
// end nests no deeper than the reader allows, so only a text that does not read (or
// one that a NUL byte ends early) is looked through for that.
Value parseJsonText(const std::string& text, const std::string& shown) {
    Value doc;
    JsonError error;
    const bool read = parseJson(text, doc, &error);
    if (!read || std::memchr(text.data(), '\0', text.size()) != nullptr) {
        if (const size_t deep = tooDeepAt(text); deep != std::string::npos)
            throw LoadError(shown + ":" + lineColumn(text, deep) + ": brackets nest deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels");
    }
    if (!read) {
        // error.byte is taken as counting from 1 while lineColumn wants an offset from 0, so byte
        // 5 becomes offset 4. A byte of 0 stays at the start of the text.
        const size_t at = error.byte > 0 ? error.byte - 1 : 0;
        throw LoadError(shown + ":" + lineColumn(text, at) + ": not valid JSON: " + error.message);
    }
    return doc;
}

Value readJsonFile(const std::filesystem::path& file, const std::string& shown) {
    return parseJsonText(readJsonText(file, shown), shown);
}

// Keys that start with "//" are notes in the file: the key checks let them through, and they are
// passed over when overrides, fields and sounds are read. A bare "//" counts too.
bool isComment(const std::string& key) { return key.size() >= 2 && key[0] == '/' && key[1] == '/'; }

// obj[key] when it is a text, else "" (wrong types are reported where the key is read).
const std::string& textAt(const Value& obj, const char* key) {
    // Static because a reference to it is returned. A caller cannot tell a missing key or a wrong
    // type from an empty text.
    static const std::string none;
    const Value* v = obj.find(key);
    return v && v->isText() ? v->text() : none;
}

// The keys an object may have, sorted.
constexpr std::string_view kObjectKeys[] = {"active",    "children",          "components", "name",
                                            "overrides", "position",          "prefab",     "rotation",
                                            "scale",     "survivesSceneLoad", "tag"};
// The binary search needs kObjectKeys in byte order; a key added out of place may not be found. A
// new key also needs handling in ObjectMaker::make, which passes over keys it does not know.
bool isObjectKey(std::string_view key) {
    return std::binary_search(std::begin(kObjectKeys), std::end(kObjectKeys), key);
}

// `at` with "[index]" added.
void appendIndex(std::string& at, const char* part, size_t index) {
    at += part;
    at += '[';
    at += std::to_string(index);
    at += ']';
}

// Expands objects as values, before any GameObject exists. It carries the state of one load: the
// file to name in errors, the prefabs already expanded and those still being read. After a
// LoadError that state is left as it was at the throw, so an expander is not used again once it
// has thrown.
class Expander {
public:
    Expander(const std::filesystem::path& root, std::string file, size_t maxObjects)
        : root_(root), file_(std::move(file)), maxObjects_(maxObjects) {}
    // The file named in errors from now on.
    void setFile(std::string file) { file_ = std::move(file); }

    // Replaces every prefab use in `obj` by the prefab's content, in place. `at` says
    // where the object is (for errors); it grows for the children and is given back as
    // it came. `depth` is the object's nesting level (1 for a scene's top objects);
    // `count` grows by the number of objects the result holds.
    void expand(Value& obj, std::string& at, int depth, size_t& count) {
        if (!obj.isObject())
            throw LoadError(file_ + ": " + at + ": expected an object, got " + shownValue(obj));
        for (const auto& [key, value] : obj.members()) {
            if (!isComment(key) && !isObjectKey(key))
                throw LoadError(
                    file_ + ": " + at + "." + key +
                    ": unknown object key (expected one of name, tag, active, "
                    "position, rotation, scale, components, children, prefab, overrides, survivesSceneLoad)");
        }
        if (depth > kMaxObjectDepth) throw tooDeep(at);
        deepest_ = std::max(deepest_, depth);
        if (!obj.contains("prefab")) {
            addObjects(count, 1, at);
            if (Value* kids = obj.find("children")) {
                if (!kids->isArray()) throw LoadError(file_ + ": " + at + ".children: expected an array");
                // One string serves the whole walk: each child appends its own part, and the cut
                // back to `mark` undoes it before the next.
                const size_t mark = at.size();
                for (size_t i = 0; i < kids->size(); ++i) {
                    appendIndex(at, ".children", i);
                    expand((*kids)[i], at, depth + 1, count);
                    at.resize(mark);
                }
            }
            return;
        }
        // Taken out of `obj` before the merge below, which would otherwise copy "children" over
        // the prefab's own list instead of adding to it.
        Value given;  // the children written here
        if (Value* kids = obj.find("children")) {
            given = std::move(*kids);
            obj.erase("children");
            if (given.isNull()) given = Value::object();  // "children": null is refused below too
        }
        // Looked up after the erase above, so that the reference is not taken from a member list
        // that is still to change.
        const Value& use = *obj.find("prefab");
        if (!use.isText() || !isValidContentName(use.text()))
            throw LoadError(file_ + ": " + at +
                            ".prefab: expected a prefab name (letters, digits, blank, _ or -)");
        const Prefab& prefab = loadPrefab(use.text(), at, depth);
        // The prefab's root stands at `depth` itself, hence the -1: a prefab of height 3 used at
        // level 4 ends at level 4 + 3 - 1 = 6.
        if (depth + prefab.height - 1 > kMaxObjectDepth) throw tooDeep(at);
        // The whole prefab counts at every use although its file is read once: a prefab of 10
        // objects used 5 times adds 50. The use itself adds nothing more, as the prefab's root
        // takes its place.
        addObjects(count, prefab.objects, at);
        // A copy, since the kept prefab has to stay unchanged for its next use.
        Value out = prefab.expanded;
        out[kPrefabMark] = true;
        // What is written beside "prefab" replaces the prefab root's value for that key as a
        // whole. Overrides come after this loop, so one with an empty path, which means the root,
        // wins over a key written here.
        for (const auto& [key, value] : obj.members()) {
            if (key == "prefab" || key == "overrides" || isComment(key)) continue;
            // Components are added behind the prefab's own instead of replacing them. The prefab's
            // stay first, so a "Class.field" override reaches the prefab's component when both
            // have one of that class.
            if (std::string_view(key) == "components") {
                if (!value.isArray()) throw LoadError(file_ + ": " + at + ".components: expected an array");
                Value& comps = out["components"];
                for (const Value& c : value.items()) comps.push_back(c);
                continue;
            }
            out[key] = value;
        }
        // Applied before the children given here are added, so the paths reach only the prefab's
        // own objects.
        if (const Value* overrides = obj.find("overrides"))
            applyOverrides(out, *overrides, at + ".overrides", "the prefab");
        // Children: the prefab's own (already expanded) plus the ones given here.
        Value& kids = out["children"];
        if (kids.isNull()) kids = Value::array();
        // Null means that no "children" key was written; a written null was turned into an object
        // above and fails the array test.
        if (!given.isNull()) {
            if (!given.isArray()) throw LoadError(file_ + ": " + at + ".children: expected an array");
            const size_t mark = at.size();
            // The index in errors is the place in the list as written. After the merge ObjectMaker
            // counts the prefab's children too: with 2 of those, given[0] is children[2] in its
            // errors.
            for (size_t i = 0; i < given.size(); ++i) {
                appendIndex(at, ".children", i);
                expand(given[i], at, depth + 1, count);
                at.resize(mark);
                kids.push_back(std::move(given[i]));
            }
        }
        // Last, because `use` and `overrides` refer to values inside the old `obj`.
        obj = std::move(out);
    }

private:
    // A prefab file, read and expanded once per scene load however often it is used.
    struct Prefab {
        Value expanded;
        // Objects in `expanded`, those of nested prefabs included. It is the `count` passed to
        // expand while the prefab is read, so the object limit also holds for the prefab alone.
        size_t objects = 0;
        int height = 0;  // levels of objects, 1 for a lone object
    };

    TooDeep tooDeep(const std::string& at) const {
        return TooDeep(file_ + ": " + at + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                       " levels (children, prefabs included)");
    }

    void addObjects(size_t& count, size_t more, const std::string& at) const {
        count += more;
        // Exactly maxObjects_ objects still pass.
        if (count > maxObjects_)
            throw LoadError(file_ + ": " + at + ": the scene expands to more than " +
                            std::to_string(maxObjects_) + " objects (prefab uses included)");
    }

    // `depth` is where the prefab is first used, so that the nesting limit also bounds
    // how deep prefabs within prefabs recurse.
    const Prefab& loadPrefab(const std::string& name, const std::string& at, int depth) {
        if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
        // A name is in stack_ only while its prefab is being expanded and gets into prefabs_ only
        // afterwards. Meeting it here therefore means that the prefab leads back to itself,
        // directly or through others.
        if (stack_.count(name))
            throw LoadError(file_ + ": " + at + ".prefab: prefab \"" + excerpt(name) + "\" uses itself");
        const std::string shown = "prefabs/" + name + ".json";
        const auto path = root_ / "prefabs" / (name + ".json");
        if (!std::filesystem::is_regular_file(path))
            throw LoadError(file_ + ": " + at + ".prefab: no prefab file " + shown);
        Value doc = readJsonFile(path, shown);
        stack_.insert(name);
        // From here to the restore below, errors name the prefab's file and their paths start at
        // its "(root)".
        const std::string savedFile = file_;
        const int savedDeepest = deepest_;
        file_ = shown;
        deepest_ = depth;
        Prefab prefab;
        // The TooDeep caught below is thrown again as TooDeep, so with prefabs inside prefabs each
        // level rewords it on the way out, and the message that remains names the outermost use.
        try {
            std::string root = "(root)";
            expand(doc, root, depth, prefab.objects);
            prefab.expanded = std::move(doc);
        } catch (const TooDeep&) {
            // Reported where the prefab is used: the prefab may be fine elsewhere.
            throw TooDeep(savedFile + ": " + at + ": objects nest deeper than " +
                          std::to_string(kMaxObjectDepth) + " levels through prefab \"" + excerpt(name) +
                          "\"");
        }
        // deepest_ was set to `depth` before the walk, so a lone object gives 1, and a walk from
        // level 4 down to level 6 gives 3.
        prefab.height = deepest_ - depth + 1;
        file_ = savedFile;
        deepest_ = std::max(savedDeepest, deepest_);
        stack_.erase(name);
        // The reference stays good while further prefabs are added, because a std::map does not
        // move its entries.
        return prefabs_.emplace(name, std::move(prefab)).first->second;
    }

    // Follows `path` one name at a time through the children; among children of the same name the
    // first is taken. "Arm/Hand" gives "Arm" up to the slash at 3, then "Hand" from 4. An empty
    // path gives `obj` itself, a slash at the end changes nothing, and a name that is not found
    // gives nullptr.
    static Value* findByPath(Value& obj, const std::string& path) {
        Value* at = &obj;
        size_t start = 0;
        while (start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Value* next = nullptr;
            if (Value* kids = at->find("children"); kids && kids->isArray())
                for (Value& ch : kids->items())
                    if (textAt(ch, "name") == part) {
                        next = &ch;
                        break;
                    }
            if (!next) return nullptr;
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }

public:
    // Applies {"Path/Of/Object": {"key": value, "Class.field": value}} below `root`;
    // `owner` names what `root` holds in errors ("the prefab", "the scene").
    void applyOverrides(Value& root, const Value& overrides, const std::string& at, const char* owner) {
        if (!overrides.isObject()) throw LoadError(file_ + ": " + at + ": expected an object of paths");
        // Each path is looked up in the tree as changed so far: once an override has renamed an
        // object, a path handled later has to use the new name.
        for (const auto& [path, changes] : overrides.members()) {
            const std::string here = at + "[\"" + excerpt(path) + "\"]";
            Value* target = findByPath(root, path);
            if (!target) throw LoadError(file_ + ": " + here + ": " + owner + " has no object at this path");
            if (!changes.isObject()) throw LoadError(file_ + ": " + here + ": expected an object of changes");
            for (const auto& [key, value] : changes.members()) {
                if (isComment(key)) continue;
                const size_t dot = key.find('.');
                if (dot == std::string::npos) {
                    // A key without a dot changes the object itself. Lists and prefab uses are
                    // refused because they are expanded already. The new value is stored as it is;
                    // ObjectMaker checks its kind when it makes the object.
                    if (key == "children" || key == "components" || key == "prefab" || !isObjectKey(key))
                        throw LoadError(
                            file_ + ": " + here + "." + key +
                            ": cannot override this (expected name, tag, active, position, rotation, "
                            "scale or Class.field)");
                    (*target)[key] = value;
                    continue;
                }
                // Split at the first dot: "Light.range" gives class "Light" and field "range", and
                // further dots stay in the field. An unknown field name is stored here all the
                // same and refused by buildObjects when it looks the field up.
                const std::string cls = key.substr(0, dot);
                const std::string field = key.substr(dot + 1);
                // Only the first component of that type can be reached; a second one of the same
                // class cannot be named in a path.
                Value* comp = nullptr;
                if (Value* comps = target->find("components"); comps && comps->isArray())
                    for (Value& c : comps->items())
                        if (textAt(c, "type") == cls) {
                            comp = &c;
                            break;
                        }
                if (!comp)
                    throw LoadError(file_ + ": " + here + "." + key + ": that object has no " + cls +
                                    " component");
                (*comp)[field] = value;
            }
        }
    }

private:
    std::filesystem::path root_;
    // The file that errors name: set by sceneObjects for each scene or base, and switched by
    // loadPrefab while it is inside a prefab.
    std::string file_;
    size_t maxObjects_;
    // Names of the prefabs being expanded right now, outermost to innermost.
    std::set<std::string> stack_;
    // Finished prefabs by name, shared by a scene and its bases through the one expander.
    std::map<std::string, Prefab> prefabs_;
    // Deepest level that expand has entered since loadPrefab last set it.
    int deepest_ = 0;
};

const std::set<std::string, std::less<>> kSceneKeys = {"base", "objects", "overrides"};

// The objects of a scene or scene base, every prefab use expanded: the base's objects
// first (its own base before them), then the file's own, then the file's overrides.
// `bases` holds the bases being read, to refuse a base that uses itself.
// One expander serves the whole chain, so each prefab is read once per load and the
// object limit counts the scene with its bases; `count` is the objects so far.
Value sceneObjects(const std::filesystem::path& root, Value doc, const std::string& file,
                   std::set<std::string>& bases, Expander& expander, size_t& count) {
    // Looked at before the base is read, so a file without an "objects" list is refused without
    // opening others. A scene that only changes its base still needs an empty list.
    Value* own = doc.find("objects");
    if (!own || !own->isArray()) throw LoadError(file + ": expected {\"objects\": [...]} at the top");
    for (const auto& [key, value] : doc.members())
        if (!isComment(key) && !kSceneKeys.count(key))
            throw LoadError(file + ": " + key + ": unknown scene key (expected base, objects or overrides)");
    Value all = Value::array();
    if (const Value* base = doc.find("base")) {
        if (!base->isText() || !isValidContentName(base->text()))
            throw LoadError(file + ": base: expected a scene base name (letters, digits, blank, _ or -)");
        const std::string name = base->text();
        if (bases.count(name))
            throw LoadError(file + ": base: scene base \"" + excerpt(name) + "\" uses itself");
        const std::string shown = "bases/" + name + ".json";
        const auto path = root / "bases" / (name + ".json");
        if (!std::filesystem::exists(path)) throw LoadError(file + ": base: no scene base file " + shown);
        bases.insert(name);
        // The base comes back complete, its overrides applied, so these can reach only objects of
        // the base and of its own bases, not those of the file that uses it.
        all = sceneObjects(root, readJsonFile(path, shown), shown, bases, expander, count);
        bases.erase(name);
    }
    // Reading the base left the expander naming the base's file. This has to come after the
    // recursion and before the file's own objects are expanded.
    expander.setFile(file);
    own = doc.find("objects");
    all.items().reserve(all.size() + own->size());
    std::string at;
    for (size_t i = 0; i < own->size(); ++i) {
        at.clear();
        appendIndex(at, "objects", i);
        expander.expand((*own)[i], at, 1, count);
        all.push_back(std::move((*own)[i]));
    }
    if (const Value* overrides = doc.find("overrides")) {
        // findByPath takes an empty path as the root, which here would be the holder made below;
        // changes to it would be lost without a word. Overrides that are not an object are left
        // for applyOverrides to refuse.
        if (overrides->isObject())
            for (const auto& [path, changes] : overrides->members())
                if (path.empty())
                    throw LoadError(file + ": overrides[\"\"]: a scene has no root object; name one");
        // findByPath starts from one object and looks in its "children", so the top objects are
        // moved into a holder for the time of the call. A path then begins with a top object's
        // name and can reach the base's objects as well as the file's own.
        Value holder = Value::object();
        holder["children"] = std::move(all);
        expander.applyOverrides(holder, *overrides, "overrides", "the scene");
        all = std::move(holder["children"]);
    }
    return all;
}

// A component that exists but whose fields are not set yet. Its place is kept as numbers, so that
// the path text is put together only when an error needs it.
struct PendingComponent {
    Component* component;
    const Value* fields;  // in the objects being built
    size_t object;        // in ObjectMaker's placed()
    size_t index;         // in the object's "components"
    const std::string* type;
};

// Answers the references met while fields are set. It keeps only references to the lists and the
// scope map, so these have to outlive it.
class Resolver : public RefResolver {
public:
    // `live`, when set, is searched after the new objects: objects added to a running
    // scene may refer to the scene's own objects. It is read in place, so adding one
    // object to a big scene does not copy the scene's list.
    Resolver(const std::vector<GameObject*>& created, const std::map<const GameObject*, GameObject*>& scope,
             const SceneLibrary& lib, const std::vector<GameObject*>* live)
        : named_(created), live_(live), scope_(scope), lib_(lib) {}

    GameObject* resolve(const std::string& ref, GameObject& from, std::string& error) override {
        // An object inside a prefab passes that prefab's root along with the search; one outside
        // all prefabs is not in the map and passes nullptr.
        auto it = scope_.find(&from);
        const PathStart start{named_, &from, it == scope_.end() ? nullptr : it->second, live_};
        return resolveObjectPath(ref, start, error);
    }

    bool clipLength(const std::string& clip, float& seconds) override {
        return lib_.clipLength(clip, seconds);
    }

private:
    const std::vector<GameObject*>& named_;  // the new objects
    const std::vector<GameObject*>* live_;   // then the running scene's, in creation order
    const std::map<const GameObject*, GameObject*>& scope_;
    const SceneLibrary& lib_;
};

// Adds the file and place to the FieldError that finiteVec3 throws, as buildObjects catches only
// LoadError around the making of objects.
glm::vec3 readVec3(const Value& j, const std::string& at, const std::string& file) {
    if (!j.isArray() || j.size() != 3)
        throw LoadError(file + ": " + at + ": expected [x, y, z], got " + shownValue(j));
    try {
        return finiteVec3(j);
    } catch (const FieldError& e) {
        throw LoadError(file + ": " + at + ": " + e.what());
    }
}

}  // namespace

// Names go straight into file paths, so only ASCII letters, digits, blank, _ and - are let
// through, up to 64 bytes. A slash or a dot cannot get in, which keeps a name inside its folder
// and lets ".json" be added to it. "level 2-b" passes; "a/b", "a.b" and " a" do not.
bool isValidContentName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '_' || c == '-';
        if (!ok) return false;
    }
    // The test for an empty name above is what allows front() and back() here.
    return name.front() != ' ' && name.back() != ' ';
}

// Reads the clip lengths once. No sounds.json is no error and leaves the table empty; a bad one
// does not throw out of the constructor but is kept as text in soundsError_.
SceneLibrary::SceneLibrary(std::filesystem::path root, size_t maxObjects)
    : root_(std::move(root)), maxObjects_(maxObjects) {
    const auto file = root_ / "sounds.json";
    if (!std::filesystem::exists(file)) return;
    try {
        Value doc = readJsonFile(file, "sounds.json");
        if (!doc.isObject()) throw LoadError("sounds.json: expected an object of {\"clip name\": seconds}");
        for (const auto& [name, len] : doc.members()) {
            if (isComment(name)) continue;
            // Stays -1 when the value is no finite number, so the one test below refuses both that
            // and a negative length. Zero is accepted.
            float seconds = -1.0f;
            try {
                seconds = finiteFloat(len);
            } catch (const FieldError&) {
            }
            if (seconds < 0.0f)
                throw LoadError("sounds.json: \"" + excerpt(name) + "\": expected a length in seconds, got " +
                                shownValue(len));
            sounds_[name] = seconds;
        }
    } catch (const LoadError& e) {
        // Drops the clips read before the bad one, so the table is either complete or empty.
        sounds_.clear();
        soundsError_ = e.what();
    }
}

// The name is checked first, so that no path is made from a text that is not a content name.
bool SceneLibrary::hasScene(const std::string& name) const {
    return isValidContentName(name) && std::filesystem::is_regular_file(root_ / (name + ".json"));
}

// Looks only at files directly in the root folder, so those in "prefabs" and "bases" are not
// listed. A folder that cannot be read gives an empty list, because the error goes to `ec` instead
// of being thrown. Sorted since a directory is listed in no fixed order.
std::vector<std::string> SceneLibrary::sceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root_, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const std::string stem = e.path().stem().string();
        if (stem != "sounds" && isValidContentName(stem)) out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// `seconds` is left untouched when the clip is unknown.
bool SceneLibrary::clipLength(const std::string& clip, float& seconds) const {
    auto it = sounds_.find(clip);
    if (it == sounds_.end()) return false;
    seconds = it->second;
    return true;
}

bool SceneLibrary::build(World& world, const std::string& name, std::vector<GameObject*>& created,
                         std::string& error) const {
    const std::string file = name + ".json";
    created.clear();
    // Declared outside the try because buildObjects reads it after the block.
    Value objects;
    try {
        if (!isValidContentName(name))
            throw LoadError("\"" + excerpt(name) + "\" is not a scene name (letters, digits, blank, _ or -)");
        if (!hasScene(name))
            throw LoadError("no scene named \"" + excerpt(name) + "\" (no file " + file + " in " +
                            root_.string() + ")");
        std::set<std::string> bases;
        // Made anew for each build, so prefab files are read again each time and a changed file
        // takes effect at the next build.
        Expander expander(root_, file, maxObjects_);
        size_t count = 0;
        objects = sceneObjects(root_, readJsonFile(root_ / file, file), file, bases, expander, count);
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
    return buildObjects(world, objects, file, false, created, error);
}

// The name and position are set after the build, so references inside the prefab were resolved
// while the root still had the name from its file. Waking comes last, when both are in place.
GameObject* SceneLibrary::spawnPrefab(World& world, const std::string& prefab, const std::string& name,
                                      glm::vec3 position, std::string& error) const {
    std::vector<GameObject*> created;
    if (!buildPrefab(world, prefab, created, error)) return nullptr;
    // make records a parent before its children and a prefab has one top object, so the first
    // entry is the root.
    GameObject* root = created.front();
    root->setName(name);
    root->setPosition(position);
    internals(world).wakeObjects(created);
    return root;
}

bool SceneLibrary::buildPrefab(World& world, const std::string& prefab, std::vector<GameObject*>& created,
                               std::string& error) const {
    created.clear();
    Value objects = Value::array();
    try {
        if (!isValidContentName(prefab))
            throw LoadError("\"" + excerpt(prefab) +
                            "\" is not a prefab name (letters, digits, blank, _ or -)");
        Expander expander(root_, "spawn", maxObjects_);
        size_t count = 0;
        // The prefab is wrapped in a use of itself, so a spawned prefab goes through the same
        // checks, limits and root mark as one placed in a scene.
        Value use = Value::object();
        use["prefab"] = prefab;
        std::string at = "(root)";
        expander.expand(use, at, 1, count);
        objects.push_back(std::move(use));
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
    // True lets the references of the new objects also find objects of the running world.
    return buildObjects(world, objects, "prefabs/" + prefab + ".json", true, created, error);
}

namespace {

// Builds one expanded object and its children; components' fields are set later,
// once every object exists, so references can name any of them. Where an object
// is, for an error, is worked out only when there is one.
class ObjectMaker {
public:
    ObjectMaker(World& world, const std::string& file, std::vector<GameObject*>& created,
                std::vector<GameObject*>& roots)
        : world_(world), file_(file), created_(created), roots_(roots) {}

    // In the order the components were made, which is also the order in which buildObjects sets
    // their fields.
    std::vector<PendingComponent> pending;
    // The innermost prefab root around each object; objects outside all prefabs have no entry.
    std::map<const GameObject*, GameObject*> scope;

    // objects[0] "Name".children[2] "Child": the object placed `object`th.
    std::string pathOf(size_t object) const {
        const Placed& p = placed_[object];
        return atOf(p.parent, p.index) + " \"" + excerpt(*p.name) + "\"";
    }
    std::string componentPath(const PendingComponent& c) const {
        return pathOf(c.object) + ".components[" + std::to_string(c.index) + "] " + *c.type;
    }

    // `o` is entry `index` of its parent's children (the parent placed `parent`th), or
    // of the scene's objects for parent -1.
    void make(const Value& o, GameObject* parentObject, int parent, size_t index, GameObject* prefabRoot) {
        const Value *name = nullptr, *tag = nullptr, *active = nullptr, *survives = nullptr;
        const Value *position = nullptr, *rotation = nullptr, *scale = nullptr;
        const Value *components = nullptr, *children = nullptr;
        bool prefabMark = false;
        // The values are gathered first and used below in a fixed order, whatever their order in
        // the file. The key's length picks the few names worth comparing, so a new key has to go
        // under the case of its own length, or it is passed over silently.
        for (const auto& [key, value] : o.members()) {
            switch (key.size()) {
                case 3:
                    if (std::string_view(key) == "tag") tag = &value;
                    break;
                case 4:
                    if (std::string_view(key) == "name") name = &value;
                    break;
                case 5:
                    if (std::string_view(key) == "scale") scale = &value;
                    break;
                case 6:
                    if (std::string_view(key) == "active") active = &value;
                    break;
                case 8:
                    if (std::string_view(key) == "position")
                        position = &value;
                    else if (std::string_view(key) == "rotation")
                        rotation = &value;
                    else if (std::string_view(key) == "children")
                        children = &value;
                    break;
                case 10:
                    if (std::string_view(key) == "components") components = &value;
                    break;
                case 17:
                    if (std::string_view(key) == "survivesSceneLoad") survives = &value;
                    break;
                default:
                    // The mark is 12 bytes long, a length without a case of its own, so it arrives
                    // here along with the notes.
                    if (key == kPrefabMark) prefabMark = true;
                    break;
            }
        }
        if (name && !name->isText())
            throw LoadError(file_ + ": " + atOf(parent, index) + ".name: expected a text");
        // Static because placed_ keeps a pointer to the name after this call has returned.
        static const std::string kUnnamed = "GameObject";
        const std::string& objName = name ? name->text() : kUnnamed;
        GameObject* obj = internals(world_).createObjectDeferred(objName, parentObject);
        // Kept as a number, since placed_ grows while the children are made and a reference into
        // it could go stale.
        const size_t here = placed_.size();
        placed_.push_back({parent, index, &objName});
        created_.push_back(obj);
        // Recorded before any check below can throw, so that buildObjects can destroy this object
        // when one fails.
        if (!parentObject) roots_.push_back(obj);
        // Set before the scope entry, so the root belongs to its own scope. Passed on to the
        // children, it holds for the whole prefab until a nested prefab's root takes over for its
        // part.
        if (prefabMark) prefabRoot = obj;
        if (prefabRoot) scope[obj] = prefabRoot;
        const auto fail = [&](const char* what) { throw LoadError(file_ + ": " + pathOf(here) + what); };
        if (tag) {
            if (!tag->isText()) fail(".tag: expected a text");
            obj->setTag(tag->text());
        }
        if (active) {
            if (!active->isBool()) fail(".active: expected true or false");
            obj->setActive(active->boolean());
        }
        if (survives) {
            if (!survives->isBool()) fail(".survivesSceneLoad: expected true or false");
            // On a child the value's kind is checked, but the value is not used.
            if (!parentObject) obj->setSurvivesSceneLoad(survives->boolean());
        }
        if (position) obj->setLocalPosition(vec3At(*position, here, ".position"));
        if (rotation) obj->setLocalEulerAngles(vec3At(*rotation, here, ".rotation"));
        if (scale) obj->setLocalScale(vec3At(*scale, here, ".scale"));
        if (components) {
            if (!components->isArray()) fail(".components: expected an array");
            for (size_t i = 0; i < components->size(); ++i) {
                const Value& c = (*components)[i];
                const Value *type = nullptr, *enabled = nullptr;
                if (c.isObject())
                    for (const auto& [key, value] : c.members()) {
                        if (std::string_view(key) == "type")
                            type = &value;
                        else if (std::string_view(key) == "enabled")
                            enabled = &value;
                    }
                const auto at = [&] { return pathOf(here) + ".components[" + std::to_string(i) + "]"; };
                if (!c.isObject() || !type || !type->isText())
                    throw LoadError(file_ + ": " + at() + ": expected {\"type\": \"Class\", ...}");
                const ClassInfo* info = classNamed(type->text());
                if (!info)
                    throw LoadError(file_ + ": " + at() + ": unknown class \"" + excerpt(type->text()) +
                                    "\"");
                Component* comp = obj->addComponent(*info);
                if (enabled) {
                    if (!enabled->isBool())
                        throw LoadError(file_ + ": " + at() + ".enabled: expected true or false");
                    comp->setEnabled(enabled->boolean());
                }
                // The other members of `c` wait in this record, because a field may refer to an
                // object that does not exist yet.
                pending.push_back({comp, &c, here, i, &type->text()});
            }
        }
        // No array test is needed: expand has made it, and overrides cannot change "children".
        if (children)
            for (size_t i = 0; i < children->size(); ++i)
                make((*children)[i], obj, static_cast<int>(here), i, prefabRoot);
    }

private:
    struct Placed {
        int parent;  // placed index of the parent, -1 for a top object
        size_t index;
        const std::string* name;  // in the objects being built
    };

    // Goes up through pathOf one parent at a time. A top object gives "objects[0]"; its third
    // child gives the parent's path and name followed by ".children[2]".
    std::string atOf(int parent, size_t index) const {
        std::string at = parent < 0 ? std::string() : pathOf(static_cast<size_t>(parent));
        appendIndex(at, parent < 0 ? "objects" : ".children", index);
        return at;
    }

    // The registered class of that name, or nullptr; the classes met so far are
    // looked through first, as a scene uses a few classes many times over.
    const ClassInfo* classNamed(const std::string& name) {
        for (const ClassInfo* info : classes_)
            if (info->name == name) return info;
        const ClassInfo* info = registry_.find(name);
        // The limit keeps the search above short; classes met after the first 16 are looked up in
        // the registry each time. Unknown names are not kept.
        if (info && classes_.size() < kClassesKept) classes_.push_back(info);
        return info;
    }

    // A position, rotation or scale; else the error readVec3 gives.
    glm::vec3 vec3At(const Value& v, size_t object, const char* key) const {
        // Tries the value without working out where it is. When it does not fit or is not finite,
        // the call below repeats the check with the path and throws the error.
        if (v.isArray() && v.size() == 3 && v[0].isNumber() && v[1].isNumber() && v[2].isNumber()) {
            try {
                return finiteVec3(v);
            } catch (const FieldError&) {
            }
        }
        return readVec3(v, pathOf(object) + key, file_);
    }

    World& world_;
    const std::string& file_;
    std::vector<GameObject*>& created_;
    std::vector<GameObject*>& roots_;
    // One entry per object made, in the same order as created_. Placed::parent and
    // PendingComponent::object are indexes into it.
    std::vector<Placed> placed_;
    const Registry& registry_ = Registry::global();
    static constexpr size_t kClassesKept = 16;
    std::vector<const ClassInfo*> classes_;
};

}  // namespace

bool SceneLibrary::buildObjects(World& world, const Value& objects, const std::string& file, bool seeWorld,
                                std::vector<GameObject*>& created, std::string& error) const {
    std::vector<GameObject*> roots;
    try {
        ObjectMaker maker(world, file, created, roots);
        for (size_t i = 0; i < objects.size(); ++i) maker.make(objects[i], nullptr, -1, i, nullptr);

        // Made only after the loop above, so that `created` and the scope map are complete when
        // the first reference is looked up.
        Resolver resolver(created, maker.scope, *this,
                          seeWorld ? &internals(world).creationOrder() : nullptr);
        for (const PendingComponent& p : maker.pending) {
            const ClassInfo& info = p.component->classInfo();
            for (const auto& [key, value] : p.fields->members()) {
                const std::string_view name = key;
                // make has used these two already; the rest must be fields of the class.
                if (name == "type" || name == "enabled" || isComment(key)) continue;
                const FieldInfo* f = info.field(key);
                if (!f)
                    throw LoadError(file + ": " + maker.componentPath(p) + "." + key + ": " + info.name +
                                    " has no field '" + excerpt(key) + "'");
                // The setter's message says what was expected; the place is added here.
                try {
                    f->set(*p.component, value, resolver);
                } catch (const FieldError& e) {
                    throw LoadError(file + ": " + maker.componentPath(p) + "." + key + ": " + e.what());
                }
            }
        }
    } catch (const LoadError& e) {
        error = e.what();
        // Each child was made under a parent already recorded, so all objects of the failed build
        // hang below these roots. The list is then emptied so that the caller keeps no pointers to
        // them.
        for (GameObject* r : roots) world.destroy(r);
        created.clear();
        return false;
    }
    return true;
}

// Builds the scene in a world of its own, so the answer and the error are those of a real build,
// field setters included, and the caller's worlds are not touched. The objects are not woken here.
bool SceneLibrary::validate(const std::string& name, std::string& error) const {
    WorldServices services;
    services.scenes = this;
    World scratch(std::move(services));
    std::vector<GameObject*> created;
    return build(scratch, name, created, error);
}

}  // namespace eng
