// Reading a field into a value that already holds something (the state hash reads each
// field into the value kept from the last hash) gives what a fresh read gives, for
// every field of every component in scenes that have every kind of field: vectors,
// colours, texts, object references (set and unset), arrays, clips, animator states
// and control bindings. Each field is read over the value of every field a few places
// before it in the walk, as when objects come or go between two hashes, over the same
// field of another component of its class, and over its own earlier value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "tests/engine/engine_test_support.h"

namespace {

struct FieldAt {
    const eng::Component* component;
    const eng::FieldInfo* field;
};

std::vector<FieldAt> everyField(eng::World& world) {
    std::vector<FieldAt> out;
    for (eng::GameObject* o : world.objects())
        for (const auto& c : o->components())
            for (const auto& f : c->classInfo().fields) out.push_back({c.get(), &f});
    return out;
}

// The kind and the JSON text: 2 and 2.0 differ here, as they do in the hash.
std::string shape(const eng::Value& v) {
    return std::to_string(static_cast<int>(v.kind())) + " " + eng::valueJsonText(v);
}

TEST(FieldReadInPlace, GivesWhatAFreshReadGivesOverAnyEarlierValue) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tidebite-fields-" + std::to_string(::getpid()));
    std::set<eng::FieldKind> kindsSeen;
    for (const char* scene : {"Survival", "MainMenu"}) {
        SCOPED_TRACE(scene);
        app::Options o;
        o.headless = true;
        o.scene = scene;
        o.dataDir = data.string();
        o.freshData = true;
        o.scenesDir = TIDEBITE_SOURCE_SCENES;
        app::Session session;
        std::string error;
        ASSERT_TRUE(app::openSession(o, {}, session, error)) << error;
        tbtest::quiet(*session.world);
        for (int i = 0; i < 30; ++i) session.world->runFrame();
        const std::vector<FieldAt> fields = everyField(*session.world);
        ASSERT_GT(fields.size(), 100u);
        for (const FieldAt& f : fields) kindsSeen.insert(f.field->kind);

        std::vector<std::string> fresh;
        for (const FieldAt& f : fields) fresh.push_back(shape(f.field->get(*f.component)));
        std::vector<eng::Value> kept(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) fields[i].field->read(*fields[i].component, kept[i]);
        // Where each read starts from: the field `shift` places before, or (-1) the same
        // field of the last component of the same class before it.
        std::vector<size_t> sameFieldBefore(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            sameFieldBefore[i] = i;
            for (size_t j = i; j-- > 0;)
                if (fields[j].field == fields[i].field) {
                    sameFieldBefore[i] = j;
                    break;
                }
        }
        for (const int shift : {-1, 0, 1, 2, 3, 5, 8}) {
            SCOPED_TRACE("read over the value of the field " + std::to_string(shift) + " before");
            const auto from = [&](size_t i) {
                return shift < 0 ? sameFieldBefore[i]
                                 : (i + fields.size() - static_cast<size_t>(shift)) % fields.size();
            };
            std::vector<eng::Value> over(fields.size());
            for (size_t i = 0; i < fields.size(); ++i) over[i] = kept[from(i)];
            int wrong = 0;
            for (size_t i = 0; i < fields.size(); ++i) {
                fields[i].field->read(*fields[i].component, over[i]);
                const std::string got = shape(over[i]);
                if (got != fresh[i] && ++wrong <= 5)
                    ADD_FAILURE() << fields[i].component->classInfo().name << "." << fields[i].field->name
                                  << " read over " << shape(kept[from(i)]) << ": " << got
                                  << ", fresh: " << fresh[i];
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    std::filesystem::remove_all(data);
    for (eng::FieldKind kind :
         {eng::FieldKind::Vec3, eng::FieldKind::Color, eng::FieldKind::String, eng::FieldKind::Object,
          eng::FieldKind::Bindings, eng::FieldKind::Custom, eng::FieldKind::Vec3Array})
        EXPECT_TRUE(kindsSeen.count(kind)) << "no field of kind " << eng::fieldKindName(kind) << " was read";
}

}  // namespace
