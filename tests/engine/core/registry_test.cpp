// The class registry: fields read and written as values, operations called by name
// with converted arguments, and operations that start sequences.
#include <gtest/gtest.h>

#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Value;
using eng::World;
using tbtest::TestRecorder;

// Stands in for a scene's lookup of references: "self" gives the object that owns the field, and
// other text fails with a message that the field's setter passes on in its FieldError.
struct NoRefs : eng::RefResolver {
    eng::GameObject* resolve(const std::string& ref, eng::GameObject& from, std::string& error) override {
        if (ref == "self") return &from;
        error = "no object \"" + ref + "\"";
        return nullptr;
    }
    bool clipLength(const std::string&, float&) override { return false; }
};

TEST(Registry, FieldsReadAndWriteValues) {
    World world(tbtest::services());
    auto* rec = world.createObject("R")->addComponent<TestRecorder>();
    const eng::ClassInfo& info = rec->classInfo();
    // Compares addresses: the component and the registry share one ClassInfo, so either way leads
    // to the same fields and operations.
    EXPECT_EQ(&info, eng::Registry::global().find("TestRecorder"));
    EXPECT_TRUE(info.isBehaviour);
    EXPECT_FALSE(eng::Registry::global().find("Text")->isBehaviour);
    // Class names are matched with their case.
    EXPECT_EQ(eng::Registry::global().find("testrecorder"), nullptr);
    NoRefs refs;

    // The setters convert from Value to the member's own type. 2.5 has an exact binary form, so
    // the float can be compared with == below.
    info.field("counter")->set(*rec, 12, refs);
    info.field("speed")->set(*rec, 2.5, refs);
    info.field("label")->set(*rec, "hi", refs);
    info.field("target")->set(*rec, "self", refs);
    EXPECT_EQ(rec->counter, 12);
    EXPECT_EQ(rec->speed, 2.5f);
    EXPECT_EQ(rec->label, "hi");
    EXPECT_EQ(rec->target.get(), &rec->gameObject());
    EXPECT_EQ(info.field("counter")->get(*rec), Value(12));
    // Reading a reference gives the name of the object it points to, "R", not the text "self" it
    // was set from.
    EXPECT_EQ(info.field("target")->get(*rec), Value("R"));
    EXPECT_EQ(info.field("counter")->kind, eng::FieldKind::Int);
    EXPECT_EQ(info.field("targets")->kind, eng::FieldKind::ObjectArray);

    struct Bad {
        const char* field;
        Value value;
        const char* message;
    };
    // The messages are matched as parts of the error text. 3000000000 is a whole number but lies
    // over the 32-bit limit of 2147483647; the number 1 is not taken for true; and in the list
    // "self" resolves, so the error names the second element, [1], counted from zero.
    for (const Bad& b : {Bad{"counter", 1.5, "expected a 32-bit integer, got the number 1.5"},
                         Bad{"counter", 3000000000LL, "expected a 32-bit integer"},
                         Bad{"speed", "fast", "expected a number, got the text \"fast\""},
                         Bad{"logTriggerStay", 1, "expected true or false, got the number 1"},
                         Bad{"target", "elsewhere", "no object \"elsewhere\""},
                         Bad{"targets", Value::list({"self", 4}), "[1]: expected an object name or path"}}) {
        try {
            info.field(b.field)->set(*rec, b.value, refs);
            // Reached only if the setter did not throw, which means it accepted the bad value.
            ADD_FAILURE() << b.field << " took " << eng::valueJsonText(b.value);
        } catch (const eng::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(rec->counter, 12) << "refused values leave the field alone";
}

TEST(Registry, OperationsTakeConvertedArguments) {
    World world(tbtest::services());
    auto* rec = world.createObject("R")->addComponent<TestRecorder>();
    std::string error;
    EXPECT_TRUE(world.callOperation(*rec, "Add", {4}, error)) << error;
    EXPECT_EQ(rec->counter, 4);
    // The whole number 2 is accepted for a float parameter, hence "2.000000" in the log line.
    EXPECT_TRUE(world.callOperation(*rec, "Say", {"hello", 2}, error)) << error;
    EXPECT_EQ(world.log().lines().back(), "R Say hello 2.000000");
    EXPECT_EQ(rec->classInfo().op("Say")->params,
              (std::vector<eng::FieldKind>{eng::FieldKind::String, eng::FieldKind::Float}));

    struct Bad {
        const char* op;
        std::vector<Value> args;
        const char* message;
    };
    // Too few arguments, too many, one of the wrong type, and an unknown name. Unlike a field's
    // setter, callOperation does not throw here: it returns false and puts the reason in `error`.
    for (const Bad& b : {Bad{"Add", {}, "TestRecorder.Add: takes 1 argument(s), got 0"},
                         Bad{"Add", {1, 2}, "takes 1 argument(s), got 2"},
                         Bad{"Add", {"4"}, "expected a 32-bit integer, got the text \"4\""},
                         Bad{"Jump", {}, "class TestRecorder has no public operation 'Jump'"}}) {
        // Emptied so that a message left by the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(world.callOperation(*rec, b.op, b.args, error)) << b.op;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    // Still the 4 from the accepted call: a refused Add does not run with the arguments that would
    // have fitted, such as the 1 of {1, 2}.
    EXPECT_EQ(rec->counter, 4);
}

TEST(Registry, OperationReturningASequenceStartsIt) {
    World world(tbtest::services());
    auto* rec = world.createObject("R")->addComponent<TestRecorder>();
    EXPECT_TRUE(rec->classInfo().op("Blink")->returnsSequence);
    EXPECT_FALSE(rec->classInfo().op("Ping")->returnsSequence);
    std::string error;
    ASSERT_TRUE(world.callOperation(*rec, "Blink", {0.1}, error)) << error;
    // The first step has run inside callOperation, before any frame; the rest stays with the world
    // as a running sequence.
    EXPECT_EQ(world.log().lines().back(), "R blink on");
    EXPECT_EQ(world.runningSequenceCount(), 1);
    // 0.1 s is 6 frames of 1/60 s.
    for (int i = 0; i < 6; ++i) world.runFrame();
    EXPECT_EQ(tbtest::linesStarting(world, "R blink off").size(), 1u);
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

}  // namespace
