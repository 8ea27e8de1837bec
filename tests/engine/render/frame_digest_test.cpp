/*
 * Checks that a scene view's digest stands for what is drawn: equal draw data gives equal digests,
 * and a change to the picture gives another. A small view with one opaque and one translucent part
 * is the base. Bookkeeping fields are altered and must leave the digest alone, then a table of
 * single changes is applied, one to a fresh view at a time, and each must alter it.
 */
#include "engine/render/frame_digest.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/scene_view.h"

namespace {

eng::SceneView twoParts() {
    eng::SceneView v;
    v.hasCamera = true;
    v.time = 12.5f;
    eng::DrawItem a;
    a.transform[3] = {1, 2, 3, 1};
    a.color = {0.2f, 0.4f, 0.6f, 1};
    // Copied after place and colour are set, so the two parts differ in mesh and material alone.
    eng::DrawItem b = a;
    b.mesh = eng::MeshKind::Sphere;
    b.material = eng::Material::Glow;
    v.opaque.push_back(a);
    v.translucent.push_back(b);
    return v;
}

TEST(FrameDigest, SameDrawDataSameDigestAndEveryVisibleChangeShows) {
    const uint64_t base = eng::digestOf(twoParts());
    EXPECT_NE(base, 0u);
    // The view is built anew, so the digest cannot depend on addresses or on the particular
    // object.
    EXPECT_EQ(eng::digestOf(twoParts()), base);

    // What the renderer does not draw from is not part of the digest.
    eng::SceneView bookkeeping = twoParts();
    bookkeeping.opaque[0].owner = 7;
    bookkeeping.opaque[0].viewDepth = 99;
    bookkeeping.objectsDrawn = 3;
    EXPECT_EQ(eng::digestOf(bookkeeping), base);

    // Some steps are small on purpose, such as a move of 0.001: a digest that rounded its input
    // coarsely would miss them.
    const struct {
        const char* what;
        std::function<void(eng::SceneView&)> change;
    } changes[] = {
        {"a part moved", [](eng::SceneView& v) { v.opaque[0].transform[3].x += 0.001f; }},
        {"a part recoloured", [](eng::SceneView& v) { v.translucent[0].color.a = 0.5f; }},
        {"a coarser mesh", [](eng::SceneView& v) { v.opaque[0].detail = eng::Detail::Half; }},
        {"another material", [](eng::SceneView& v) { v.opaque[0].material = eng::Material::Water; }},
        {"a part more", [](eng::SceneView& v) { v.opaque.push_back(v.opaque[0]); }},
        {"a part less", [](eng::SceneView& v) { v.translucent.clear(); }},
        {"a part moved between the lists",
         [](eng::SceneView& v) {
             // The copy must come before the clear. The same two parts remain, so only the list
             // they are in can tell the views apart.
             v.opaque.push_back(v.translucent[0]);
             v.translucent.clear();
         }},
        {"the camera turned", [](eng::SceneView& v) { v.view[0].y = 0.1f; }},
        {"the waves moved on", [](eng::SceneView& v) { v.time += 1.0f / 60; }},
        {"under water", [](eng::SceneView& v) { v.underwater = true; }},
        {"the water's colour", [](eng::SceneView& v) { v.waterColor.g += 0.01f; }},
        {"no camera", [](eng::SceneView& v) { v.hasCamera = false; }},
    };
    for (const auto& c : changes) {
        // Starting again from the base keeps changes from adding up, so a failure points to the
        // one named in c.what.
        eng::SceneView v = twoParts();
        c.change(v);
        EXPECT_NE(eng::digestOf(v), base) << c.what;
    }
}

}  // namespace
