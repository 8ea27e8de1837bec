// The generated models, one builder per name. Every number here is a design choice
// of ours: sizes in world units, colours linear RGB.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/model.h"
#include "engine/render/model_motion.h"

namespace eng {

namespace {

using V = glm::vec3;

const V kWhite{0.92f, 0.92f, 0.9f};
const V kBlack{0.05f, 0.05f, 0.06f};
const V kSkin{0.85f, 0.62f, 0.48f};
const V kBlood{0.55f, 0.03f, 0.03f};
const V kMouth{0.45f, 0.08f, 0.1f};

// Starts from ModelPart's defaults: body paint, lit, still. The helpers below take a part by value
// and return the changed copy, so calls can be nested around this one.
ModelPart part(MeshKind mesh, V offset, V size, V rotation = V(0.0f)) {
    ModelPart p;
    p.mesh = mesh;
    p.offset = offset;
    p.size = size;
    p.rotation = rotation;
    return p;
}
// Overwrites the colour, including a shade set earlier, so shaded() and fixed() are alternatives
// and not a pair to combine.
ModelPart fixed(ModelPart p, V color) {
    p.paint = Paint::Fixed;
    p.color = color;
    return p;
}
// Leaves the paint as it is. On body paint the value multiplies Renderer.color, so 1.5 brightens
// and 0.85 darkens.
ModelPart shaded(ModelPart p, float shade) {
    p.color = V(shade);
    return p;
}
// The pivot is in model space and not relative to the part. Parts that should move as one piece
// need the same role, pivot and phase, as a diver's leg and its fin have.
ModelPart role(ModelPart p, PartRole r, V pivot, float phase = 0.0f) {
    p.role = r;
    p.pivot = pivot;
    p.phase = phase;
    return p;
}
// Goes through fixed(), so a glow that should follow Renderer.color needs its paint set back to
// Body afterwards, as beamCone() does.
ModelPart glow(ModelPart p, V color, float alpha) {
    p = fixed(p, color);
    p.material = Material::Glow;
    p.alpha = alpha;
    return p;
}

void add(Model& m, std::initializer_list<ModelPart> parts) { m.parts.insert(m.parts.end(), parts); }

// --- sharks ---------------------------------------------------------------------

struct SharkLook {
    bool jawOpen = false;  // attack look: mouth wide, teeth showing
    bool prey = false;     // capture look: a cloud of blood at the mouth
    int wounds = 0;        // rival looks s1..s4: bites taken
};

// All shark looks share one body. The look changes the dorsal's length and the jaw's angle, and
// adds teeth, blood or wounds on top, so a change to the common parts shows in the player's and
// the rivals' sharks alike.
void shark(Model& m, SharkLook look) {
    // Shared by the tail stock and both lobes, all at phase 0, so the tail swings as one piece.
    const V tailPivot{0, 0, -1.6f};
    // A blade leaning back from the middle of the back; a badly bitten rival's is torn short.
    const float dorsalLength = look.wounds >= 3 ? 0.85f : 1.35f;
    // dorsalDir is (0, sin 115, cos 115), the direction a cone's +Z apex takes under the pitch of
    // -115 degrees used below. Change the angle and this vector together.
    const V dorsalBase{0, 0.5f, 0.2f}, dorsalDir{0, 0.906f, -0.423f};
    // A cone is centred on its middle, so the centre goes half a length along the blade from its
    // base. The base then stays on the back at either length: 1.35 puts the centre at y 1.11, 0.85
    // at y 0.89.
    const ModelPart dorsal = part(MeshKind::Cone, dorsalBase + dorsalDir * (0.5f * dorsalLength),
                                  {0.2f, 0.9f, dorsalLength}, {-115, 0, 0});
    add(m, {
               part(MeshKind::Sphere, {0, 0, 0}, {1.4f, 1.3f, 4.6f}),                          // body
               fixed(part(MeshKind::Sphere, {0, -0.28f, 0.3f}, {1.15f, 0.8f, 3.8f}), kWhite),  // belly
               shaded(part(MeshKind::Cone, {0, 0.05f, 2.3f}, {0.95f, 0.85f, 1.0f}), 0.95f),    // snout
               // The body tapers into the tail stock, so from above and behind it narrows
               // like a shark's instead of ending in a thin line.
               role(part(MeshKind::Cone, {0, 0.05f, -2.55f}, {0.8f, 0.85f, 2.1f}, {0, 180, 0}),  // tail stock
                    PartRole::Tail, tailPivot),
               // Tapering blades swept back from the end of the stock: a tall upper lobe that
               // rises behind the back, and a short lower one.
               role(shaded(part(MeshKind::Cone, {0, 0.75f, -3.85f}, {0.22f, 0.6f, 1.7f}, {-130, 0, 0}), 1.5f),
                    PartRole::Tail, tailPivot),  // upper lobe
               role(shaded(part(MeshKind::Cone, {0, -0.4f, -3.6f}, {0.14f, 0.45f, 0.9f}, {130, 0, 0}), 1.5f),
                    PartRole::Tail, tailPivot),  // lower lobe
               dorsal,
               part(MeshKind::Fin, {0.55f, -0.35f, 0.7f}, {1, 1.1f, 1.0f}, {0, 0, -110}),  // pectorals
               part(MeshKind::Fin, {-0.55f, -0.35f, 0.7f}, {1, 1.1f, 1.0f}, {0, 0, 110}),
               fixed(part(MeshKind::Sphere, {0.48f, 0.18f, 1.75f}, V(0.2f)), kBlack),  // eyes
               fixed(part(MeshKind::Sphere, {-0.48f, 0.18f, 1.75f}, V(0.2f)), kBlack),
           });
    // The lower jaw: closed it sits under the snout; the attack look holds it open.
    const V jawPivot{0, -0.3f, 1.4f};
    // Kept in a variable so that the look can still change it before it joins the model.
    ModelPart jaw = role(shaded(part(MeshKind::Cone, {0, -0.42f, 2.05f}, {0.8f, 0.35f, 1.3f}), 1.1f),
                         PartRole::Jaw, jawPivot);
    // This turns the part itself; the pivot is for the Jaw role's motion.
    if (look.jawOpen) jaw.rotation.x = 28.0f;
    m.parts.push_back(jaw);
    add(m, {fixed(part(MeshKind::Sphere, {0, -0.22f, 2.0f}, {0.6f, 0.22f, 0.8f}), kMouth)});
    if (look.jawOpen || look.prey) {
        // Five teeth from x -0.26 to 0.26, the outer ones set back to z 2.4 to follow the curve of
        // the mouth. A pitch of 90 points each cone's apex down.
        for (int i = -2; i <= 2; ++i)
            add(m, {fixed(part(MeshKind::Cone,
                               {0.13f * static_cast<float>(i), -0.28f, 2.5f - 0.05f * std::abs(i)},
                               {0.07f, 0.07f, 0.18f}, {90, 0, 0}),
                          kWhite)});
    }
    if (look.prey) {
        // Two translucent glows overlap to make the cloud; the dark capsule between them is an
        // ordinary lit part.
        add(m, {glow(part(MeshKind::Sphere, {0, -0.2f, 2.9f}, {1.6f, 1.2f, 1.4f}), kBlood, 0.55f),
                glow(part(MeshKind::Sphere, {0.5f, 0.2f, 3.3f}, V(0.8f)), kBlood, 0.4f),
                fixed(part(MeshKind::Capsule, {0, -0.35f, 2.8f}, {0.5f, 1.2f, 0.5f}, {90, 30, 0}),
                      {0.1f, 0.1f, 0.12f})});
    }
    // Sides alternate, so two or more bites show on both flanks.
    const V woundAt[4] = {
        {0.66f, 0.15f, 0.8f}, {-0.62f, -0.05f, -0.6f}, {0.55f, 0.25f, -1.4f}, {-0.6f, 0.3f, 1.2f}};
    // Each look keeps the earlier bites and adds the next one, so two wounds are the first two
    // entries. The second test stops the loop at the end of the table.
    for (int i = 0; i < look.wounds && i < 4; ++i) {
        // The blood cloud sits outside the bite by 0.4 of its x: the first goes from 0.66 to about
        // 0.92. Clouds grow from 0.5 to 0.95 across over the four bites.
        add(m,
            {fixed(part(MeshKind::Sphere, woundAt[i], {0.12f, 0.45f, 0.7f}), kBlood),
             glow(part(MeshKind::Sphere, woundAt[i] + V(woundAt[i].x * 0.4f, 0.3f, 0), V(0.5f + 0.15f * i)),
                  kBlood, 0.35f)});
    }
}

// --- people --------------------------------------------------------------------

// A person standing upright, feet at y 0, facing +Z. `hat` adds a cap.
void person(Model& m, V at, bool hat, V shirt) {
    // Each offset and pivot is taken from `at`, so a figure can be placed anywhere and its arms
    // still turn about the shoulders, 1.55 up. The arms are 3.14 radians apart and swing against
    // each other. A unit capsule is 0.5 wide, so a leg of size 0.2 is 0.1 thick.
    add(m, {
               fixed(part(MeshKind::Capsule, at + V(0, 1.25f, 0), {0.5f, 0.75f, 0.35f}), shirt),  // torso
               fixed(part(MeshKind::Sphere, at + V(0, 1.85f, 0), V(0.34f)), kSkin),               // head
               part(MeshKind::Capsule, at + V(0.14f, 0.45f, 0), {0.2f, 0.9f, 0.2f}),  // legs (body paint)
               part(MeshKind::Capsule, at + V(-0.14f, 0.45f, 0), {0.2f, 0.9f, 0.2f}),
               role(fixed(part(MeshKind::Capsule, at + V(0.33f, 1.25f, 0.1f), {0.14f, 0.65f, 0.14f},
                               {-20, 0, 10}),
                          kSkin),
                    PartRole::Limb, at + V(0.33f, 1.55f, 0)),
               role(fixed(part(MeshKind::Capsule, at + V(-0.33f, 1.25f, 0.1f), {0.14f, 0.65f, 0.14f},
                               {-20, 0, -10}),
                          kSkin),
                    PartRole::Limb, at + V(-0.33f, 1.55f, 0), 3.14f),
           });
    // The head is centred at 1.85 with radius 0.17, so its top is at 2.02, the middle of the cap.
    if (hat)
        add(m, {fixed(part(MeshKind::Cylinder, at + V(0, 2.02f, 0.03f), {0.38f, 0.12f, 0.42f}),
                      {0.9f, 0.8f, 0.2f})});
}

void scubaDiver(Model& m) {
    // Swimming flat, head forward.
    add(m,
        {
            part(MeshKind::Capsule, {0, 0, 0}, {0.55f, 1.5f, 0.4f}, {90, 0, 0}),  // wetsuit torso
            fixed(part(MeshKind::Sphere, {0, 0.05f, 0.95f}, V(0.36f)), kBlack),   // hood
            glow(part(MeshKind::Box, {0, -0.05f, 1.1f}, {0.3f, 0.14f, 0.1f}), {0.5f, 0.9f, 1.0f},
                 0.9f),  // mask
            fixed(part(MeshKind::Cylinder, {0, 0.32f, 0.1f}, {0.3f, 0.9f, 0.3f}, {90, 0, 0}),
                  {0.95f, 0.8f, 0.1f}),  // tank
            role(part(MeshKind::Capsule, {0.13f, 0, -1.05f}, {0.2f, 0.9f, 0.2f}, {90, 0, 0}), PartRole::Limb,
                 {0.13f, 0, -0.6f}),
            role(part(MeshKind::Capsule, {-0.13f, 0, -1.05f}, {0.2f, 0.9f, 0.2f}, {90, 0, 0}), PartRole::Limb,
                 {-0.13f, 0, -0.6f}, 3.14f),
            role(fixed(part(MeshKind::Box, {0.13f, 0, -1.6f}, {0.25f, 0.04f, 0.45f}), {0.1f, 0.5f, 0.9f}),
                 PartRole::Limb, {0.13f, 0, -0.6f}),
            role(fixed(part(MeshKind::Box, {-0.13f, 0, -1.6f}, {0.25f, 0.04f, 0.45f}), {0.1f, 0.5f, 0.9f}),
                 PartRole::Limb, {-0.13f, 0, -0.6f}, 3.14f),
            glow(part(MeshKind::Sphere, {0, 0.4f, 1.3f}, V(0.12f)), {0.9f, 0.95f, 1.0f}, 0.6f),  // a bubble
        });
}

void tubeRider(Model& m) {
    add(m, {part(MeshKind::Torus, {0, 0, 0}, {1.6f, 1.6f, 1.6f})});  // the tube, body paint
    // Legs end 0.9 above the feet, so lowering the figure by 0.9 puts the hips level with the tube
    // and hangs the legs through its hole.
    person(m, {0, -0.9f, 0}, false, {0.9f, 0.3f, 0.5f});
}

void jetskiRider(Model& m) {
    add(m,
        {
            part(MeshKind::Box, {0, 0.2f, -0.2f}, {0.9f, 0.5f, 2.4f}),                               // hull
            part(MeshKind::Cone, {0, 0.2f, 1.3f}, {0.9f, 0.5f, 0.9f}),                               // nose
            fixed(part(MeshKind::Box, {0, 0.55f, -0.5f}, {0.45f, 0.2f, 1.0f}), {0.1f, 0.1f, 0.1f}),  // seat
            fixed(part(MeshKind::Cylinder, {0, 0.8f, 0.5f}, {0.06f, 0.6f, 0.06f}),
                  {0.2f, 0.2f, 0.2f}),  // steering
            fixed(part(MeshKind::Box, {0, 1.1f, 0.5f}, {0.7f, 0.06f, 0.06f}), {0.2f, 0.2f, 0.2f}),
        });
    // The feet start inside the hull and the legs end at y 0.8, just above the seat's top at 0.65,
    // so a standing figure passes for a seated one.
    person(m, {0, -0.1f, -0.4f}, false, {0.2f, 0.4f, 0.9f});
}

// The common hull, with its deck at y 0.7 for figures and fittings to stand on. Its length runs
// along Z around the origin, and the bow and outboard lie beyond that length.
void boatHull(Model& m, float length, bool front, bool back) {
    const float half = length * 0.5f;
    add(m, {part(MeshKind::Box, {0, 0.2f, 0}, {2.4f, 1.0f, length})});
    // The bow cone is 1.6 long, so a centre 0.8 ahead of the hull puts its base flush with the
    // hull's front.
    if (front) add(m, {part(MeshKind::Cone, {0, 0.2f, half + 0.8f}, {2.4f, 1.0f, 1.6f})});
    // Slightly narrower and shorter than the hull, so that the sides do not coincide; what shows
    // is a strip 0.07 deep below the hull's bottom at y -0.3.
    add(m, {fixed(part(MeshKind::Box, {0, -0.32f, 0}, {2.3f, 0.1f, length * 0.98f}),
                  {0.6f, 0.1f, 0.1f})});  // waterline
    if (back)
        add(m, {fixed(part(MeshKind::Box, {0, 0.35f, -half - 0.35f}, {0.5f, 0.6f, 0.5f}),
                      {0.2f, 0.2f, 0.2f})});  // outboard
}

void boat(Model& m) {
    boatHull(m, 5.0f, true, true);
    // The cabin's front face is at z 0.2. The window spans 0.195 to 0.245, so it stands just proud
    // of the wall and does not share its plane.
    add(m, {fixed(part(MeshKind::Box, {0, 1.1f, -0.6f}, {1.6f, 0.9f, 1.6f}), kWhite),  // cabin
            glow(part(MeshKind::Box, {0, 1.2f, 0.22f}, {1.4f, 0.4f, 0.05f}), {0.4f, 0.7f, 0.9f}, 0.8f)});
}

void boatHalf(Model& m) {
    // The bow half of a wrecked boat, its broken end ragged and tipped into the water.
    boatHull(m, 2.6f, true, false);
    // Four fins across the open end at x -0.9, -0.3, 0.3 and 0.9, rolled over to point down, with
    // heights alternating between 0.5 and 0.7 for a torn edge.
    for (int i = 0; i < 4; ++i)
        add(m, {part(MeshKind::Fin, {-0.9f + 0.6f * static_cast<float>(i), 0.1f, -1.35f},
                     {1.0f, 0.5f + 0.2f * static_cast<float>(i % 2), 0.4f}, {0, 0, 180})});
    add(m, {glow(part(MeshKind::Sphere, {0, 0.6f, -1.4f}, {1.8f, 0.6f, 0.8f}), {0.9f, 0.95f, 1.0f}, 0.35f)});
}

void hunterBoat(Model& m) {
    boatHull(m, 5.5f, true, true);
    add(m,
        {
            fixed(part(MeshKind::Box, {0, 0.9f, -1.2f}, {1.4f, 0.6f, 1.2f}), {0.25f, 0.3f, 0.2f}),  // console
            fixed(part(MeshKind::Cylinder, {0, 1.4f, 1.8f}, {0.1f, 1.2f, 0.1f}),
                  {0.2f, 0.2f, 0.2f}),  // lamp post
            fixed(part(MeshKind::Cylinder, {0, 2.05f, 2.0f}, {0.45f, 0.5f, 0.45f}, {90, 0, 0}),
                  {0.3f, 0.3f, 0.3f}),
            glow(part(MeshKind::Sphere, {0, 2.05f, 2.25f}, {0.4f, 0.4f, 0.15f}), {1.0f, 1.0f, 0.8f}, 0.95f),
        });
    // The y of 0.7 is the deck height from boatHull(), so the feet rest on it.
    person(m, {0.6f, 0.7f, 0.2f}, true, {0.3f, 0.35f, 0.2f});
    add(m, {fixed(part(MeshKind::Cylinder, {0.75f, 2.0f, 0.9f}, {0.07f, 1.2f, 0.07f}, {80, 0, 0}),
                  kBlack)});  // rifle
}

void boatMan(Model& m) {
    person(m, {0, 0, 0}, true, {0.85f, 0.85f, 0.85f});
    // A cylinder stands along Y; a pitch of 80 degrees lays it forward, 10 degrees short of level.
    add(m, {fixed(part(MeshKind::Cylinder, {0.35f, 1.5f, 0.6f}, {0.07f, 1.1f, 0.07f}, {80, 0, 0}),
                  kBlack)});  // rifle
}

// --- fish and dolphins ------------------------------------------------------------

void fishAt(Model& m, V at, float scale, float phase) {
    // Offsets and sizes are written for a fish of scale 1 and multiplied by s, and the pivot is
    // scaled in the same way, so the tail joint stays in place on the body. The phase reaches just
    // the two tail fins, which share it and beat together.
    const V s(scale);
    const V pivot = at + V(0, 0, -0.3f) * s;
    add(m, {
               part(MeshKind::Sphere, at, V(0.35f, 0.55f, 1.0f) * s),
               fixed(part(MeshKind::Sphere, at + V(0, -0.08f, 0.05f) * s, V(0.3f, 0.35f, 0.8f) * s),
                     {0.9f, 0.9f, 0.8f}),
               role(part(MeshKind::Fin, at + V(0, 0, -0.6f) * s, V(1.0f, 0.5f, 0.4f) * s, {-40, 0, 0}),
                    PartRole::Tail, pivot, phase),
               role(part(MeshKind::Fin, at + V(0, 0, -0.6f) * s, V(1.0f, 0.5f, 0.4f) * s, {40, 0, 180}),
                    PartRole::Tail, pivot, phase),
               part(MeshKind::Fin, at + V(0, 0.22f, 0) * s, V(1.0f, 0.25f, 0.5f) * s),
               fixed(part(MeshKind::Sphere, at + V(0.15f, 0.08f, 0.33f) * s, V(0.08f) * s), kBlack),
               fixed(part(MeshKind::Sphere, at + V(-0.15f, 0.08f, 0.33f) * s, V(0.08f) * s), kBlack),
           });
}

void fish(Model& m) { fishAt(m, V(0.0f), 1.0f, 0.0f); }

void fishSchool(Model& m) {
    // Eleven fish in a loose shoal heading the same way.
    const V at[11] = {{0, 0, 0},
                      {1.1f, 0.3f, -0.6f},
                      {-1.0f, -0.2f, -0.5f},
                      {0.4f, 0.9f, 0.8f},
                      {-0.5f, 0.8f, -1.4f},
                      {1.4f, -0.7f, 0.9f},
                      {-1.5f, 0.5f, 1.0f},
                      {0.2f, -1.0f, -1.2f},
                      {0.9f, 1.3f, -1.8f},
                      {-0.9f, -1.1f, 0.6f},
                      {0.0f, 0.4f, 1.9f}};
    // Scales repeat 0.75, 0.8, 0.85, and each fish's tail runs 0.7 radians ahead of the one
    // before, so the shoal does not beat in step. At seven parts a fish this makes 77 parts.
    for (int i = 0; i < 11; ++i)
        fishAt(m, at[i], 0.75f + 0.05f * static_cast<float>(i % 3), 0.7f * static_cast<float>(i));
}

void dolphin(Model& m) {
    // The tail cone and both flukes turn about this one point. The flukes are fins rolled 90
    // degrees either way, so they lie flat with their tips outwards.
    const V pivot{0, 0, -1.3f};
    add(m, {
               part(MeshKind::Sphere, {0, 0, 0}, {1.0f, 1.0f, 3.6f}),
               fixed(part(MeshKind::Sphere, {0, -0.2f, 0.2f}, {0.85f, 0.65f, 3.0f}), {0.85f, 0.85f, 0.88f}),
               part(MeshKind::Sphere, {0, 0.18f, 1.4f}, {0.8f, 0.75f, 1.0f}),               // melon
               shaded(part(MeshKind::Cone, {0, 0.0f, 2.1f}, {0.32f, 0.28f, 0.8f}), 1.05f),  // beak
               part(MeshKind::Fin, {0, 0.42f, -0.1f}, {1.0f, 0.8f, 0.9f}, {-25, 0, 0}),     // dorsal
               part(MeshKind::Fin, {0.4f, -0.25f, 0.7f}, {1, 0.6f, 0.6f}, {0, 0, -120}),
               part(MeshKind::Fin, {-0.4f, -0.25f, 0.7f}, {1, 0.6f, 0.6f}, {0, 0, 120}),
               role(part(MeshKind::Cone, {0, 0, -2.1f}, {0.45f, 0.5f, 1.6f}, {0, 180, 0}), PartRole::Flukes,
                    pivot),
               role(part(MeshKind::Fin, {0.35f, 0, -2.85f}, {1, 0.8f, 0.6f}, {0, 0, -90}), PartRole::Flukes,
                    pivot),
               role(part(MeshKind::Fin, {-0.35f, 0, -2.85f}, {1, 0.8f, 0.6f}, {0, 0, 90}), PartRole::Flukes,
                    pivot),
               fixed(part(MeshKind::Sphere, {0.36f, 0.1f, 1.45f}, V(0.14f)), kBlack),
               fixed(part(MeshKind::Sphere, {-0.36f, 0.1f, 1.45f}, V(0.14f)), kBlack),
           });
}

// --- scenery and effects --------------------------------------------------------------

void rock(Model& m) {
    // seabed() reuses these parts and reads just the x of their colours, so their shades need
    // equal red, green and blue.
    add(m, {part(MeshKind::Rock, {0, 0, 0}, {3.0f, 2.4f, 2.6f}),
            shaded(part(MeshKind::Rock, {1.2f, -0.4f, 0.8f}, {1.6f, 1.2f, 1.5f}, {0, 70, 0}), 0.85f),
            shaded(part(MeshKind::Rock, {-1.0f, -0.6f, -0.6f}, {1.3f, 1.0f, 1.2f}, {0, 140, 0}), 1.1f)});
}

void weed(Model& m) {
    // Seven fronds from one holdfast; each bends on its own phase.
    for (int i = 0; i < 7; ++i) {
        // Radians, and 0.9 a step takes seven fronds from 0 to 5.4, most of the way round. The
        // same number serves as the frond's phase, and times 57 as its yaw in roughly degrees.
        const float a = 0.9f * static_cast<float>(i);
        const float h = 2.4f + 0.5f * static_cast<float>(i % 3);
        // The foot of the frond, on a ring of radius 0.35. The box is raised by half its height to
        // stand on this point, which is also the pivot, so the frond bends from its foot.
        const V base{0.35f * std::cos(a), 0, 0.35f * std::sin(a)};
        add(m,
            {role(shaded(part(MeshKind::Box, base + V(0, h * 0.5f, 0), {0.16f, h, 0.05f}, {0, a * 57.0f, 0}),
                         0.8f + 0.07f * static_cast<float>(i % 4)),
                  PartRole::Weed, base, a)});
    }
}

void seabed(Model& m) {
    // 320 units square, so it covers a 300-unit play area; the relief stays below the
    // object's height (hills up to it, hollows 9 units down), so a flat floor collider at
    // that height never lets a creature sink into sand. Rocks and weed grow on it.
    const float size = 320.0f, height = 60.0f, lift = -0.06f * height;
    // Each square's mesh keeps the whole field's coordinates, so all of them take the same offset
    // and size and still fall into place side by side.
    for (int row = 0; row < kSeabedTilesPerSide; ++row)
        for (int column = 0; column < kSeabedTilesPerSide; ++column)
            add(m, {part(seabedTile(column, row), {0, lift, 0}, {size, height, size})});
    // The fixed start value makes the same layout on each run. Rocks and weed draw from one
    // sequence, so an extra draw in the rock loop moves all that comes after it.
    uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits over 2^24 give 0 up to but not including 1, and a float holds 24 bits
        // exactly, so the result cannot round up to 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const auto ground = [&](float x, float z) {
        // Repeats the squares' own transform: x and z are divided by size to enter mesh space, and
        // the relief is scaled by height and lifted. It follows the smooth curve, while the drawn
        // ground is flat-faceted between grid points about 6.7 units apart.
        return V(x, lift + height * seabedHeight(x / size, z / size), z);
    };
    Model rockParts, weedParts;
    rock(rockParts);
    weed(weedParts);
    for (int i = 0; i < 36; ++i) {
        // The factor 0.9 keeps the spots within 144 units of the middle on each axis, clear of the
        // field's edge at 160.
        const V at = ground((next() - 0.5f) * size * 0.9f, (next() - 0.5f) * size * 0.9f);
        const float scale = 0.8f + 1.6f * next();
        for (const ModelPart& p : rockParts.parts) {
            ModelPart q = p;
            q.offset = at + p.offset * scale;
            q.size = p.size * scale;
            // Each stone of a group turns by its own amount, while the offsets between them are
            // scaled but not turned, so the groups look different.
            q.rotation.y += 360.0f * next();
            q.color = V(0.55f) * p.color.x;  // darker than the sand under the same paint
            m.parts.push_back(q);
        }
    }
    for (int i = 0; i < 48; ++i) {
        const V at = ground((next() - 0.5f) * size * 0.9f, (next() - 0.5f) * size * 0.9f);
        const float scale = 1.0f + 1.5f * next();
        for (const ModelPart& p : weedParts.parts) {
            // fixed() replaces the frond's grey shade with a green drawn for each frond, between
            // 0.38 and 0.53, so seabed weed does not follow Renderer.color.
            ModelPart q = fixed(p, V(0.12f, 0.38f + 0.15f * next(), 0.14f));
            q.offset = at + p.offset * scale;
            // The pivot has to move and scale with the offset, or the frond would bend about the
            // model's origin. Rocks are still and need no such step.
            q.pivot = at + p.pivot * scale;
            q.size = p.size * scale;
            // Up to a full turn is added for each frond, so clumps do not sway alike.
            q.phase = p.phase + 6.28f * next();
            m.parts.push_back(q);
        }
    }
}

void waterSurface(Model& m) {
    // At 400 units it reaches past the 320-unit seabed on all sides. The paint stays Body, so
    // Renderer.color tints the water and 0.6 multiplies into its alpha.
    ModelPart p = part(MeshKind::Water, {0, 0, 0}, {400.0f, 1.0f, 400.0f});
    p.material = Material::Water;
    p.alpha = 0.6f;
    add(m, {p});
}

void splash(Model& m) {
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * static_cast<float>(i);
        // Radius, height and size repeat after 3, 4 and 2 steps, so no two of the seven drops
        // share all three.
        const float r = 0.3f + 0.25f * static_cast<float>(i % 3);
        add(m, {glow(part(MeshKind::Sphere,
                          {r * std::cos(a), 0.4f + 0.35f * static_cast<float>(i % 4), r * std::sin(a)},
                          V(0.5f + 0.15f * static_cast<float>(i % 2))),
                     {0.9f, 0.97f, 1.0f}, 0.55f)});
    }
    // Pitched -90 degrees the cone points up, and a centre at half its length of 1.6 puts its base
    // at y 0.
    add(m, {glow(part(MeshKind::Cone, {0, 0.8f, 0}, {1.2f, 1.2f, 1.6f}, {-90, 0, 0}), {0.9f, 0.97f, 1.0f},
                 0.35f)});
}

void bubbles(Model& m) {
    for (int i = 0; i < 9; ++i) {
        // Steps of 1.7 radians, each 0.3 higher, wind the nine bubbles into a loose spiral up to y
        // 2.4. The Weed role makes the column sway, with each bubble on its own phase.
        const float a = 1.7f * static_cast<float>(i);
        add(m, {role(glow(part(MeshKind::Sphere,
                               {0.3f * std::cos(a), 0.3f * static_cast<float>(i), 0.3f * std::sin(a)},
                               V(0.12f + 0.04f * static_cast<float>(i % 3))),
                          {0.85f, 0.95f, 1.0f}, 0.6f),
                     PartRole::Weed, {0, 0, 0}, a)});
    }
}

void gunFlash(Model& m) {
    // The cone is 0.8 long and centred at z 0.4, so it starts at the origin and points along +Z;
    // the ball covers its base.
    add(m, {glow(part(MeshKind::Cone, {0, 0, 0.4f}, {0.5f, 0.5f, 0.8f}), {1.0f, 0.85f, 0.3f}, 0.9f),
            glow(part(MeshKind::Sphere, {0, 0, 0}, V(0.5f)), {1.0f, 0.95f, 0.6f}, 0.9f)});
}

void beamCone(Model& m) {
    // A search light from the lamp at the apex, opening along +Z: 30 units long, 6 wide
    // at the end. Five faint shells that share the apex and the angle but end 6 units
    // apart make it brightest at the lamp and fade out along its length, with no hard
    // rim at the end; a narrower core makes its middle brighter than its edges.
    const auto shell = [&m](float length, float radius, float alpha) {
        // The beam mesh has radius 1 at z 1, so x and y of the size are the end radius and z is
        // the length.
        m.parts.push_back(glow(part(MeshKind::Beam, {0, 0, 0}, {radius, radius, length}), V(1.0f), alpha));
        // glow() made the paint Fixed. Under Body the white becomes a neutral shade, so the shell
        // shows Renderer.color unchanged.
        m.parts.back().paint = Paint::Body;  // in the colour the hunter's beam shows
    };
    // Runs for 30, 24, 18, 12 and 6; the next value, 0, ends it. A radius of a tenth of the length
    // gives all five the same opening angle.
    for (float length = 30.0f; length > 1.0f; length -= 6.0f) shell(length, length * 0.1f, 0.035f);
    shell(24.0f, 1.0f, 0.04f);
    add(m, {glow(part(MeshKind::Sphere, {0, 0, 0.3f}, V(0.7f)), {1.0f, 1.0f, 0.9f}, 0.6f)});  // the lamp
}

using Builder = std::function<void(Model&)>;

const std::vector<std::pair<std::string, Builder>>& builders() {
    // Both library() and modelNames() are filled from this list, so a new model needs one entry
    // here. Names must be unique, since the map keeps the first of two equal ones, and "box" must
    // stay because modelFor() falls back on it.
    static const std::vector<std::pair<std::string, Builder>> list = {
        {"box",
         [](Model& m) {
             add(m, {part(MeshKind::Box, {0, 0, 0}, V(1.0f))});
         }},
        {"sphere",
         [](Model& m) {
             add(m, {part(MeshKind::Sphere, {0, 0, 0}, V(1.0f))});
         }},
        {"capsule",
         [](Model& m) {
             // The unit capsule is 1 high and 0.5 wide, so this one is 2 high and 1 wide.
             add(m, {part(MeshKind::Capsule, {0, 0, 0}, V(2.0f))});
         }},
        {"player_shark", [](Model& m) { shark(m, {}); }},
        {"player_shark_attack",
         [](Model& m) {
             // The values are jawOpen, prey and wounds, in the order the struct declares them.
             shark(m, {true, false, 0});
         }},
        {"player_shark_capture",
         [](Model& m) {
             shark(m, {true, true, 0});
         }},
        {"rival_shark", [](Model& m) { shark(m, {}); }},
        {"rival_shark_s1",
         [](Model& m) {
             shark(m, {false, false, 1});
         }},
        {"rival_shark_s2",
         [](Model& m) {
             shark(m, {false, false, 2});
         }},
        {"rival_shark_s3",
         [](Model& m) {
             shark(m, {false, false, 3});
         }},
        {"rival_shark_s4",
         [](Model& m) {
             shark(m, {false, false, 4});
         }},
        {"scuba_diver", scubaDiver},
        {"tube_rider", tubeRider},
        {"jetski_rider", jetskiRider},
        {"boat", boat},
        {"boat_half", boatHalf},
        {"boat_man", boatMan},
        {"hunter_boat", hunterBoat},
        {"fish", fish},
        {"fish_school", fishSchool},
        {"dolphin", dolphin},
        {"beam_cone", beamCone},
        {"rock", rock},
        {"weed", weed},
        {"seabed", seabed},
        {"water_surface", waterSurface},
        {"splash", splash},
        {"bubbles", bubbles},
        {"gun_flash", gunFlash},
    };
    return list;
}

// The sphere around the origin that holds every part, with room for the parts'
// motion (a tail at full sway, an open jaw, bending weed).
float enclosingRadius(const Model& m) {
    // Measures each full-detail vertex in the pose of a default MotionState; the 10 percent added
    // at the end is the room for motion. Distances are from the model's origin, so a model built
    // off centre gets a larger sphere. A farthest vertex at 4.0 gives 4.4.
    float r = 0.0f;
    for (const ModelPart& p : m.parts)
        for (const Vertex& v : sharedMesh(p.mesh).vertices)
            r = std::max(r,
                         glm::length(glm::vec3(partMatrix(p, MotionState{}) * glm::vec4(v.position, 1.0f))));
    return r * 1.1f;
}

const std::map<std::string, Model>& library() {
    // The first call builds all models, and the shared meshes with them, since the radius needs
    // vertices. The map is const from then on, so references handed out stay valid.
    static const std::map<std::string, Model> models = [] {
        std::map<std::string, Model> out;
        for (const auto& [name, build] : builders()) {
            Model m;
            m.name = name;
            build(m);
            // Comes after build(), because it measures the parts that build() adds.
            m.radius = enclosingRadius(m);
            out.emplace(name, std::move(m));
        }
        return out;
    }();
    return models;
}

}  // namespace

const Model& modelFor(const std::string& shape) {
    const auto& lib = library();
    const auto it = lib.find(shape);
    // at() would throw if the list had no "box" entry.
    return it != lib.end() ? it->second : lib.at("box");
}

bool isKnownModel(const std::string& shape) { return library().count(shape) != 0; }

const std::vector<std::string>& modelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Reads the list and not the map, which keeps the list's order instead of an alphabetical
        // one and builds no models.
        for (const auto& [name, build] : builders()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace eng
