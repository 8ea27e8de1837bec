// JSON text to values and back: the values read are the values the JSON library reads
// (kind and all), both writers agree with the library on them, and what is not JSON
// is refused with where and why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/utf8_text.h"
#include "engine/core/value.h"
#include "engine/scene/json_text.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Value;

// Only the unsigned case needs a choice. The library marks integer text without a minus sign as
// unsigned, even a plain 7, while a Value is expected to hold Int whenever the number fits in 64
// signed bits. So 9223372036854775807 maps to Int and 9223372036854775808 to UInt. A type with no
// case of its own, null among them, comes out as Null.
Value::Kind kindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Value::Kind::Bool;
        case nlohmann::json::value_t::number_integer:
            return Value::Kind::Int;
        case nlohmann::json::value_t::number_unsigned:
            return j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? Value::Kind::UInt
                                                                        : Value::Kind::Int;
        case nlohmann::json::value_t::number_float:
            return Value::Kind::Float;
        case nlohmann::json::value_t::string:
            return Value::Kind::Text;
        case nlohmann::json::value_t::array:
            return Value::Kind::Array;
        case nlohmann::json::value_t::object:
            return Value::Kind::Object;
        default:
            return Value::Kind::Null;
    }
}

TEST(JsonText, ReadsValuesAsTheJsonLibraryReadsThemAndWritesThemTheSame) {
    // The integers sit on both sides of the 64-bit limits: 18446744073709551615 is the last that
    // fits unsigned, and one more makes the library fall back to a float, as does one below
    // -9223372036854775808. The last two objects check key handling: the library writes keys in
    // sorted order and keeps the later of two equal keys, so {"a": 1, "a": 2} comes back as
    // {"a":2}.
    const char* texts[] = {"0",
                           "-0",
                           "7",
                           "-7",
                           "9223372036854775807",
                           "-9223372036854775808",
                           "9223372036854775808",
                           "18446744073709551615",
                           "18446744073709551616",
                           "-9223372036854775809",
                           "0.1",
                           "-0.0",
                           "2.0",
                           "1e-5",
                           "0.0001",
                           "2.5E+10",
                           "1e15",
                           "1e16",
                           "123456789012345.6",
                           "4.9e-324",
                           "1.7976931348623157e308",
                           "1e300",
                           "123456789012345678901234567890",
                           "true",
                           "false",
                           "null",
                           R"("")",
                           R"("\u00e9\ud83e\udd88\n\t\u0001\u001f\"\\/")",
                           R"([1, [2, {"a": null}], "x"])",
                           R"({"b": 1, "a": {"c": []}, "": 0})",
                           R"({"a": 1, "a": 2})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Value v;
        ASSERT_TRUE(eng::parseJson(text, v));
        const nlohmann::json expected = nlohmann::json::parse(text);
        // The kind is compared apart from the text, since an Int 7 and a UInt 7 would be written
        // alike and the checks below could not tell them apart.
        EXPECT_EQ(v.kind(), kindOf(expected));
        EXPECT_EQ(eng::jsonText(v), expected.dump());
        EXPECT_EQ(eng::valueJsonText(v), expected.dump()) << "the writer of error messages";
        EXPECT_EQ(eng::jsonText(v, 2), expected.dump(2));
    }
}

TEST(JsonText, WritesBytesThatAreNotUtf8AsTheLibraryDoes) {
    // Each text breaks UTF-8 in another way: a byte that never occurs, a sequence cut short by a
    // letter or by the end of the text, an overlong form, an encoded surrogate, and a lead pair
    // that would go past U+10FFFF. How many replacement characters each one yields is what the
    // writers have to agree on.
    const char* texts[] = {"\xff",         "a\xe2\x82z",   "\xe2\x82",  "\xc0\xaf",
                           "\xed\xa0\x80", "\xf0\x9f\xa6", "ok\xf4\x90"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string expected =
            nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(eng::jsonText(Value(text)), expected);
        EXPECT_EQ(eng::valueJsonText(Value(text)), expected);
    }
}

TEST(JsonText, RefusesWhatIsNotJsonSayingWhereAndWhy) {
    // `byte` counts from 1 and names the last byte read when the fault was noticed: in {"a": 1,, }
    // the second comma is byte 9. A 0 means that the row does not check the place. `message` need
    // only be a part of what is reported.
    struct Case {
        std::string text;
        size_t byte;
        const char* message;
    };
    const Case cases[] = {
        {"{\"a\": 1,, }", 9, "syntax error while parsing object key"},
        {"[1] x", 5,
         "syntax error while parsing value - invalid literal; last read: '1] x'; expected end of input"},
        {"[1e400]", 6, "number overflow parsing '1e400'"},
        {R"(["\ud83e"])", 9, "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {"", 1, "syntax error while parsing value - unexpected end of input"},
        {"// note\n1", 1, "syntax error while parsing value - invalid literal"},
        {std::string(257, '[') + std::string(257, ']'), 0, "brackets nest deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from a known text makes a partly read value show up: [1] x, for one, holds a
        // whole array before the fault.
        Value v = "kept";
        eng::JsonError error;
        EXPECT_FALSE(eng::parseJson(c.text, v, &error));
        EXPECT_EQ(v, Value("kept")) << "a refused text leaves the value alone";
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        if (c.byte) {
            EXPECT_EQ(error.byte, c.byte);
        }
    }
    // This is the other side of the limit tested in the last row: 256 open brackets are still
    // read, 257 are refused.
    Value deepest;
    EXPECT_TRUE(eng::parseJson(std::string(256, '[') + std::string(256, ']'), deepest));
}

// What the JSON library makes of `text`: its compact form, or where and why it fails.
std::string libraryReading(const std::string& text, bool comments) {
    // Every callback for a value returns true, which tells the library to read on, and the value
    // is dropped. Only `parse_error` keeps something, as this route hands over the byte together
    // with the exception. The good values come from a second, ordinary parse further down.
    struct Keep : nlohmann::json_sax<nlohmann::json> {
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t byte, const std::string&,
                         const nlohmann::detail::exception& e) override {
            std::string what = e.what();
            // The library's text opens with a tag such as "[json.exception.parse_error.101] ",
            // which is cut off up to and including the bracket and the space.
            what = what.substr(what.find("] ") + 2);
            if (what.rfind("parse error", 0) == 0) what = what.substr(what.find(": ") + 2);
            // The message quotes the last text read, which may end in the middle of a character,
            // so it is made valid UTF-8 before it is compared.
            error = std::to_string(byte) + ": " + eng::toValidUtf8(what);
            return false;
        }
        std::string error;
    } keep;
    // The `true` asks for the whole text to be used, so anything left after the first value is an
    // error. By the time the line below parses again, the text is known to be good and that call
    // does not throw.
    if (!nlohmann::json::sax_parse(text, &keep, nlohmann::json::input_format_t::json, true, comments))
        return keep.error;
    return nlohmann::json::parse(text, nullptr, true, comments).dump();
}

// Success and failure take the same two shapes as in `libraryReading`, compact JSON or "byte:
// message", so one string comparison covers the verdict, the values, the place and the words.
std::string ourReading(const std::string& text, bool comments) {
    Value v;
    eng::JsonError error;
    if (!eng::parseJson(text, v, &error, comments)) return std::to_string(error.byte) + ": " + error.message;
    return eng::jsonText(v);
}

// Every way of breaking a document gives the library's own answer: the same values,
// or the same byte and words for what is wrong.
TEST(JsonText, ReadsAndRefusesExactlyAsTheJsonLibraryDoes) {
    const std::string seeds[] = {
        R"({"objects": [{"name": "A\u00e9\n", "position": [1, -2.5e-3, 3E+2], "tag": null,
            "active": true, "components": [{"type": "T", "n": 18446744073709551616, "m": -0}]}]})",
        "[0.5, -7, \"h\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x88\", {\"a\": {}, \"b\": []}, false]",
        "// lead\n{\"a\": /* mid */ 1}\r\n",
        "\xef\xbb\xbf[\"\\ud83e\\udd88\\/\\b\\f\\r\\t\\\"\"]",
    };
    const std::string bytes[] = {"",     "\"",    "\\",      "{",        "}",        "[",     "]",      ":",
                                 ",",    " ",     "\n",      "\t",       "0",        "1",     "-",      "+",
                                 ".",    "e",     "E",       "t",        "u",        "x",     "/",      "*",
                                 "\x01", "\x7f",  "\xc3",    "\xff",     "\xed\xa0", "1e400", "1e-400", "01",
                                 "-.",   "\\u12", "\\udc00", "\\ud800x", "tru",      "nul",   "\x00"};
    // A fixed start gives the same edits on every run, so a failing text can be produced again.
    // Changing the order or number of calls to `random` changes all the texts after that point.
    uint32_t state = 12345;
    const auto random = [&](size_t n) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so the lowest eight are
        // dropped before the remainder is taken. `n` must not be 0.
        return static_cast<size_t>(state >> 8) % n;
    };
    int cases = 0;
    for (const std::string& seed : seeds) {
        for (bool comments : {false, true}) {
            // The untouched seed is read with comments on in both rounds, because one seed holds
            // comments and would be refused otherwise.
            ASSERT_EQ(ourReading(seed, true), libraryReading(seed, true)) << seed;
            for (int i = 0; i < 1500; ++i) {
                std::string text = seed;
                for (int edits = 1 + static_cast<int>(random(3)); edits > 0; --edits) {
                    // The place may be the very end of the text, hence the + 1, so edits can also
                    // append.
                    const size_t at = random(text.size() + 1);
                    const std::string& with = bytes[random(std::size(bytes))];
                    // About one edit in three also removes up to 3 bytes, no more than are left.
                    // With 10 bytes and `at` 9, a draw of 3 is cut to 1, so the tail starts at 10,
                    // which `substr` allows; past the end it would throw.
                    const size_t cut = random(3) == 0 ? std::min<size_t>(random(4), text.size() - at) : 0;
                    text = text.substr(0, at) + with + text.substr(at + cut);
                }
                ++cases;
                EXPECT_EQ(ourReading(text, comments), libraryReading(text, comments))
                    << "text: " << text << " comments: " << comments;
            }
        }
    }
    // 4 seeds, 2 comment settings and 1500 texts each make 12000. The count shows that no round
    // was skipped; adding a seed means changing it.
    EXPECT_EQ(cases, 12000);
}

TEST(JsonText, SettingsFilesMayHoldComments) {
    tbtest::ScratchContent dir;
    dir.write("a.json", "// the ids\n{\"id\": /* iOS */ [\"x\"]}");
    // The text stops where a value is due, so the file is there but cannot be read. That has to be
    // told apart from a file that does not exist.
    dir.write("b.json", "{\"id\": ");
    Value v;
    ASSERT_EQ(eng::readJsonSettingsFile(dir.root() / "a.json", v), eng::JsonFile::Read);
    EXPECT_EQ(v["id"], Value::list({"x"}));
    EXPECT_EQ(eng::readJsonSettingsFile(dir.root() / "b.json", v), eng::JsonFile::Invalid);
    EXPECT_EQ(eng::readJsonSettingsFile(dir.root() / "none.json", v), eng::JsonFile::Missing);
    EXPECT_FALSE(eng::parseJson("// the ids\n{}", v)) << "comments only where asked for";
}

}  // namespace
