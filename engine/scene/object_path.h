// Object references written as text: the one syntax of scene files, prefab fields and
// the scenario driver.
//   "Name/Child"  the first of the candidate objects named "Name", then children by name
//   "./A/B", "."  from the object the reference is written on; "../A", ".." from its parent
//   "^/A/B", "^"  from the root of the prefab that object came from; outside a prefab
//                 "^/A/B" is "A/B" and "^" alone is an error
#pragma once

#include <string>
#include <vector>

namespace eng {

class GameObject;

// Where a reference starts from.
struct PathStart {
    // Searched in this order for a path's first name; never null entries.
    const std::vector<GameObject*>& named;
    // The object the reference is written on; null: "." and ".." forms are errors.
    GameObject* self = nullptr;
    // The root of the prefab `self` came from; null outside a prefab.
    GameObject* prefabRoot = nullptr;
    // Searched after `named` when set; null entries and objects being destroyed are
    // skipped (a running scene's objects, for objects added to it).
    const std::vector<GameObject*>* thenNamed = nullptr;
};

// The object `path` names, or nullptr with `error` saying which part did not match.
GameObject* resolveObjectPath(const std::string& path, const PathStart& start, std::string& error);

}  // namespace eng
