/*
 * Turns scene, base and prefab files into objects in a World. A plain scene goes from its text
 * through readPlainScene to buildPlain; any other is parsed into a JSON tree, flattened by
 * sceneObjects and Expander (bases, prefab uses, overrides) and built by buildObjects. Both
 * builders work in two passes, first creating the objects and components, then setting fields, so
 * a field may refer to an object that comes later in the file. Problems in the files travel as
 * exceptions and leave the public functions as false with a text in `error`. Spawning a prefab
 * takes the same road through Expander and buildObjects.
 */
#include "engine/scene/scene_library.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/transform_math.h"
#include "engine/core/utf8_text.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/scene/field_traits.h"
#include "engine/scene/object_path.h"
#include "engine/scene/plain_scene.h"
#include "engine/scene/registry.h"

namespace eng {

namespace {

// Set on the root object of an expanded prefab use, where buildObjects looks for it. It is not in
// kObjectKeys, so a file that writes this key itself is refused.
constexpr const char* kPrefabMark = "\x01prefab-root";
// Counts both kinds of bracket, so each level of child objects uses up two: the "children" array
// and the object in it.
constexpr int kMaxJsonDepth = 256;

// Carries a finished error text, file and place included, from where a problem is found to the
// public function that returns it.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A type of its own so that loadPrefab can catch just the nesting error and reword it; elsewhere
// it is handled as a LoadError.
struct TooDeep : LoadError {
    using LoadError::LoadError;
};

// Turns a zero-based byte offset into a one-based "line:column". In a text of a brace, a line
// break, a blank and an x, offset 3 (the x) gives 2:2. Columns count bytes, so a two-byte UTF-8
// letter moves the column by two. An offset past the end gives the position of the end.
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
    int depth = 0;
    // Brackets inside a text are not nesting, so the scan has to know when it is within quotes.
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character: an escaped quote does not end the text, and an
            // escaped backslash does not shield the quote after it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 256th open bracket passes and the 257th is reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take depth below zero. That needs no check, because the
            // parser refuses such a text afterwards.
            --depth;
        }
    }
    return std::string::npos;
}

// Builds the document like Json::parse, but keeps the byte offset of the first error
// for every kind the library reports (a syntax error, a number beyond double range).
class DomKeepingError : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns off exceptions in the base class. sax_parse is a template on the handler's
    // type, so it calls the parse_error below although the base's is not virtual.
    explicit DomKeepingError(Json& document) : json_sax_dom_parser(document, false) {}
    bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        errorByte = byte;
        // e.what() reads "[json.exception.parse_error.101] parse error at line L, column C: ..."
        // or "[json.exception.out_of_range.406] number overflow parsing '1e400'".
        std::string what = e.what();
        // The library's tag and its own position are cut, because parseJsonText puts file, line
        // and column in front. An overflow text has no position to lose, only the tag.
        if (const size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        if (what.rfind("parse error", 0) == 0)
            if (const size_t colon = what.find(": "); colon != std::string::npos)
                what = what.substr(colon + 2);
        // The library may quote bytes of the file in its message, and those need not be valid
        // UTF-8.
        message = toValidUtf8(what);
        return false;
    }
    // Number of bytes read when the error was met, counted from one; 0 while no error was
    // reported.
    size_t errorByte = 0;
    std::string message;
};

// The file's text as it stands.
std::string readJsonText(const std::filesystem::path& file, const std::string& shown) {
    // Binary mode keeps the bytes as they are, so the size measured below matches what read()
    // delivers and error offsets fit the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(shown + ": cannot read the file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // A short read sets the stream's fail bit, so a file that shrinks in between is refused
    // instead of ending in zero bytes. An empty file passes here, since reading zero bytes
    // succeeds, and fails later as JSON.
    if (size < 0 || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw LoadError(shown + ": cannot read the file");
    return text;
}

// The document in `text`; refused when its brackets nest too deep or it is not JSON.
Json parseJsonText(const std::string& text, const std::string& shown) {
    // Comes before parsing, so a text nested thousands deep is refused without a tree being built
    // for it.
    if (const size_t deep = tooDeepAt(text); deep != std::string::npos)
        throw LoadError(shown + ":" + lineColumn(text, deep) + ": brackets nest deeper than " +
                        std::to_string(kMaxJsonDepth) + " levels");
    Json doc;
    DomKeepingError sax(doc);
    if (!Json::sax_parse(text, &sax)) {
        // errorByte counts bytes read, so the offending byte lies one before it: 5 bytes read
        // means offset 4. Zero stays zero instead of wrapping round the unsigned type.
        const size_t at = sax.errorByte > 0 ? sax.errorByte - 1 : 0;
        throw LoadError(shown + ":" + lineColumn(text, at) + ": not valid JSON: " + sax.message);
    }
    return doc;
}

// `file` is what gets opened and `shown` is what errors call it, for example "prefabs/Door.json"
// without the content folder in front.
Json readJsonFile(const std::filesystem::path& file, const std::string& shown) {
    return parseJsonText(readJsonText(file, shown), shown);
}

// Such keys are notes for people. The key checks for scenes, objects and components, the changes
// in overrides and the sound list all pass over them.
bool isComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// obj[key] when it is a text, else "" (wrong types are reported where the key is read).
std::string textAt(const Json& obj, const char* key) {
    // contains() has to come before the lookup, because operator[] on a const Json does not allow
    // a missing key.
    if (!obj.is_object() || !obj.contains(key) || !obj[key].is_string()) return std::string();
    return obj[key].get<std::string>();
}

// expand refuses any other key that is not a comment, and applyOverrides takes the keys it may
// change from the same set. A new object key has to be added here before a file can use it.
const std::set<std::string> kObjectKeys = {"name",     "tag",       "active",           "position",
                                           "rotation", "scale",     "components",       "children",
                                           "prefab",   "overrides", "survivesSceneLoad"};

// Replaces prefab uses by their content and applies overrides, keeping state from one call to the
// next: the file named in errors, the prefabs already expanded, the names being expanded and the
// deepest level met. An exception leaves file_, stack_ and deepest_ as they were at the throw, so
// an expander is not to be used again after a failure.
class Expander {
public:
    Expander(const std::filesystem::path& root, std::string file, size_t maxObjects)
        : root_(root), file_(std::move(file)), maxObjects_(maxObjects) {}
    // The file named in errors from now on.
    void setFile(std::string file) { file_ = std::move(file); }

    // Returns the object with every prefab use replaced by the prefab's content.
    // `depth` is the object's nesting level (1 for a scene's top objects); `count`
    // grows by the number of objects the result holds. Takes the object by value so
    // that a scene's own objects are moved into the result, not copied.
    Json expand(Json obj, const std::string& at, int depth, size_t& count) {
        if (!obj.is_object())
            throw LoadError(file_ + ": " + at + ": expected an object, got " + shownJson(obj));
        for (const auto& [key, value] : obj.items()) {
            if (!isComment(key) && !kObjectKeys.count(key))
                throw LoadError(
                    file_ + ": " + at + "." + key +
                    ": unknown object key (expected one of name, tag, active, "
                    "position, rotation, scale, components, children, prefab, overrides, survivesSceneLoad)");
        }
        if (depth > kMaxObjectDepth) throw tooDeep(at);
        // loadPrefab resets this before it expands a prefab and reads it afterwards to work out
        // the prefab's height.
        deepest_ = std::max(deepest_, depth);
        Json given;  // the children written here
        // Taken out first so that the loop over the remaining keys cannot replace the prefab's own
        // children with these; they are appended at the end instead.
        if (const auto it = obj.find("children"); it != obj.end()) {
            given = std::move(*it);
            obj.erase(it);
            // `given` stays null only when the key is absent, so a written null is changed to
            // another value that is no array and so reaches the error.
            if (given.is_null()) given = Json::object();  // "children": null is refused below too
        }
        Json out;
        if (obj.contains("prefab")) {
            if (!obj["prefab"].is_string() || !isValidContentName(obj["prefab"].get<std::string>()))
                throw LoadError(file_ + ": " + at +
                                ".prefab: expected a prefab name (letters, digits, blank, _ or -)");
            const Prefab& prefab = loadPrefab(obj["prefab"].get<std::string>(), at, depth);
            // A prefab found in the cache was expanded for another use, perhaps at a shallower
            // level, so the limit is tested again for this one. A height of 3 used at depth 5
            // reaches level 7.
            if (depth + prefab.height - 1 > kMaxObjectDepth) throw tooDeep(at);
            // Adds the whole prefab, root included, before it is copied. Children written at the
            // use are counted by their own expand calls.
            addObjects(count, prefab.objects, at);
            // A copy, since the cached prefab has to stay untouched for later uses.
            out = prefab.expanded;
            out[kPrefabMark] = true;
            for (auto&& [key, value] : obj.items()) {
                if (key == "prefab" || key == "overrides" || isComment(key)) continue;
                if (key == "components") {
                    if (!value.is_array())
                        throw LoadError(file_ + ": " + at + ".components: expected an array");
                    // Components written at the use go after the prefab's own and are not merged
                    // with one of the same class. When the prefab has none, push_back turns the
                    // null entry into an array.
                    for (auto& c : value) out["components"].push_back(std::move(c));
                    continue;
                }
                // Replaces the prefab's value as a whole: a position given here supplies all three
                // numbers.
                out[key] = std::move(value);
            }
            // Runs after the keys and components of the use are in and before its children are.
            // Paths therefore reach the prefab's own children, and an override wins over a plain
            // key on the root, but the children written at the use cannot be named.
            if (obj.contains("overrides"))
                applyOverrides(out, obj["overrides"], at + ".overrides", "the prefab");
        } else {
            addObjects(count, 1, at);
            out = std::move(obj);
        }
        // Children: the prefab's own (already expanded) plus the ones given here.
        Json& kids = out["children"];
        // operator[] adds a null when the key is missing. Turning it into an array gives every
        // expanded object a "children" array, which buildObjects relies on when it reads the key
        // from a const object without checking.
        if (kids.is_null()) kids = Json::array();
        if (!given.is_null()) {
            if (!given.is_array()) throw LoadError(file_ + ": " + at + ".children: expected an array");
            for (size_t i = 0; i < given.size(); ++i)
                kids.push_back(expand(std::move(given[i]), at + ".children[" + std::to_string(i) + "]",
                                      depth + 1, count));
        }
        return out;
    }

private:
    // A prefab file, read and expanded once per scene load however often it is used.
    struct Prefab {
        // Holds the prefab's content with the prefab uses inside it already replaced, ready to be
        // copied.
        Json expanded;
        size_t objects = 0;
        int height = 0;  // levels of objects, 1 for a lone object
    };

    TooDeep tooDeep(const std::string& at) const {
        return TooDeep(file_ + ": " + at + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                       " levels (children, prefabs included)");
    }

    // Adds first and compares after, so exactly maxObjects_ objects pass and one more is refused.
    void addObjects(size_t& count, size_t more, const std::string& at) const {
        count += more;
        if (count > maxObjects_)
            throw LoadError(file_ + ": " + at + ": the scene expands to more than " +
                            std::to_string(maxObjects_) + " objects (prefab uses included)");
    }

    // `depth` is where the prefab is first used, so that the nesting limit also bounds
    // how deep prefabs within prefabs recurse.
    const Prefab& loadPrefab(const std::string& name, const std::string& at, int depth) {
        if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
        // A name in stack_ is still being expanded, so meeting it again means a loop, such as A
        // using B and B using A. Looking in the cache first hides no loop, because a prefab enters
        // the cache only once it is finished.
        if (stack_.count(name))
            throw LoadError(file_ + ": " + at + ".prefab: prefab \"" + name + "\" uses itself");
        const std::string shown = "prefabs/" + name + ".json";
        // The caller has checked the name with isValidContentName, so it holds no slash or dot and
        // names a file directly in the prefabs folder.
        const auto path = root_ / "prefabs" / (name + ".json");
        if (!std::filesystem::is_regular_file(path))
            throw LoadError(file_ + ": " + at + ".prefab: no prefab file " + shown);
        Json doc = readJsonFile(path, shown);
        stack_.insert(name);
        // While the prefab is expanded, errors name its file and deepest_ starts afresh from the
        // level of this use. Both are put back only on success, as an error ends the load.
        const std::string savedFile = file_;
        const int savedDeepest = deepest_;
        file_ = shown;
        deepest_ = depth;
        Prefab prefab;
        // With prefabs inside prefabs, each enclosing loadPrefab catches the nesting error again
        // and rewords it, so the final text names the outermost use and not the innermost.
        try {
            // prefab.objects starts at zero and collects this prefab's own total; expand then adds
            // that total to the count of each use.
            prefab.expanded = expand(std::move(doc), "(root)", depth, prefab.objects);
        } catch (const TooDeep&) {
            // Reported where the prefab is used: the prefab may be fine elsewhere.
            throw TooDeep(savedFile + ": " + at + ": objects nest deeper than " +
                          std::to_string(kMaxObjectDepth) + " levels through prefab \"" + name + "\"");
        }
        // With depth 4 and deepest_ 6 this gives 3; a lone object leaves deepest_ at depth and
        // gives 1.
        prefab.height = deepest_ - depth + 1;
        file_ = savedFile;
        deepest_ = std::max(savedDeepest, deepest_);
        stack_.erase(name);
        // References into a std::map survive later insertions, so the returned one stays good
        // while more prefabs are loaded.
        return prefabs_.emplace(name, std::move(prefab)).first->second;
    }

    // Goes down one child name at a time; among children of the same name the first wins.
    // "Body/Arm" looks for "Body" below obj, then for "Arm" below that. An empty path gives obj
    // itself, and a step without a match gives nullptr.
    static Json* findByPath(Json& obj, const std::string& path) {
        Json* at = &obj;
        size_t start = 0;
        while (start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Json* next = nullptr;
            if (at->contains("children"))
                for (auto& ch : (*at)["children"])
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
    void applyOverrides(Json& root, const Json& overrides, const std::string& at, const char* owner) {
        if (!overrides.is_object()) throw LoadError(file_ + ": " + at + ": expected an object of paths");
        for (const auto& [path, changes] : overrides.items()) {
            const std::string here = at + "[\"" + path + "\"]";
            // Changes are made in place, one path after another, so a path is looked up in the
            // tree as earlier overrides left it. After a rename, later paths have to use the new
            // name.
            Json* target = findByPath(root, path);
            if (!target) throw LoadError(file_ + ": " + here + ": " + owner + " has no object at this path");
            if (!changes.is_object())
                throw LoadError(file_ + ": " + here + ": expected an object of changes");
            for (const auto& [key, value] : changes.items()) {
                if (isComment(key)) continue;
                // The first dot splits the key: "Light.range" means field "range" of the component
                // "Light". A key without a dot belongs to the object itself.
                const size_t dot = key.find('.');
                if (dot == std::string::npos) {
                    // Only the key is checked here. The value is stored as it is, and buildObjects
                    // refuses a wrong kind when it reads it.
                    if (key == "children" || key == "components" || key == "prefab" ||
                        !kObjectKeys.count(key))
                        throw LoadError(
                            file_ + ": " + here + "." + key +
                            ": cannot override this (expected name, tag, active, position, rotation, "
                            "scale or Class.field)");
                    (*target)[key] = value;
                    continue;
                }
                const std::string cls = key.substr(0, dot);
                const std::string field = key.substr(dot + 1);
                // When the object has two components of the class, the first one is changed.
                // Whether the class has such a field comes out in buildObjects.
                Json* comp = nullptr;
                if (target->contains("components"))
                    for (auto& c : (*target)["components"])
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
    std::string file_;
    size_t maxObjects_;
    std::set<std::string> stack_;
    std::map<std::string, Prefab> prefabs_;
    int deepest_ = 0;
};

const std::set<std::string> kSceneKeys = {"base", "objects", "overrides"};

// The objects of a scene or scene base, every prefab use expanded: the base's objects
// first (its own base before them), then the file's own, then the file's overrides.
// `bases` holds the bases being read, to refuse a base that uses itself.
// One expander serves the whole chain, so each prefab is read once per load and the
// object limit counts the scene with its bases; `count` is the objects so far.
Json sceneObjects(const std::filesystem::path& root, Json doc, const std::string& file,
                  std::set<std::string>& bases, Expander& expander, size_t& count) {
    // Bases come through here too, so a base also needs an "objects" array, even an empty one.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw LoadError(file + ": expected {\"objects\": [...]} at the top");
    for (const auto& [key, value] : doc.items())
        if (!isComment(key) && !kSceneKeys.count(key))
            throw LoadError(file + ": " + key + ": unknown scene key (expected base, objects or overrides)");
    Json all = Json::array();
    if (doc.contains("base")) {
        if (!doc["base"].is_string() || !isValidContentName(doc["base"].get<std::string>()))
            throw LoadError(file + ": base: expected a scene base name (letters, digits, blank, _ or -)");
        const std::string name = doc["base"].get<std::string>();
        if (bases.count(name)) throw LoadError(file + ": base: scene base \"" + name + "\" uses itself");
        const std::string shown = "bases/" + name + ".json";
        const auto path = root / "bases" / (name + ".json");
        if (!std::filesystem::exists(path)) throw LoadError(file + ": base: no scene base file " + shown);
        // Holds the name just while that base is being read, so the set always describes the
        // current chain: A based on B based on A is refused at the second A.
        bases.insert(name);
        all = sceneObjects(root, readJsonFile(path, shown), shown, bases, expander, count);
        bases.erase(name);
    }
    // Has to come after the base is read, since that call left the expander naming the base's file
    // in errors.
    expander.setFile(file);
    Json& own = doc["objects"];
    for (size_t i = 0; i < own.size(); ++i)
        all.push_back(expander.expand(std::move(own[i]), "objects[" + std::to_string(i) + "]", 1, count));
    // Base objects and prefab contents are in `all` by now, so the paths can reach them as well as
    // the file's own objects.
    if (doc.contains("overrides")) {
        const Json& overrides = doc["overrides"];
        // findByPath would answer an empty path with the holder made below, which is no object of
        // the scene, so the path is refused first.
        if (overrides.is_object())
            for (const auto& [path, changes] : overrides.items())
                if (path.empty())
                    throw LoadError(file + ": overrides[\"\"]: a scene has no root object; name one");
        // applyOverrides walks "children" from a single root, so the list is put under a temporary
        // parent and taken back afterwards.
        Json holder = {{"children", std::move(all)}};
        expander.applyOverrides(holder, overrides, "overrides", "the scene");
        all = std::move(holder["children"]);
    }
    return all;
}

// A component whose fields wait for the second pass. `fields` points into the Json given to
// buildObjects, which has to stay unchanged until that pass is over.
struct PendingComponent {
    Component* component;
    const Json* fields;  // in the objects being built
    std::string at;
};

// Answers the questions a field setter asks during a build: which object a reference means and how
// long a clip is. It keeps references to the builder's containers, so those have to outlive it.
class Resolver : public RefResolver {
public:
    // `live`, when set, is searched after the new objects: objects added to a running
    // scene may refer to the scene's own objects. It is read in place, so adding one
    // object to a big scene does not copy the scene's list.
    Resolver(const std::vector<GameObject*>& created, const std::map<const GameObject*, GameObject*>& scope,
             const SceneLibrary& lib, const std::vector<GameObject*>* live)
        : named_(created), live_(live), scope_(scope), lib_(lib) {}

    GameObject* resolve(const std::string& ref, GameObject& from, std::string& error) override {
        auto it = scope_.find(&from);
        // An object without an entry in scope_ belongs to no prefab use, and null is passed as its
        // prefab root.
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

glm::vec3 readVec3(const Json& j, const std::string& at, const std::string& file) {
    if (!j.is_array() || j.size() != 3)
        throw LoadError(file + ": " + at + ": expected [x, y, z], got " + shownJson(j));
    // A FieldError says what is wrong but not where, so it is thrown on as a LoadError with file
    // and key in front.
    try {
        return finiteVec3(j);
    } catch (const FieldError& e) {
        throw LoadError(file + ": " + at + ": " + e.what());
    }
}

}  // namespace

// These names become file names, so slash, backslash and dot are left out: "../x" fails at its
// first character. Up to 64 characters are allowed. A blank may stand inside, as in "Level 1", but
// not at either end.
bool isValidContentName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return name.front() != ' ' && name.back() != ' ';
}

// A missing sounds.json just means no clips. A faulty one does not make construction fail: its
// text goes to soundsError_ and the clips read so far are dropped, so the table is either whole or
// empty.
SceneLibrary::SceneLibrary(std::filesystem::path root, size_t maxObjects)
    : root_(std::move(root)), maxObjects_(maxObjects) {
    const auto file = root_ / "sounds.json";
    if (!std::filesystem::exists(file)) return;
    try {
        Json doc = readJsonFile(file, "sounds.json");
        if (!doc.is_object()) throw LoadError("sounds.json: expected an object of {\"clip name\": seconds}");
        for (const auto& [name, len] : doc.items()) {
            if (isComment(name)) continue;
            // Starting below zero lets a value that finiteFloat refuses and a negative number end
            // in the same error. A length of 0 is accepted.
            float seconds = -1.0f;
            try {
                seconds = finiteFloat(len);
            } catch (const FieldError&) {
            }
            if (seconds < 0.0f)
                throw LoadError("sounds.json: \"" + name + "\": expected a length in seconds, got " +
                                shownJson(len));
            sounds_[name] = seconds;
        }
    } catch (const LoadError& e) {
        sounds_.clear();
        soundsError_ = e.what();
    } catch (const Json::exception& e) {
        sounds_.clear();
        soundsError_ = std::string("sounds.json: ") + e.what();
    }
}

bool SceneLibrary::hasScene(const std::string& name) const {
    // The name is checked first, so a text with slashes in it never becomes a path to look up.
    return isValidContentName(name) && std::filesystem::is_regular_file(root_ / (name + ".json"));
}

std::vector<std::string> SceneLibrary::sceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(root_, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const std::string stem = e.path().stem().string();
        // sounds.json lies in the same folder but is no scene, and a file whose name build would
        // refuse is not offered either.
        if (stem != "sounds" && isValidContentName(stem)) out.push_back(stem);
    }
    // A directory is listed in no particular order; sorting makes the result the same on every
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

bool SceneLibrary::clipLength(const std::string& clip, float& seconds) const {
    auto it = sounds_.find(clip);
    if (it == sounds_.end()) return false;
    // Written only for a known clip; otherwise the caller's value is left alone.
    seconds = it->second;
    return true;
}

bool SceneLibrary::build(World& world, const std::string& name, std::vector<GameObject*>& created,
                         std::string& error) const {
    const std::string file = name + ".json";
    // Cleared before anything can fail, so the caller gets no objects on an error. buildPlain also
    // needs it empty, because it uses positions in it as object numbers.
    created.clear();
    Json objects;
    PlainScene plain;
    bool isPlain = false;
    try {
        if (!isValidContentName(name))
            throw LoadError("\"" + name + "\" is not a scene name (letters, digits, blank, _ or -)");
        if (!hasScene(name))
            throw LoadError("no scene named \"" + name + "\" (no file " + file + " in " + root_.string() +
                            ")");
        const std::string text = readJsonText(root_ / file, file);
        // A false from readPlainScene is not an error: the same text then goes the full way, which
        // either loads it or says what is wrong. Whatever was put into `plain` is ignored in that
        // case.
        isPlain = streaming_ && readPlainScene(text, maxObjects_, plain);
        if (!isPlain) {
            std::set<std::string> bases;
            Expander expander(root_, file, maxObjects_);
            size_t count = 0;
            objects = sceneObjects(root_, parseJsonText(text, file), file, bases, expander, count);
        }
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    } catch (const Json::exception& e) {
        // The library's exceptions know no place in the scene, so just the file name goes in
        // front.
        error = file + ": " + e.what();
        return false;
    }
    if (isPlain) return buildPlain(world, plain, file, created, error);
    return buildObjects(world, objects, file, false, created, error);
}

GameObject* SceneLibrary::spawnPrefab(World& world, const std::string& prefab, const std::string& name,
                                      glm::vec3 position, std::string& error) const {
    std::vector<GameObject*> created;
    if (!buildPrefab(world, prefab, created, error)) return nullptr;
    // The one top object is created before its descendants, so the first entry is the prefab's
    // root.
    GameObject* root = created.front();
    // By now the fields are set, so references inside the prefab were resolved under its own root
    // name and not under this new one.
    root->setName(name);
    root->setPosition(position);
    // Comes last, when name and position are in place. buildPrefab does not make this call.
    internals(world).wakeObjects(created);
    return root;
}

bool SceneLibrary::buildPrefab(World& world, const std::string& prefab, std::vector<GameObject*>& created,
                               std::string& error) const {
    created.clear();
    Json objects = Json::array();
    try {
        if (!isValidContentName(prefab))
            throw LoadError("\"" + prefab + "\" is not a prefab name (letters, digits, blank, _ or -)");
        // "spawn" stands where errors would name the using file; errors inside the prefab name the
        // prefab's file. The count below starts at zero, so the limit applies to this prefab alone
        // and not to what the world already holds.
        Expander expander(root_, "spawn", maxObjects_);
        size_t count = 0;
        // Expands a made-up object that uses the prefab, so spawning goes through the same checks,
        // limits and root mark as a use in a scene.
        objects.push_back(expander.expand(Json{{"prefab", prefab}}, "(root)", 1, count));
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    } catch (const Json::exception& e) {
        error = "prefabs/" + prefab + ".json: " + e.what();
        return false;
    }
    // The true lets references in the prefab find objects already in the world, after its own.
    return buildObjects(world, objects, "prefabs/" + prefab + ".json", true, created, error);
}

bool SceneLibrary::buildObjects(World& world, const Json& objects, const std::string& file, bool seeWorld,
                                std::vector<GameObject*>& created, std::string& error) const {
    // The top objects made so far, which the handlers below destroy to undo a failed build.
    std::vector<GameObject*> roots;
    try {
        std::vector<PendingComponent> pending;
        // Maps an object to the root of the innermost prefab use around it. Objects outside any
        // prefab use have no entry.
        std::map<const GameObject*, GameObject*> scope;
        const Registry& registry = Registry::global();
        // A std::function because the lambda calls itself for the children, which it could not do
        // through an auto variable.
        std::function<void(const Json&, GameObject*, GameObject*, const std::string&)> make =
            [&](const Json& o, GameObject* parent, GameObject* prefabRoot, const std::string& at) {
                // expand checked the names of the keys but not the kinds of most values, so those
                // are checked here as they are read.
                if (o.contains("name") && !o["name"].is_string())
                    throw LoadError(file + ": " + at + ".name: expected a text");
                const std::string objName = o.value("name", std::string("GameObject"));
                GameObject* obj = internals(world).createObjectDeferred(objName, parent);
                created.push_back(obj);
                if (!parent) roots.push_back(obj);
                const std::string here = at + " \"" + objName + "\"";
                // prefabRoot is this call's own copy, so the change holds for this object and its
                // descendants but not for its siblings. A prefab within a prefab thus gets its own
                // root.
                if (o.contains(kPrefabMark)) prefabRoot = obj;
                if (prefabRoot) scope[obj] = prefabRoot;
                if (o.contains("tag")) {
                    if (!o["tag"].is_string()) throw LoadError(file + ": " + here + ".tag: expected a text");
                    obj->setTag(o["tag"].get<std::string>());
                }
                if (o.contains("active")) {
                    if (!o["active"].is_boolean())
                        throw LoadError(file + ": " + here + ".active: expected true or false");
                    obj->setActive(o["active"].get<bool>());
                }
                if (o.contains("survivesSceneLoad")) {
                    if (!o["survivesSceneLoad"].is_boolean())
                        throw LoadError(file + ": " + here + ".survivesSceneLoad: expected true or false");
                    // A wrong kind of value is refused on any object, but the setting takes effect
                    // on top objects only.
                    if (!parent) obj->setSurvivesSceneLoad(o["survivesSceneLoad"].get<bool>());
                }
                if (o.contains("position"))
                    obj->setLocalPosition(readVec3(o["position"], here + ".position", file));
                if (o.contains("rotation"))
                    obj->setLocalEulerAngles(readVec3(o["rotation"], here + ".rotation", file));
                if (o.contains("scale")) obj->setLocalScale(readVec3(o["scale"], here + ".scale", file));
                if (o.contains("components")) {
                    const Json& comps = o["components"];
                    if (!comps.is_array())
                        throw LoadError(file + ": " + here + ".components: expected an array");
                    for (size_t i = 0; i < comps.size(); ++i) {
                        const std::string cat = here + ".components[" + std::to_string(i) + "]";
                        const Json& c = comps[i];
                        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                            throw LoadError(file + ": " + cat + ": expected {\"type\": \"Class\", ...}");
                        const std::string type = c["type"].get<std::string>();
                        // Asked before addComponent so that an unknown class is reported with its
                        // place in the file.
                        if (!registry.find(type))
                            throw LoadError(file + ": " + cat + ": unknown class \"" + type + "\"");
                        Component* comp = obj->addComponent(type);
                        if (c.contains("enabled")) {
                            if (!c["enabled"].is_boolean())
                                throw LoadError(file + ": " + cat + ".enabled: expected true or false");
                            comp->setEnabled(c["enabled"].get<bool>());
                        }
                        pending.push_back({comp, &c, cat + " " + type});
                    }
                }
                // Children are made right after their parent's components, so `created` holds each
                // object before its descendants.
                const Json& kids = o["children"];
                for (size_t i = 0; i < kids.size(); ++i)
                    make(kids[i], obj, prefabRoot, here + ".children[" + std::to_string(i) + "]");
            };

        for (size_t i = 0; i < objects.size(); ++i)
            make(objects[i], nullptr, nullptr, "objects[" + std::to_string(i) + "]");

        // When a whole scene is built the world's list is left out, and references can reach only
        // the scene's own objects.
        Resolver resolver(created, scope, *this, seeWorld ? &internals(world).creationOrder() : nullptr);
        for (const PendingComponent& p : pending) {
            const ClassInfo& info = p.component->classInfo();
            for (const auto& [key, value] : p.fields->items()) {
                // The first pass has already used "type" and "enabled", and comments are no
                // fields; without this they would be refused as unknown.
                if (key == "type" || key == "enabled" || isComment(key)) continue;
                const FieldInfo* f = info.field(key);
                if (!f)
                    throw LoadError(file + ": " + p.at + "." + key + ": " + info.name + " has no field '" +
                                    key + "'");
                try {
                    f->set(*p.component, value, resolver);
                } catch (const FieldError& e) {
                    throw LoadError(file + ": " + p.at + "." + key + ": " + e.what());
                }
            }
        }
    } catch (const LoadError& e) {
        error = e.what();
        // Undoes the load from its top objects. `created` is emptied too, so the caller gets no
        // pointers to destroyed objects.
        for (GameObject* r : roots) world.destroy(r);
        created.clear();
        return false;
    } catch (const Json::exception& e) {
        error = file + ": " + e.what();
        for (GameObject* r : roots) world.destroy(r);
        created.clear();
        return false;
    }
    return true;
}

namespace {

// Where the full reader's errors place a component: objects[0].children[2] "Name".components[1] Class
std::string plainComponentPath(const PlainScene& scene, const PlainComponent& c) {
    std::vector<const PlainObject*> chain;
    for (int i = c.object; i >= 0; i = scene.objects[static_cast<size_t>(i)].parent)
        chain.push_back(&scene.objects[static_cast<size_t>(i)]);
    std::string at;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const PlainObject& o = **it;
        at += (o.parent < 0 ? "objects[" : ".children[") + std::to_string(o.index) + "] \"" + o.name + "\"";
    }
    return at + ".components[" + std::to_string(c.index) + "] " + c.info->name;
}

}  // namespace

bool SceneLibrary::buildPlain(World& world, const PlainScene& scene, const std::string& file,
                              std::vector<GameObject*>& created, std::string& error) const {
    std::vector<GameObject*> roots;
    std::vector<Component*> components;
    components.reserve(scene.components.size());
    created.reserve(scene.objects.size());
    // Components are grouped by object in object order, so one position moves through the list
    // once. With components for objects 0, 0 and 2, object 0 takes two, object 1 none and object 2
    // the last.
    size_t next = 0;  // the first component not yet added
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const PlainObject& o = scene.objects[i];
        // Parents come before their children in scene.objects, and `created` is filled in the same
        // order, so the parent's entry already exists.
        GameObject* parent = o.parent < 0 ? nullptr : created[static_cast<size_t>(o.parent)];
        GameObject* obj = internals(world).createObjectDeferred(o.name, parent);
        created.push_back(obj);
        if (!parent) roots.push_back(obj);
        if (o.hasTag) obj->setTag(o.tag);
        if (o.hasActive) obj->setActive(o.active);
        if (o.hasSurvives && !parent) obj->setSurvivesSceneLoad(o.survives);
        if (o.hasPosition) obj->setLocalPosition(o.position);
        if (o.hasRotation) obj->setLocalEulerAngles(o.rotation);
        if (o.hasScale) obj->setLocalScale(o.scale);
        for (; next < scene.components.size() && scene.components[next].object == static_cast<int>(i);
             ++next) {
            const PlainComponent& c = scene.components[next];
            Component* comp = obj->addComponent(c.info->name);
            if (c.hasEnabled) comp->setEnabled(c.enabled);
            // Kept in step with scene.components, so the second pass can pair the two lists by
            // position.
            components.push_back(comp);
        }
    }
    // A plain scene has no prefab uses, so there is no prefab root to look up. It is a named
    // variable because the resolver keeps a reference to it.
    const std::map<const GameObject*, GameObject*> noPrefabs;
    Resolver resolver(created, noPrefabs, *this, nullptr);
    for (size_t k = 0; k < components.size(); ++k) {
        const PlainComponent& c = scene.components[k];
        for (size_t f = c.firstField; f < c.firstField + c.fieldCount; ++f) {
            const PlainField& field = scene.fields[f];
            // The handlers only write the error text; the flag lets both kinds of failure share
            // the clean-up below.
            bool failed = true;
            try {
                field.info->set(*components[k], field.value, resolver);
                failed = false;
            } catch (const FieldError& e) {
                error = file + ": " + plainComponentPath(scene, c) + "." + field.key + ": " + e.what();
            } catch (const Json::exception& e) {
                error = file + ": " + e.what();
            }
            if (failed) {
                for (GameObject* r : roots) world.destroy(r);
                created.clear();
                return false;
            }
        }
    }
    return true;
}

// Does a real build in a world that is thrown away on return, so unknown classes, refused field
// values and references the setters reject are found as well as faulty JSON. The objects are not
// passed to wakeObjects here.
bool SceneLibrary::validate(const std::string& name, std::string& error) const {
    WorldServices services;
    services.scenes = this;
    World scratch(std::move(services));
    std::vector<GameObject*> created;
    return build(scratch, name, created, error);
}

}  // namespace eng
