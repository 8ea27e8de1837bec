// The game's made-in-code content, pinned: a hash of every sound clip's samples (at
// its length in sounds.json), of every picture's pixels and of every model's parts.
// A change to a recipe, a picture or a model changes its hash on purpose; anything
// else that does (moving the tables around, a refactored helper) is a fault. When a
// look or a sound is meant to change, print the new hashes with
// TIDEBITE_PRINT_FINGERPRINTS=1 and put them here with the reason in the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/audio/clip_synth.h"
#include "engine/render/model.h"
#include "engine/scene/scene_library.h"
#include "engine/widgets/picture_library.h"

namespace {

// Running 64-bit hash that each helper below feeds field by field. The result depends on the order
// and width of everything fed in, so reordering calls, changing a field's type or touching either
// constant changes the hashes pinned below even when the content is the same.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        // The byte is mixed in before the multiplication, the FNV-1a order; swapping the two steps
        // gives other hashes. The product wraps modulo 2^64, which is well defined for an unsigned
        // type. With n at 0 the hash stays as it was.
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's bytes as they lie in memory, so T should be a plain scalar: padding or a
    // pointer inside it could differ from run to run. Floats count by their bits, so 0.0f and
    // -0.0f hash differently.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

// The format fields go in before the samples, so the same waveform at another rate, repeat count
// or loop setting gets another hash.
uint64_t clipHash(const eng::PcmClip& c) {
    Fnv f;
    f.value(c.sampleRate);
    // Widened to eight bytes so that the hash doesn't depend on the width of the field's own type.
    f.value(static_cast<uint64_t>(c.repeats));
    f.value(c.loops);
    // bytes() counts in bytes, not samples, hence the factor of two bytes per 16-bit sample.
    f.bytes(c.samples.data(), c.samples.size() * sizeof(int16_t));
    return f.h;
}

// The size is hashed as well as the pixels: a 2x8 and a 4x4 picture can hold the same 64 bytes and
// would otherwise share a hash.
uint64_t pictureHash(const eng::Picture& p) {
    Fnv f;
    f.value(p.width);
    f.value(p.height);
    f.bytes(p.rgba.data(), p.rgba.size());
    return f.h;
}

// Parts are hashed in their stored order, so reordering them counts as a change. The model's name
// and its joined flag are left out. A field added to eng::ModelPart is not covered until it is fed
// in here, and feeding it in changes the hash of each model that has parts.
uint64_t modelHash(const eng::Model& m) {
    Fnv f;
    f.value(m.radius);
    for (const eng::ModelPart& p : m.parts) {
        f.value(p.mesh);
        // Each vector goes in as three separate floats, so the hash doesn't depend on how glm lays
        // out or pads a vec3.
        for (const glm::vec3* v : {&p.offset, &p.rotation, &p.size, &p.color, &p.pivot}) {
            f.value(v->x);
            f.value(v->y);
            f.value(v->z);
        }
        f.value(p.paint);
        f.value(p.role);
        f.value(p.phase);
        f.value(p.material);
        f.value(p.alpha);
    }
    return f.h;
}

// Compares `made` with `pinned`, by name: every pinned name must be made with its
// hash. A new name needs no pin (nothing it could have changed was there before).
void expectPinned(const char* what, const std::map<std::string, uint64_t>& made,
                  const std::map<std::string, uint64_t>& pinned) {
    // Having the variable set is enough; its value is not looked at. Printing doesn't skip the
    // comparison below, so a run that prints changed hashes still fails until the table is
    // updated.
    if (std::getenv("TIDEBITE_PRINT_FINGERPRINTS")) {
        std::printf("%s:\n", what);
        // Lines come out sorted by name, in the form of the tables' own rows, ready to paste. The
        // hash is padded to 16 digits, so a leading zero is kept, as in 0x04b83fc7f83e740e for
        // "logo".
        for (const auto& [name, hash] : made)
            std::printf("        {\"%s\", 0x%016llxull},\n", name.c_str(),
                        static_cast<unsigned long long>(hash));
    }
    // Walks the pinned names rather than the made ones, which is why an unpinned name passes. The
    // failures here are non-fatal, so one run reports every missing or changed name of the table.
    for (const auto& [name, hash] : pinned) {
        const auto it = made.find(name);
        if (it == made.end()) {
            ADD_FAILURE() << what << " \"" << name << "\" is no longer made";
            // Without this the code below would dereference the end iterator.
            continue;
        }
        EXPECT_EQ(it->second, hash) << what << " \"" << name << "\" changed";
    }
}

TEST(ContentFingerprint, SoundClips) {
    eng::SceneLibrary lib(TIDEBITE_SOURCE_SCENES);
    // Stops here if the sound table didn't load; otherwise the cause would be buried under a
    // failure for each clip that is missing.
    ASSERT_EQ(lib.soundsError(), "");
    std::map<std::string, uint64_t> made;
    // Names and lengths both come from the library, so changing a clip's length there can change
    // its hash although the recipe is untouched, and removing a clip shows up as "no longer made".
    for (const auto& [name, seconds] : lib.clips()) {
        eng::PcmClip clip;
        // A clip that can't be made ends the test at once, before anything is compared or printed.
        ASSERT_TRUE(eng::synthesiseClip(name, seconds, clip)) << name;
        made[name] = clipHash(clip);
    }
    // Keyed by clip name; the order of rows doesn't matter, since the map sorts them. Renaming a
    // clip needs its row renamed too, or the old name is reported as missing.
    const std::map<std::string, uint64_t> pinned = {
        {"ambience", 0xb948250c0ac25212ull},
        {"bite", 0x92b341a4f26213c8ull},
        {"boat_crack", 0x1c9bf6ee27a08941ull},
        {"bubbles", 0xe012ea20536cc89cull},
        {"click", 0xdfa89b29d1602488ull},
        {"crocodile_attack", 0x8b600c4060447825ull},
        {"deer_death", 0x6dc4b9edebbbd37full},
        {"eating", 0xa777ac34edff4f8aull},
        {"elephant", 0x1b61416541db8568ull},
        {"gunshot", 0x5298a6f11a62a3dbull},
        {"horse_death", 0x438e3b4b0387d5afull},
        {"howling", 0xaede63cca23144ebull},
        {"jingle_complete", 0x51b305aee23d8852ull},
        {"jingle_fail", 0xb416a57a940f7cf1ull},
        {"music_gameplay", 0x5856cc28bfc92d96ull},
        {"music_menu", 0x9ea3bbf84258d84aull},
        {"run", 0x6e5ab40e24ce4ebdull},
        {"scream", 0x660370b7318653d3ull},
        {"small_attack", 0xa457016270bd6423ull},
        {"splash", 0x29391e55095379cdull},
        {"swim", 0x60363a67ef278d80ull},
        {"tiger_attack", 0x743004e87755c9dcull},
        {"tiger_death", 0x542651435dc1e4f4ull},
        {"water_splash", 0x0d94305b36b43877ull},
        {"zebra_death", 0x2c5a531dd162f7feull},
    };
    expectPinned("clip", made, pinned);
}

// The names come from the picture library itself, so a new picture is hashed and printed without
// being listed here, but it is guarded only once it has a row below.
TEST(ContentFingerprint, Pictures) {
    std::map<std::string, uint64_t> made;
    for (const std::string& name : eng::pictureNames()) {
        eng::Picture p;
        ASSERT_TRUE(eng::makePicture(name, p)) << name;
        made[name] = pictureHash(p);
    }
    const std::map<std::string, uint64_t> pinned = {
        {"attack", 0x3cb2adf602e241e3ull},
        {"back", 0x876d08de1ccb1e2bull},
        {"button", 0x7b076482ff24bc73ull},
        {"camera", 0x513287d8ab113bfdull},
        {"dialog", 0xdb7aeabe200cbc7cull},
        {"dot", 0x263e63cfe3901163ull},
        {"down", 0x1c09e6049ec089ffull},
        {"health_bar", 0x7ec0030c29b2a51cull},
        {"home", 0x614302e0db8115fbull},
        {"invite", 0xcbaa82a29da3dbfcull},
        {"joystick_base", 0xababc5eabe8e5c23ull},
        {"joystick_knob", 0x8b775adfaa5f34f7ull},
        {"jump", 0x40e0729e414e13a3ull},
        {"level_1", 0x7ff6a1c52d73a86aull},
        {"level_10", 0x6b08d3bb552631e5ull},
        {"level_2", 0x215bd3c1e8460abcull},
        {"level_3", 0xd28a72dc928ef305ull},
        {"level_4", 0xe67e2e677a01954full},
        {"level_5", 0xd9130e963e175140ull},
        {"level_6", 0x1e7c960da07e5381ull},
        {"level_7", 0x2ef29e4ef7092ea5ull},
        {"level_8", 0xb516a3d1d0bc5620ull},
        {"level_9", 0xb9e4344ce928a10full},
        {"loading_1", 0x2cdefd9e6538c239ull},
        {"loading_2", 0xf73307b4bf49afa2ull},
        {"loading_3", 0x7c04841180a3bcf5ull},
        {"loading_4", 0xb1a3db84921527a2ull},
        {"loading_5", 0xc21c18fcb6546d1aull},
        {"loading_6", 0xbca6b962e54c98ccull},
        {"lock", 0xae81093f04f4e46bull},
        {"logo", 0x04b83fc7f83e740eull},
        {"mode_story", 0x23cb1e8533c24073ull},
        {"mode_survival", 0xb766dbebf522c956ull},
        {"more_games", 0x2f3977db8f85bf87ull},
        {"next", 0xb52d7733589dd14full},
        {"pause", 0xad6b4b308dbfa8b7ull},
        {"play", 0x078704e52b328154ull},
        {"radar", 0x2e8125aa8cabe567ull},
        {"radar_self", 0x39ecdcf14eb5befbull},
        {"rate", 0x5095505035a5185aull},
        {"restart", 0x84ec4390f0182522ull},
        {"sound", 0x57df319f49414ec6ull},
        {"up", 0x18b84f0e54fe58cbull},
    };
    expectPinned("picture", made, pinned);
}

// Works like the picture test, except that modelFor hands back the model directly, with no success
// flag to check first.
TEST(ContentFingerprint, Models) {
    std::map<std::string, uint64_t> made;
    for (const std::string& name : eng::modelNames()) made[name] = modelHash(eng::modelFor(name));
    const std::map<std::string, uint64_t> pinned = {
        {"beam_cone", 0x4c02bfa96994371bull},
        {"boat", 0x5133f2c0f7cbfc48ull},
        {"boat_half", 0x1740b93f4718f84dull},
        {"boat_man", 0x18e0469bb89b348bull},
        {"box", 0x731da17510f4940cull},
        {"bubbles", 0x646f9c3e6f7c0f31ull},
        {"capsule", 0x9aac22614ab6467bull},
        {"dolphin", 0x5869cdffa339b1cbull},
        {"fish", 0xce8d26e78c906b94ull},
        {"fish_school", 0x60bc580f06ea85e2ull},
        {"gun_flash", 0xa5172e91050eefbfull},
        {"hunter_boat", 0xe06f725cdacae31dull},
        {"jetski_rider", 0xe379b02d7fd38bc7ull},
        {"player_shark", 0xee353030e7036cc3ull},  // drawn 2 back: the mouth on the jaws
        {"player_shark_attack", 0x34708e8a67a4ba88ull},
        {"player_shark_capture", 0x49bba5c3691ef772ull},
        {"rival_shark", 0x4b2f56a64d85aed1ull},
        {"rival_shark_s1", 0xa4869a1a15bfbef1ull},
        {"rival_shark_s2", 0x873866a000afdaf2ull},
        {"rival_shark_s3", 0x905b771f131dd9a4ull},
        {"rival_shark_s4", 0x745a2f3b65cea534ull},
        {"rock", 0x3e2e8eb1ecb37641ull},
        {"scuba_diver", 0x70ef8e9d94165935ull},
        {"seabed", 0x89309db444a48494ull},
        {"sphere", 0x0f3101ea82f52dbfull},
        {"splash", 0xe2502ee937b3dcc6ull},
        {"tube_rider", 0x0c43d8c5fa006910ull},
        {"water_surface", 0xdb5505642e55d958ull},
        {"weed", 0xad85ebbd8bbe83e4ull},
    };
    expectPinned("model", made, pinned);
}

}  // namespace
