// The creatures and boats: sharks with their attack, capture and wounded looks,
// people, boats, fish and dolphins. Sizes in world units, colours linear RGB.
#include <cmath>

#include "engine/render/model_parts.h"
#include "game/content/models.h"

namespace game::content {

using namespace eng::parts;
using eng::MeshKind;
using eng::Model;
using eng::ModelPart;
using eng::PartRole;

namespace {

// Colours for parts wrapped in fixed(), which do not take the model's body paint; changing one
// recolours several creatures.
const V kWhite{0.92f, 0.92f, 0.9f};
const V kBlack{0.05f, 0.05f, 0.06f};
const V kSkin{0.85f, 0.62f, 0.48f};
const V kBlood{0.55f, 0.03f, 0.03f};
const V kMouth{0.45f, 0.08f, 0.1f};

}  // namespace

// --- sharks ---------------------------------------------------------------------

void shark(Model& m, SharkLook look) {
    // All three tail parts share this pivot, so they swing as one piece. It lies inside the body,
    // whose rear end is at z -2.3, which keeps the joint out of sight.
    const V tailPivot{0, 0, -1.6f};
    // A blade leaning back from the middle of the back; a badly bitten rival's is torn short.
    const float dorsalLength = look.wounds >= 3 ? 0.85f : 1.35f;
    // dorsalDir is where the cone's +Z axis points after the -115 degree turn about x below: sin
    // 65 = 0.906 up and cos 65 = 0.423 back. Change the angle and the vector together, or the fin
    // leaves its base.
    const V dorsalBase{0, 0.5f, 0.2f}, dorsalDir{0, 0.906f, -0.423f};
    // A part is placed by its middle, so the centre goes half a length along dorsalDir and the
    // base stays put whatever the length. At 1.35 the centre is at y 1.11; at 0.85 it is at y
    // 0.89.
    const ModelPart dorsal = part(MeshKind::Cone, dorsalBase + dorsalDir * (0.5f * dorsalLength),
                                  {0.2f, 0.9f, dorsalLength}, {-115, 0, 0});
    // Solids overlap so that no gaps show. The belly is narrower than the body but reaches y -0.68
    // against the body's -0.65, so its white shows only underneath.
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
    // The cone runs from z 1.4, right at the pivot, to 2.7, so a turn about jawPivot hinges it at
    // the back of the mouth.
    ModelPart jaw = role(shaded(part(MeshKind::Cone, {0, -0.42f, 2.05f}, {0.8f, 0.35f, 1.3f}), 1.1f),
                         PartRole::Jaw, jawPivot);
    // A positive turn about x tips the +Z end down. The offset is unchanged, so the jaw turns
    // about its own middle: its tip drops by about 0.3 and its back end rises as much. The angle
    // has to be set before the jaw is added to m.parts.
    if (look.jawOpen) jaw.rotation.x = 28.0f;
    m.parts.push_back(jaw);
    add(m, {fixed(part(MeshKind::Sphere, {0, -0.22f, 2.0f}, {0.6f, 0.22f, 0.8f}), kMouth)});
    if (look.jawOpen || look.prey) {
        // Five upper teeth, turned 90 degrees to point down. They run from x -0.26 to 0.26, and
        // the outer ones sit 0.1 further back (z 2.4 against 2.5) to follow the curve of the
        // snout. A catch shows them even when jawOpen is not set.
        for (int i = -2; i <= 2; ++i)
            add(m, {fixed(part(MeshKind::Cone,
                               {0.13f * static_cast<float>(i), -0.28f, 2.5f - 0.05f * std::abs(i)},
                               {0.07f, 0.07f, 0.18f}, {90, 0, 0}),
                          kWhite)});
    }
    // The catch is a dark capsule laid flat across the mouth inside two glowing blood clouds, all
    // placed ahead of the jaw's middle.
    if (look.prey) {
        add(m, {glow(part(MeshKind::Sphere, {0, -0.2f, 2.9f}, {1.6f, 1.2f, 1.4f}), kBlood, 0.55f),
                glow(part(MeshKind::Sphere, {0.5f, 0.2f, 3.3f}, V(0.8f)), kBlood, 0.4f),
                fixed(part(MeshKind::Capsule, {0, -0.35f, 2.8f}, {0.5f, 1.2f, 0.5f}, {90, 30, 0}),
                      {0.1f, 0.1f, 0.12f})});
    }
    // The order matters: wounds are filled from the front of this list, and the spots alternate
    // between the +x and -x sides, so two wounds already mark both flanks.
    const V woundAt[4] = {
        {0.66f, 0.15f, 0.8f}, {-0.62f, -0.05f, -0.6f}, {0.55f, 0.25f, -1.4f}, {-0.6f, 0.3f, 1.2f}};
    // The second test keeps the index inside woundAt, so a count above 4 shows four wounds and
    // zero or less shows none. Each cloud sits 0.3 higher and further out by 0.4 of the wound's x
    // (0.66 becomes about 0.92), and grows from 0.5 to 0.95 wide along the list.
    for (int i = 0; i < look.wounds && i < 4; ++i) {
        add(m,
            {fixed(part(MeshKind::Sphere, woundAt[i], {0.12f, 0.45f, 0.7f}), kBlood),
             glow(part(MeshKind::Sphere, woundAt[i] + V(woundAt[i].x * 0.4f, 0.3f, 0), V(0.5f + 0.15f * i)),
                  kBlood, 0.35f)});
    }
}

// --- people --------------------------------------------------------------------

namespace {

// A person standing upright, feet at y 0, facing +Z. `hat` adds a cap.
void person(Model& m, V at, bool hat, V shirt) {
    // Every offset and pivot includes `at`, so the figure can be placed anywhere and its arms
    // still turn at the shoulders. The -20 degree tilt brings the hands forward and the 10 degree
    // one spreads them outward. The second arm's phase of 3.14, about half a cycle, makes the two
    // swing in opposition.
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
    // The cap spans y 1.96 to 2.08 above the feet, overlapping the top of the head at 2.02 so that
    // it does not float.
    if (hat)
        add(m, {fixed(part(MeshKind::Cylinder, at + V(0, 2.02f, 0.03f), {0.38f, 0.12f, 0.42f}),
                      {0.9f, 0.8f, 0.2f})});
}

}  // namespace

// Builds the ordinary shark, then slides it back so that the point kPlayerMouthAhead in front of
// its centre becomes the model's origin. The loop moves everything in `m`, so parts added before
// this call would shift as well.
void playerShark(Model& m, SharkLook look) {
    shark(m, look);
    const V back{0, 0, -kPlayerMouthAhead};
    for (eng::ModelPart& p : m.parts) {
        // Offset and pivot have to move by the same amount; with the offset alone, the tail and
        // jaw would swing about points left ahead of their joints.
        p.offset += back;
        p.pivot += back;
    }
}

// Each flipper has the same hip pivot and phase as its leg, so the pair kicks as one piece, while
// the other side runs half a cycle apart. The pivots at z -0.6 are the front ends of the legs,
// just inside the torso, which reaches back to -0.75.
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

// Lowering the person by 0.9, the length of the legs, puts the hips level with the tube, so the
// legs hang below it and the torso stands above.
void tubeRider(Model& m) {
    add(m, {part(MeshKind::Torus, {0, 0, 0}, {1.6f, 1.6f, 1.6f})});  // the tube, body paint
    person(m, {0, -0.9f, 0}, false, {0.9f, 0.3f, 0.5f});
}

// The hull ends at z 1.0 and the nose starts at 0.85, so the two join without a gap.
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
    // This is the same standing figure, sunk into the craft: the legs span y -0.1 to 0.8, and the
    // hull and seat hide most of that, so the rider seems to sit.
    person(m, {0, -0.1f, -0.4f}, false, {0.2f, 0.4f, 0.9f});
}

namespace {

// Builds the shared lower part of the boats around the origin, with the bow toward +Z. The deck is
// at y 0.7 whatever the length, and callers place cabins and crew by that height.
void boatHull(Model& m, float length, bool front, bool back) {
    const float half = length * 0.5f;
    add(m, {part(MeshKind::Box, {0, 0.2f, 0}, {2.4f, 1.0f, length})});
    // The bow cone is 1.6 long, so centring it 0.8 past the box sets its base on the front face.
    // For a length of 5 it runs from z 2.5 to 4.1.
    if (front) add(m, {part(MeshKind::Cone, {0, 0.2f, half + 0.8f}, {2.4f, 1.0f, 1.6f})});
    // Slightly narrower and shorter than the hull, so the strip shows only below its bottom edge
    // at y -0.3 and not through the sides.
    add(m, {fixed(part(MeshKind::Box, {0, -0.32f, 0}, {2.3f, 0.1f, length * 0.98f}),
                  {0.6f, 0.1f, 0.1f})});  // waterline
    if (back)
        add(m, {fixed(part(MeshKind::Box, {0, 0.35f, -half - 0.35f}, {0.5f, 0.6f, 0.5f}),
                      {0.2f, 0.2f, 0.2f})});  // outboard
}

}  // namespace

void boat(Model& m) {
    boatHull(m, 5.0f, true, true);
    // The cabin's front face is at z 0.2. The window's centre at 0.22 leaves it standing 0.045
    // proud, so it is not buried in the wall.
    add(m, {fixed(part(MeshKind::Box, {0, 1.1f, -0.6f}, {1.6f, 0.9f, 1.6f}), kWhite),  // cabin
            glow(part(MeshKind::Box, {0, 1.2f, 0.22f}, {1.4f, 0.4f, 0.05f}), {0.4f, 0.7f, 0.9f}, 0.8f)});
}

void boatHalf(Model& m) {
    // The bow half of a wrecked boat, its broken end ragged and tipped into the water.
    boatHull(m, 2.6f, true, false);
    // Four splinters hang across the break at z -1.35, just past the hull's end at -1.3. The i % 2
    // term alternates their heights between 0.5 and 0.7 for a jagged edge.
    for (int i = 0; i < 4; ++i)
        add(m, {part(MeshKind::Fin, {-0.9f + 0.6f * static_cast<float>(i), 0.1f, -1.35f},
                     {1.0f, 0.5f + 0.2f * static_cast<float>(i % 2), 0.4f}, {0, 0, 180})});
    add(m, {glow(part(MeshKind::Sphere, {0, 0.6f, -1.4f}, {1.8f, 0.6f, 0.8f}), {0.9f, 0.95f, 1.0f}, 0.35f)});
}

void hunterBoat(Model& m) {
    boatHull(m, 5.5f, true, true);
    // The lamp's housing is turned to lie along z and ends at 2.25, where the glowing lens is
    // centred, so the lens caps its front.
    add(m,
        {
            fixed(part(MeshKind::Box, {0, 0.9f, -1.2f}, {1.4f, 0.6f, 1.2f}), {0.25f, 0.3f, 0.2f}),  // console
            fixed(part(MeshKind::Cylinder, {0, 1.4f, 1.8f}, {0.1f, 1.2f, 0.1f}),
                  {0.2f, 0.2f, 0.2f}),  // lamp post
            fixed(part(MeshKind::Cylinder, {0, 2.05f, 2.0f}, {0.45f, 0.5f, 0.45f}, {90, 0, 0}),
                  {0.3f, 0.3f, 0.3f}),
            glow(part(MeshKind::Sphere, {0, 2.05f, 2.25f}, {0.4f, 0.4f, 0.15f}), {1.0f, 1.0f, 0.8f}, 0.95f),
        });
    // A y of 0.7 puts the feet exactly on the deck boatHull makes.
    person(m, {0.6f, 0.7f, 0.2f}, true, {0.3f, 0.35f, 0.2f});
    // The rifle is placed in the boat's coordinates, not the hunter's, so moving the person means
    // moving this too. Turning it 80 degrees rather than 90 leaves the muzzle raised by 10.
    add(m, {fixed(part(MeshKind::Cylinder, {0.75f, 2.0f, 0.9f}, {0.07f, 1.2f, 0.07f}, {80, 0, 0}),
                  kBlack)});  // rifle
}

// The feet are at the model's origin and no boat is included. The rifle's x of 0.35 lines up with
// the arm at 0.33, but it has no role, so it does not swing with it.
void boatMan(Model& m) {
    person(m, {0, 0, 0}, true, {0.85f, 0.85f, 0.85f});
    add(m, {fixed(part(MeshKind::Cylinder, {0.35f, 1.5f, 0.6f}, {0.07f, 1.1f, 0.07f}, {80, 0, 0}),
                  kBlack)});  // rifle
}

// --- fish and dolphins ------------------------------------------------------------

namespace {

// Local positions, sizes and the tail pivot are all multiplied by the scale before `at` is added,
// so a fish keeps its proportions. At scale 0.8 the tail sits 0.48 behind `at` and turns about a
// point 0.24 behind. Both tail blades take the same phase, or they would come apart as they swing.
void fishAt(Model& m, V at, float scale, float phase) {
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

}  // namespace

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
    // The bound must match the length of `at`. Sizes cycle through 0.75, 0.80 and 0.85, and each
    // phase is 0.7 past the last, so neighbours do not beat together: fish 4 gets 0.80 and 2.8.
    // Each fish adds seven parts, 77 in all.
    for (int i = 0; i < 11; ++i)
        fishAt(m, at[i], 0.75f + 0.05f * static_cast<float>(i % 3), 0.7f * static_cast<float>(i));
}

// The tail parts take the Flukes role where the shark and fish use Tail, and the two blades are
// rolled 90 degrees to lie flat. All three share a pivot at z -1.3, the front end of the tail
// stock, which is hidden inside the body.
void dolphin(Model& m) {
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

}  // namespace game::content
