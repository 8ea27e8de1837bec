/*
 * Binds names to the members of the engine's own components, so that fields and operations can be
 * reached by string. registerBuiltinComponents() hands the registry a type name and a describe
 * function for each component. A describe function receives a ClassBuilder and lists data members
 * with field() and callable member functions with op(). Values of type ShapeKind pass between JSON
 * and C++ through the FieldTraits specialisation, which turns them into strings and back.
 */
#include "engine/builtin_components.h"

#include "engine/animation.h"
#include "engine/audio_source.h"
#include "engine/collider.h"
#include "engine/registry.h"
#include "engine/scene_components.h"
#include "engine/widgets.h"

namespace eng {

// Stands ahead of the describe functions because a specialisation must be declared before the
// first use that would instantiate the general template.
template <>
struct FieldTraits<ShapeKind> {
    static constexpr FieldKind kind = FieldKind::String;
    // Names match exactly, so "Box" or a number ends in throwExpected() with the accepted
    // spellings. A shape name refers to nothing else, so the resolver and component go unused.
    static ShapeKind fromJson(const Json& j, RefResolver&, Component&) {
        if (j == "sphere") return ShapeKind::Sphere;
        if (j == "box") return ShapeKind::Box;
        if (j == "capsule") return ShapeKind::Capsule;
        throwExpected("\"sphere\", \"box\" or \"capsule\"", j);
    }
    static Json toJson(ShapeKind k) {
        // Whatever is neither Sphere nor Box is written as "capsule", so a new kind needs a case
        // here as well as in fromJson().
        return k == ShapeKind::Sphere ? "sphere" : k == ShapeKind::Box ? "box" : "capsule";
    }
};

namespace {

// Shared by Collider and CharacterController; T must offer all six members under these names.
template <class T>
void describeCollider(ClassBuilder<T>& b) {
    b.field("shape", &T::shape)
        .field("center", &T::center)
        .field("radius", &T::radius)
        .field("size", &T::size)
        .field("height", &T::height)
        .field("isTrigger", &T::isTrigger);
}

void describeText(ClassBuilder<Text>& b) { b.field("text", &Text::text); }
void describeImage(ClassBuilder<Image>& b) {
    b.field("sprite", &Image::sprite).field("color", &Image::color);
}
void describeButton(ClassBuilder<Button>& b) {
    b.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("onPress", &Button::onPress)
        .field("onRelease", &Button::onRelease);
}
void describeSlider(ClassBuilder<Slider>& b) {
    b.field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue);
}
void describeScreenImage(ClassBuilder<ScreenImage>& b) {
    b.field("texture", &ScreenImage::texture)
        .field("pixelInset", &ScreenImage::pixelInset)
        .field("color", &ScreenImage::color);
}
void describeAudioSource(ClassBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}
void describeAnimation(ClassBuilder<Animation>& b) {
    b.field("clips", &Animation::clips).field("defaultClip", &Animation::defaultClip);
    // The casts select one signature each, which an overloaded member function needs before its
    // address can be taken: play with a string, stop with no arguments.
    b.op("play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play));
    b.op("stop", static_cast<void (Animation::*)()>(&Animation::stop));
}
void describeAnimator(ClassBuilder<Animator>& b) {
    b.field("parameters", &Animator::parameters).field("states", &Animator::states);
}
// The explicit <Collider> sends the call to the template. Without it, overload resolution would
// prefer this non-template function, which would then call itself without end.
void describeCollider(ClassBuilder<Collider>& b) { describeCollider<Collider>(b); }
void describeController(ClassBuilder<CharacterController>& b) { describeCollider<CharacterController>(b); }
void describeRenderer(ClassBuilder<Renderer>& b) {
    b.field("shape", &Renderer::shape).field("color", &Renderer::color);
}
void describeCamera(ClassBuilder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearPlane", &Camera::nearPlane)
        .field("farPlane", &Camera::farPlane)
        .field("depth", &Camera::depth);
}
void describeRadar(ClassBuilder<RadarDisplay>& b) { b.field("range", &RadarDisplay::range); }
void describePath(ClassBuilder<PathFollower>& b) {
    b.field("points", &PathFollower::points)
        .field("speed", &PathFollower::speed)
        .field("loop", &PathFollower::loop)
        .field("faceAlong", &PathFollower::faceAlong);
}

}  // namespace

void registerBuiltinComponents(Registry& r) {
    r.add<Text>("Text", &describeText);
    r.add<Image>("Image", &describeImage);
    r.add<Button>("Button", &describeButton);
    r.add<Slider>("Slider", &describeSlider);
    r.add<ScreenImage>("ScreenImage", &describeScreenImage);
    r.add<AudioSource>("AudioSource", &describeAudioSource);
    r.add<Animation>("Animation", &describeAnimation);
    r.add<Animator>("Animator", &describeAnimator);
    // This name covers both the template and the plain overload; where both match, the plain one
    // is chosen.
    r.add<Collider>("Collider", &describeCollider);
    r.add<CharacterController>("CharacterController", &describeController);
    r.add<Renderer>("Renderer", &describeRenderer);
    r.add<Camera>("Camera", &describeCamera);
    r.add<RadarDisplay>("RadarDisplay", &describeRadar);
    r.add<PathFollower>("PathFollower", &describePath);
}

}  // namespace eng
