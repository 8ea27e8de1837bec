#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

const GameObject* listenerOf(const World& world) {
    const Camera* best = nullptr;
    for (GameObject* obj : world.objects()) {
        auto* cam = obj->getComponent<Camera>();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (!best || cam->depth < best->depth) best = cam;
    }
    return best ? &best->gameObject() : nullptr;
}

uint64_t keyOf(const GameObject& obj, size_t ordinal) {
    const ObjectId id = obj.id();
    return (static_cast<uint64_t>(id.index) << 32) | (static_cast<uint64_t>(id.generation & 0xffffffu) << 8) |
           (ordinal & 0xffu);
}

}  // namespace

bool AudioMixer::isMusic(const std::string& clip) {
    return clip.rfind("music", 0) == 0 || clip.rfind("ambience", 0) == 0;
}

std::vector<Voice> AudioMixer::voices(const World& world) const {
    std::vector<Voice> out;
    if (!settings.soundOn || !settings.focused) return out;
    const GameObject* listener = listenerOf(world);
    for (GameObject* obj : world.objects()) {
        const auto& comps = obj->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* src = eng::componentAs<const AudioSource>(comps[i].get());
            if (!src || !src->isPlaying() || !src->isActiveAndEnabled()) continue;
            const float category = isMusic(src->clip.name) ? settings.musicVolume : settings.effectsVolume;
            const float gain = std::clamp(src->volume, 0.0f, 1.0f) * std::clamp(category, 0.0f, 1.0f);
            if (gain <= 0.0f) continue;
            Voice v;
            v.key = keyOf(*obj, i);
            v.clip = src->clip.name;
            v.loop = src->loop;
            v.gain = gain;
            v.spatial = src->spatial;
            v.start = src->playCount();
            v.offset = src->playbackTime();
            v.fade = isMusic(src->clip.name);
            if (src->spatial) {
                const glm::vec3 d = obj->position() - (listener ? listener->position() : glm::vec3(0.0f));
                v.position = listener ? glm::vec3{glm::dot(d, listener->right()), glm::dot(d, listener->up()),
                                                  glm::dot(d, listener->forward())}
                                      : d;
            }
            out.push_back(std::move(v));
        }
    }
    return out;
}

}  // namespace eng
