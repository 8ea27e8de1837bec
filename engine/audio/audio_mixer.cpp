/*
 * Turns the playing audio sources of a world into the flat voice list an AudioBackend takes. Each
 * call walks the objects afresh, works out gain and listener-relative position, and writes over
 * the caller's entries in place.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// The active camera with the lowest depth is the ear; on a tie the earlier slot wins. Null without
// an active camera.
const GameObject* listenerOf(const World& world) {
    const Camera* best = nullptr;
    for (GameObject* obj : world.objectSlots()) {
        auto* cam = obj ? obj->getComponent<Camera>() : nullptr;
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (!best || cam->depth < best->depth) best = cam;
    }
    return best ? &best->gameObject() : nullptr;
}

// Object index in the top 32 bits, 24 bits of generation, then 8 bits of component position: index
// 5, generation 3, component 2 gives 0x500000302.
uint64_t keyOf(const GameObject& obj, size_t ordinal) {
    const ObjectId id = obj.id();
    return (static_cast<uint64_t>(id.index) << 32) | (static_cast<uint64_t>(id.generation & 0xffffffu) << 8) |
           (ordinal & 0xffu);
}

}  // namespace

bool AudioMixer::isMusic(const std::string& clip) {
    // rfind from position 0 tests the start of the name only.
    return clip.rfind("music", 0) == 0 || clip.rfind("ambience", 0) == 0;
}

std::vector<Voice> AudioMixer::voices(const World& world) const {
    std::vector<Voice> out;
    voices(world, out);
    return out;
}

void AudioMixer::voices(const World& world, std::vector<Voice>& out) const {
    size_t n = 0;
    if (settings.soundOn && settings.focused) {
        const GameObject* listener = listenerOf(world);
        for (GameObject* obj : world.objectSlots()) {
            if (obj) addVoices(*obj, listener, out, n);
        }
    }
    // Drops entries left from a longer list. Muted or unfocused, n is still 0 and the list comes
    // out empty, which stops every voice.
    out.resize(n);
}

void AudioMixer::addVoices(const GameObject& obj, const GameObject* listener, std::vector<Voice>& out,
                           size_t& n) const {
    const auto& comps = obj.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* src = eng::componentAs<const AudioSource>(comps[i].get());
        if (!src || !src->isPlaying() || !src->isActiveAndEnabled()) continue;
        const float category = isMusic(src->clip.name) ? settings.musicVolume : settings.effectsVolume;
        const float gain = std::clamp(src->volume, 0.0f, 1.0f) * std::clamp(category, 0.0f, 1.0f);
        // Silent sources take no voice.
        if (gain <= 0.0f) continue;
        if (n == out.size()) out.emplace_back();
        // The entry may hold another source's old data, so every field has to be set below.
        Voice& v = out[n++];
        v.key = keyOf(obj, i);
        v.clip = src->clip.name;  // keeps the entry's storage
        v.loop = src->loop;
        v.gain = gain;
        v.spatial = src->spatial;
        v.start = src->playCount();
        v.offset = src->playbackTime();
        v.fade = isMusic(src->clip.name);
        v.position = glm::vec3(0.0f);
        if (src->spatial) {
            const glm::vec3 d = obj.position() - (listener ? listener->position() : glm::vec3(0.0f));
            // Projects the offset onto the listener's axes; without a listener it is the world
            // position.
            v.position = listener ? glm::vec3{glm::dot(d, listener->right()), glm::dot(d, listener->up()),
                                              glm::dot(d, listener->forward())}
                                  : d;
        }
    }
}

}  // namespace eng
