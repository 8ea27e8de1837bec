// Scene files: where they live, what they look like, and building them into a world.
//
// A content folder holds:
//   <Name>.json           one scene per file, loaded by its name ("Scene1")
//   prefabs/<name>.json   one object tree per file, used by scenes and other prefabs
//   bases/<name>.json     scene bases: what several scenes share (every level, say)
//   sounds.json           {"clip name": seconds, ...}: the sound clips and their lengths
//
// Scene file:   {"base": "story_level", "objects": [OBJECT, ...], "overrides": {...}}
//               "base" (optional) names a scene base, a file of the same form: its objects
//               come first (its own base's before them), then the file's own. "overrides"
//               (optional) changes objects of either by path from a top-level object's
//               name ("Level HUD/Kill Counter"), in the form of a prefab use's overrides.
//               So a level file holds only what differs from its base.
// OBJECT:       {"name": "Gameplay Script", "tag": "Untagged", "active": true,
//                "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//                "scale": [x, y, z], "survivesSceneLoad": false,
//                "components": [{"type": "Class", "enabled": true, "field": value, ...}],
//                "children": [OBJECT, ...]}
// Prefab use:   {"prefab": "player_shark", any OBJECT key to override the prefab's root,
//                "overrides": {"Child/Path": {"active": false, "Class.field": value, ...}},
//                "children": [...] (appended)}
//               An override path "" is the prefab's root; "Class.field" sets a field of the
//               first component of that class on that object.
// Keys starting with "//" are comments. Positions and rotations are local to the parent.
// Numbers that become floats (positions, sizes, float fields) must lie within float
// range (about -3.4e38 to 3.4e38); 1e300 is refused with the field's path.
//
// Limits (a file past one is refused with an error naming where):
//   - brackets ([ and {) nest at most 256 deep within one file;
//   - objects nest at most kMaxObjectDepth (64) levels, counting the levels that
//     prefabs bring in;
//   - a scene expands to at most kMaxSceneObjects (20,000) objects, every prefab use
//     counted with all its objects (a library made for tools or benchmarks may allow more).
// Each prefab file is read once per scene load, however often it is used.
//
// Object references in fields (and binding targets) are paths as written down in
// engine/scene/object_path.h ("Name/Child", "./A", "../A", "^/A"); null or "" is no object.
// References see only the objects of the scene being loaded.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/value.h"

namespace eng {

class World;
class GameObject;

inline constexpr int kMaxObjectDepth = 64;
inline constexpr size_t kMaxSceneObjects = 20000;

class SceneLibrary {
public:
    // `root` is the content folder. Sound clips are read at once; a bad sounds.json
    // is reported by soundsError() (with file:line for broken JSON) and leaves no clips.
    // A scene or prefab that expands to more than `maxObjects` objects is refused.
    explicit SceneLibrary(std::filesystem::path root, size_t maxObjects = kMaxSceneObjects);

    const std::filesystem::path& root() const { return root_; }
    const std::string& soundsError() const { return soundsError_; }
    // True when `name` is a well-formed scene name with a file.
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    bool clipLength(const std::string& clip, float& seconds) const;
    // Every clip of sounds.json with its length in seconds.
    const std::map<std::string, float>& clips() const { return sounds_; }

    // Builds the scene's objects into `world` without waking them: `created` gets every
    // new object in file order (parents before children). On any error nothing is left
    // in the world and `error` names the file and the line and column or field path.
    bool build(World& world, const std::string& name, std::vector<GameObject*>& created,
               std::string& error) const;

    // Builds one use of prefabs/<prefab>.json into `world` (a running scene) without
    // waking it: `created` as for build, the prefab's root first. Its references may
    // also name objects already in `world`. False with `error` set on any error, and
    // nothing is left in the world.
    bool buildPrefab(World& world, const std::string& prefab, std::vector<GameObject*>& created,
                     std::string& error) const;
    // Adds one use of the prefab to the running `world`: its root renamed `name` and
    // placed at `position` (world space), then woken; it starts with the next frame,
    // like objects made during a frame. The root, or nullptr with `error` set (and
    // nothing added).
    GameObject* spawnPrefab(World& world, const std::string& prefab, const std::string& name,
                            glm::vec3 position, std::string& error) const;

    // Checks a scene by building it into a scratch world.
    bool validate(const std::string& name, std::string& error) const;

private:
    bool buildObjects(World& world, const Value& objects, const std::string& file, bool seeWorld,
                      std::vector<GameObject*>& created, std::string& error) const;

    std::filesystem::path root_;
    size_t maxObjects_;
    std::map<std::string, float> sounds_;
    std::string soundsError_;
};

// Scene and prefab names: letters, digits, blank, '_' and '-', 1 to 64 characters.
bool isValidContentName(const std::string& name);

}  // namespace eng
