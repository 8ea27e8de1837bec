// The value type: kinds and numbers as written, objects kept sorted with one member a
// name, moves out of a value's own parts, and the JSON form of error messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/value.h"

namespace {

using eng::Value;

TEST(Value, KeepsWholeAndFloatingNumbersApartButComparesThemByValue) {
    EXPECT_EQ(Value(5u).kind(), Value::Kind::Int);
    EXPECT_EQ(Value(std::numeric_limits<uint64_t>::max()).kind(), Value::Kind::UInt);
    EXPECT_EQ(Value(2.0f).kind(), Value::Kind::Float);
    EXPECT_EQ(Value(int64_t{-3}).integer(), -3);
    EXPECT_EQ(Value(0.1f).number(), static_cast<double>(0.1f));
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value(2), Value(2.5));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value::list({1, "a", nullptr}), Value::list({1.0, "a", Value()}));
}

TEST(Value, ObjectsKeepTheirMembersSortedWithTheLastOfANameKept) {
    Value::Object written;
    written.push_back({"b", 1});
    written.push_back({"a", 2});
    written.push_back({"b", 3});
    const Value v = Value::objectOf(std::move(written));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.members()[0].key, "a");
    EXPECT_EQ(v.members()[1].key, "b");
    EXPECT_EQ(*v.find("b"), Value(3));
    EXPECT_EQ(v.find("c"), nullptr);

    Value built;
    built["z"] = 1;
    built["m"] = "x";
    built["z"] = 2;
    built["a"];
    EXPECT_EQ(eng::valueJsonText(built), R"({"a":null,"m":"x","z":2})");
    built.erase("m");
    built.erase("missing");
    EXPECT_EQ(eng::valueJsonText(built), R"({"a":null,"z":2})");
    EXPECT_EQ(Value(3).find("a"), nullptr);
}

TEST(Value, TakesAPartOfItselfAndCopiesDeep) {
    Value v = Value::list({Value::list({1, 2}), "x"});
    const Value copy = v;
    v = std::move(v[0]);
    EXPECT_EQ(v, Value::list({1, 2}));
    Value o;
    o["kids"] = Value::list({"a"});
    o = std::move(o["kids"]);
    EXPECT_EQ(o, Value::list({"a"}));
    EXPECT_EQ(copy, Value::list({Value::list({1, 2}), "x"})) << "a copy owns its parts";
}

TEST(Value, WritesJsonTheWayErrorMessagesShowIt) {
    struct Case {
        Value value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "1.0"},
        {-2.5, "-2.5"},
        {-0.0, "-0.0"},
        {1e300, "1e+300"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {123456789012345.0, "123456789012345.0"},
        {1e15, "1e+15"},
        {std::nan(""), "null"},
        {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
        {"tab\there \"q\" \x01", R"("tab\there \"q\" \u0001")"},
        {Value::list({true, nullptr, Value::array(), Value::object()}), "[true,null,[],{}]"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::valueJsonText(c.value), c.text);
    const std::string shown = eng::shownValue(Value(std::string(200, 'x')));
    EXPECT_EQ(shown, "\"" + std::string(119, 'x') + "...");
}

}  // namespace
