// Reading a plain scene file straight from its text, without building its JSON tree.
//
// A plain scene is a scene file with no base, no overrides and no prefab uses: just
// {"objects": [OBJECT, ...]} with children and components, as engine/scene/scene_library.h
// describes. Most of the cost of loading a big scene was building and then freeing the
// whole document as a tree of maps; here a streaming parser fills flat records instead,
// and only each component field's value is kept as (small) JSON for its setter.
//
// The reader accepts a file only when the full reader would accept its structure in
// the same way: anything else (a syntax error, a base, a prefab use, overrides, a
// duplicate key, an unknown key, class or field, a value of the wrong kind, a limit
// passed) makes it decline, and the caller reads the file the full way, which gives
// the usual error. So errors and the rules for unusual files stay in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/field_value.h"

namespace eng {

struct ClassInfo;
struct FieldInfo;

struct PlainObject {
    int parent = -1;  // index in PlainScene::objects, -1 for a top object
    int index = 0;    // place in its parent's "children" (or the scene's "objects")
    std::string name = "GameObject";
    std::string tag;
    bool hasTag = false;
    bool hasActive = false, active = true;
    bool hasSurvives = false, survives = false;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    glm::vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
};

struct PlainField {
    std::string key;
    Json value;
    const FieldInfo* info = nullptr;
};

struct PlainComponent {
    int object = 0;  // index in PlainScene::objects
    int index = 0;   // place in the object's "components"
    const ClassInfo* info = nullptr;
    bool hasEnabled = false, enabled = true;
    size_t firstField = 0, fieldCount = 0;  // in PlainScene::fields, sorted by key
};

struct PlainScene {
    std::vector<PlainObject> objects;        // parents before children, in file order
    std::vector<PlainComponent> components;  // grouped by object, in file order
    std::vector<PlainField> fields;
};

// Fills `out` from the scene file `text` and returns true, or returns false when the
// file is not a plain scene that the full reader accepts as far as structure goes
// (field values are checked by their setters while building). `maxObjects` is the
// library's object limit.
bool readPlainScene(const std::string& text, size_t maxObjects, PlainScene& out);

}  // namespace eng
