/*
 * Turns a textual object reference into a GameObject in two steps: the prefix or first name picks
 * a base object, then the base's findPath walks whatever text is left. The ".", ".." and "^" forms
 * are tested first, so the lists of named objects are searched only when none of them matches.
 * Failure returns null with a message in `error`, which success leaves untouched.
 */
#include "engine/scene/object_path.h"

#include "engine/core/game_object.h"
#include "engine/core/input_excerpt.h"

namespace eng {

namespace {

// The prefix includes its slash and the bare form must match whole, so "." and "./A" are relative
// while ".A" is an ordinary name.
bool startsWith(const std::string& text, const char* prefix, const char* alone) {
    return text == alone || text.rfind(prefix, 0) == 0;
}

// The size test keeps substr in range for bare forms: "." with skip 2 gives an empty text, "./A"
// gives "A".
std::string after(const std::string& text, size_t skip) {
    return text.size() > skip ? text.substr(skip) : "";
}

}  // namespace

GameObject* resolveObjectPath(const std::string& path, const PathStart& start, std::string& error) {
    GameObject* base = nullptr;
    std::string rest;
    const bool fromSelf = startsWith(path, "./", ".");
    const bool fromParent = startsWith(path, "../", "..");
    if ((fromSelf || fromParent) && !start.self) {
        error = "\"" + excerpt(path) + "\": a relative path needs an object to start from";
        return nullptr;
    }
    if (fromSelf) {
        base = start.self;
        rest = after(path, 2);
    } else if (fromParent) {
        base = start.self->parent();
        rest = after(path, 3);
        if (!base) {
            error = "\"" + excerpt(path) + "\": \"" + excerpt(start.self->name()) + "\" has no parent";
            return nullptr;
        }
    } else if (startsWith(path, "^/", "^")) {
        base = start.prefabRoot;
        rest = after(path, 2);
        if (!base) {
            // not inside a prefab: the first path segment names an object
            if (rest.empty()) {
                error =
                    "\"" + excerpt(path) + "\": " +
                    (start.self ? "\"" + excerpt(start.self->name()) + "\" is" : std::string("the path is")) +
                    " not inside a prefab";
                return nullptr;
            }
            // Each such pass drops the two characters of "^/", so the recursion ends.
            return resolveObjectPath(rest, start, error);
        }
    } else {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* o : start.named)
            if (o->name() == first) {
                base = o;
                break;
            }
        if (!base && start.thenNamed)
            for (GameObject* o : *start.thenNamed)
                if (o && !o->isDestroyPending() && o->name() == first) {
                    base = o;
                    break;
                }
        if (!base) {
            error = "no object named \"" + excerpt(first) + "\" in this scene";
            return nullptr;
        }
        // "Name/" leaves `rest` empty just as "Name" does, so both give the base itself.
        rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    }
    if (rest.empty()) return base;
    GameObject* found = base->findPath(rest);
    if (!found) error = "\"" + excerpt(base->name()) + "\" has no descendant at \"" + excerpt(rest) + "\"";
    return found;
}

}  // namespace eng
