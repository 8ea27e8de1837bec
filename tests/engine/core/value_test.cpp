// The value type: kinds and numbers as written, objects kept sorted with one member a
// name, moves out of a value's own parts, writes in place that keep a value's storage,
// and the JSON form of error messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/value.h"

namespace {

using eng::Value;

TEST(Value, KeepsWholeAndFloatingNumbersApartButComparesThemByValue) {
    // An unsigned number that fits a signed 64-bit integer becomes Int; UInt is left for larger
    // ones, such as the maximum below.
    EXPECT_EQ(Value(5u).kind(), Value::Kind::Int);
    EXPECT_EQ(Value(std::numeric_limits<uint64_t>::max()).kind(), Value::Kind::UInt);
    EXPECT_EQ(Value(2.0f).kind(), Value::Kind::Float);
    EXPECT_EQ(Value(int64_t{-3}).integer(), -3);
    // A float is widened as it is: the result is the double nearest to 0.1f, not the double 0.1.
    EXPECT_EQ(Value(0.1f).number(), static_cast<double>(0.1f));
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value(2), Value(2.5));
    // Equality by value holds between number kinds only: true is not 1, "1" is not 1, and null is
    // not 0.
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
    // Sorting must not change which duplicate wins: "b" was written as 1 and then 3, so 3 stays
    // and two members are left.
    const Value v = Value::objectOf(std::move(written));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.members()[0].key, "a");
    EXPECT_EQ(v.members()[1].key, "b");
    EXPECT_EQ(*v.find("b"), Value(3));
    EXPECT_EQ(v.find("c"), nullptr);

    // A null value turns into an object at the first use of [] with a name.
    Value built;
    built["z"] = 1;
    built["m"] = "x";
    built["z"] = 2;
    // Merely naming a missing member adds it as null, which is why "a" shows up in the text below.
    // Use find() to look without adding.
    built["a"];
    EXPECT_EQ(eng::valueJsonText(built), R"({"a":null,"m":"x","z":2})");
    built.erase("m");
    built.erase("missing");
    EXPECT_EQ(eng::valueJsonText(built), R"({"a":null,"z":2})");
    // On a value that is no object, find() gives null, just as for a missing name.
    EXPECT_EQ(Value(3).find("a"), nullptr);
}

TEST(Value, TakesAPartOfItselfAndCopiesDeep) {
    Value v = Value::list({Value::list({1, 2}), "x"});
    const Value copy = v;
    // The source lives inside the list being overwritten, so the assignment has to take the part
    // out before it lets go of the old contents.
    v = std::move(v[0]);
    EXPECT_EQ(v, Value::list({1, 2}));
    Value o;
    o["kids"] = Value::list({"a"});
    o = std::move(o["kids"]);
    EXPECT_EQ(o, Value::list({"a"}));
    EXPECT_EQ(copy, Value::list({Value::list({1, 2}), "x"})) << "a copy owns its parts";
}

TEST(Value, WritesInPlaceOverWhateverItHeldKeepingItsStorage) {
    // Each write over a value that held each of these ends as the value written.
    const Value held[] = {Value(), Value(7), Value(std::string(40, 'h')),
                          Value::list({1, Value::list({2, 3}), "x"}),
                          Value::objectOf({{"name", 1}, {"old", 2}})};
    for (const Value& before : held) {
        SCOPED_TRACE(eng::valueJsonText(before));
        Value v = before;
        v.setText("short");
        EXPECT_EQ(eng::valueJsonText(v), R"("short")");
        v = before;
        // Entries already there may still hold their old contents after setArray, so both are
        // written before the text is compared.
        Value::Array& items = v.setArray(2);
        items[1].setText("b");
        items[0] = 2.5;
        EXPECT_EQ(eng::valueJsonText(v), R"([2.5,"b"])");
        v = before;
        // Members whose names are listed stay with their values and others go: "name" is still 1
        // and "old" is gone. A listed name that was not there is not added, so for the other kinds
        // only "when" appears, once it is written.
        v.setObject({"name", "when"});
        v["when"].setText("now");
        EXPECT_EQ(eng::valueJsonText(v),
                  before.isObject() ? R"({"name":1,"when":"now"})" : R"({"when":"now"})");
    }

    // 40, 33 and 30 characters are all too long for the inline buffer of the common standard
    // libraries, so an unchanged data pointer means the same heap block was used again.
    Value text(std::string(40, 'a'));
    const char* storage = text.text().data();
    text.setText("shorter, but past the inline size");
    EXPECT_EQ(text.text().data(), storage) << "a text written over a longer one moved";
    const Value other(std::string(30, 'e'));
    text = other;
    EXPECT_EQ(text.text(), other.text());
    EXPECT_EQ(text.text().data(), storage) << "a text copied over a text moved";

    Value list = Value::list({Value::list({1, 2, 3}), Value::list({4, 5, 6})});
    const Value* entries = list.items().data();
    const Value* inner = list[1].items().data();
    // The list already has two entries, so both are kept. Only the first is overwritten, and the
    // second must still have its numbers at the same address.
    list.setArray(2)[0] = 9;
    EXPECT_EQ(list.items().data(), entries);
    EXPECT_EQ(list[1].items().data(), inner) << "a kept entry lost its storage";
    EXPECT_EQ(eng::valueJsonText(list), "[9,[4,5,6]]");
    // Shrinking drops entries from the end.
    list.setArray(1);
    EXPECT_EQ(eng::valueJsonText(list), "[9]");
}

TEST(Value, WritesJsonTheWayErrorMessagesShowIt) {
    struct Case {
        Value value;
        const char* text;
    };
    // The cases pin where the form changes: 0.0001 is written plainly but 1e-05 with an exponent,
    // and 123456789012345.0 plainly but 1e+15 with one. Whole floating numbers keep ".0", and NaN,
    // which JSON cannot express, becomes null.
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
    // The JSON text would be 202 characters with its quotes. The first 120 are kept, the opening
    // quote and 119 letters, and "..." follows in place of the rest.
    const std::string shown = eng::shownValue(Value(std::string(200, 'x')));
    EXPECT_EQ(shown, "\"" + std::string(119, 'x') + "...");
}

}  // namespace
