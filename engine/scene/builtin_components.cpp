/*
 * Describes the engine's component classes for the registry: which fields and operations each one
 * exposes, and how the field types special to them convert to and from a Value. The FieldTraits
 * specialisations stand first because the describeClass overloads below list fields of those
 * types, and a specialisation has to be declared before its first use. Each overload covers one
 * class, and registerBuiltinComponents then enters the classes in the Registry it is given.
 */
#include "engine/scene/builtin_components.h"

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_rig.h"
#include "engine/render/scene_components.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"

namespace eng {

// The names accepted in fromValue must stay the same as those written by toValue, or a written
// shape would not read back. Any other value ends in throwExpected, which does not return.
template <>
struct FieldTraits<ShapeKind> {
    static constexpr FieldKind kind = FieldKind::String;
    static ShapeKind fromValue(const Value& j, RefResolver&, Component&) {
        if (j == "sphere") return ShapeKind::Sphere;
        if (j == "box") return ShapeKind::Box;
        if (j == "capsule") return ShapeKind::Capsule;
        throwExpected("\"sphere\", \"box\" or \"capsule\"", j);
    }
    static void toValue(ShapeKind k, Value& out) {
        // Whatever is neither sphere nor box is written as capsule, so a new ShapeKind needs a
        // name here as well as in fromValue.
        out.setText(k == ShapeKind::Sphere ? "sphere" : k == ShapeKind::Box ? "box" : "capsule");
    }
};

// A collider's shape field reads and writes as its value; the write goes through the
// field's assignment, so the collider hears of it.
template <class T>
struct FieldTraits<ShapeField<T>> {
    // Takes over the kind of the wrapped type, so the field is described just as a plain T would
    // be.
    static constexpr FieldKind kind = FieldTraits<T>::kind;
    static T fromValue(const Value& j, RefResolver& r, Component& self) {
        return FieldTraits<T>::fromValue(j, r, self);
    }
    static void toValue(const ShapeField<T>& v, Value& out) { FieldTraits<T>::toValue(v.get(), out); }
};

// The alignment is stored by name and not by enum number, so reordering TextAlign leaves written
// values readable.
template <>
struct FieldTraits<TextAlign> {
    static constexpr FieldKind kind = FieldKind::String;
    static TextAlign fromValue(const Value& j, RefResolver&, Component&) {
        if (j == "left") return TextAlign::Left;
        if (j == "center") return TextAlign::Center;
        if (j == "right") return TextAlign::Right;
        throwExpected("\"left\", \"center\" or \"right\"", j);
    }
    static void toValue(TextAlign a, Value& out) {
        out.setText(a == TextAlign::Left ? "left" : a == TextAlign::Center ? "center" : "right");
    }
};

// A Renderer's shape reads and writes as its name; the write goes through the
// name's assignment, so the model is looked up again.
template <>
struct FieldTraits<ModelShape> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string fromValue(const Value& j, RefResolver& r, Component& self) {
        return FieldTraits<std::string>::fromValue(j, r, self);
    }
    static void toValue(const ModelShape& v, Value& out) { FieldTraits<std::string>::toValue(v.name(), out); }
};

namespace {

// Shared by Collider and CharacterController: a field added to this list is exposed on both
// classes, so both must have it.
template <class T>
void describeColliderFields(ClassBuilder<T>& b) {
    TB_FIELDS(b, shape, center, radius, size, height, isTrigger);
}

}  // namespace

void describeClass(ClassBuilder<Text>& b) { TB_FIELDS(b, text, fontSize, color, align); }
void describeClass(ClassBuilder<Image>& b) { TB_FIELDS(b, sprite, color, showEmpty); }
void describeClass(ClassBuilder<Button>& b) { TB_FIELDS(b, interactable, onClick, onPress, onRelease); }
void describeClass(ClassBuilder<Slider>& b) { TB_FIELDS(b, value, minValue, maxValue, fillColor); }
void describeClass(ClassBuilder<ScreenPlacement>& b) {
    TB_FIELDS(b, anchorMin, anchorMax, pivot, offset, size, safeArea, layer);
}
void describeClass(ClassBuilder<ScreenImage>& b) { TB_FIELDS(b, texture, pixelInset, color); }
void describeClass(ClassBuilder<AudioSource>& b) {
    TB_FIELDS(b, clip, loop, playOnAwake, volume, spatial);
    TB_OPS(b, play, stop);
}
void describeClass(ClassBuilder<Animation>& b) {
    TB_FIELDS(b, clips, defaultClip);
    // The casts fix one signature each, so the member's address stays unambiguous where the name
    // is overloaded. The play exposed here takes a string and returns bool; the stop takes
    // nothing.
    b.op("play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play));
    b.op("stop", static_cast<void (Animation::*)()>(&Animation::stop));
}
void describeClass(ClassBuilder<Animator>& b) { TB_FIELDS(b, parameters, states); }
void describeClass(ClassBuilder<Collider>& b) { describeColliderFields(b); }
void describeClass(ClassBuilder<CharacterController>& b) { describeColliderFields(b); }
void describeClass(ClassBuilder<Renderer>& b) { TB_FIELDS(b, shape, color); }
void describeClass(ClassBuilder<Camera>& b) { TB_FIELDS(b, fieldOfView, nearPlane, farPlane, depth); }
void describeClass(ClassBuilder<RadarDisplay>& b) { TB_FIELDS(b, range); }
void describeClass(ClassBuilder<CameraRig>& b) { TB_FIELDS(b, target, offset, lookOffset, followRate); }
void describeClass(ClassBuilder<PathFollower>& b) { TB_FIELDS(b, points, speed, loop, faceAlong); }

// Keep this list in step with the describeClass overloads above: each class named here has one
// there.
void registerBuiltinComponents(Registry& r) {
    TB_REGISTER(r, Text);
    TB_REGISTER(r, Image);
    TB_REGISTER(r, Button);
    TB_REGISTER(r, Slider);
    TB_REGISTER(r, ScreenImage);
    TB_REGISTER(r, ScreenPlacement);
    TB_REGISTER(r, AudioSource);
    TB_REGISTER(r, Animation);
    TB_REGISTER(r, Animator);
    TB_REGISTER(r, Collider);
    TB_REGISTER(r, CharacterController);
    TB_REGISTER(r, Renderer);
    TB_REGISTER(r, Camera);
    TB_REGISTER(r, RadarDisplay);
    TB_REGISTER(r, PathFollower);
    TB_REGISTER(r, CameraRig);
}

}  // namespace eng
