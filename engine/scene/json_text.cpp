#include "engine/scene/json_text.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/compat/charconv.h"
#include "engine/core/utf8_text.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Builds a Value from the parser's events, one open array or object a level.
class ValueBuilder {
public:
    explicit ValueBuilder(Value& out) : out_(out) {}

    bool null() { return add(Value()); }
    bool boolean(bool v) { return add(Value(v)); }
    bool number_integer(int64_t v) { return add(Value(v)); }
    bool number_unsigned(uint64_t v) { return add(Value(v)); }
    bool number_float(double v, const std::string&) { return add(Value(v)); }
    bool string(std::string& v) { return add(Value(std::move(v))); }
    bool binary(Json::binary_t&) { return false; }  // not in JSON text

    bool start_object(size_t) { return open(true); }
    bool key(std::string& k) {
        levels_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        Level level = std::move(levels_.back());
        levels_.pop_back();
        return add(Value::objectOf(std::move(level.members)));
    }
    bool start_array(size_t) { return open(false); }
    bool end_array() {
        Level level = std::move(levels_.back());
        levels_.pop_back();
        return add(Value(std::move(level.items)));
    }

    bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        errorByte = byte;
        // e.what() reads "[json.exception.parse_error.101] parse error at line L, column C: ..."
        // or "[json.exception.out_of_range.406] number overflow parsing '1e400'".
        std::string what = e.what();
        if (const size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        if (what.rfind("parse error", 0) == 0)
            if (const size_t colon = what.find(": "); colon != std::string::npos)
                what = what.substr(colon + 2);
        message = toValidUtf8(what);
        return false;
    }

    bool tooDeep = false;
    size_t errorByte = 0;
    std::string message;

private:
    struct Level {
        bool isObject = false;
        std::string key;
        Value::Array items;
        Value::Object members;
    };

    bool open(bool isObject) {
        if (levels_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            tooDeep = true;
            return false;
        }
        levels_.emplace_back();
        levels_.back().isObject = isObject;
        return true;
    }

    bool add(Value v) {
        if (levels_.empty()) {
            out_ = std::move(v);
            return true;
        }
        Level& level = levels_.back();
        if (level.isObject)
            level.members.push_back({std::move(level.key), std::move(v)});
        else
            level.items.push_back(std::move(v));
        return true;
    }

    Value& out_;
    std::vector<Level> levels_;
};

Json toJson(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return Json(nullptr);
        case Value::Kind::Bool:
            return Json(v.boolean());
        case Value::Kind::Int:
            return Json(v.integer());
        case Value::Kind::UInt:
            return Json(v.unsignedInteger());
        case Value::Kind::Float:
            return Json(v.number());
        case Value::Kind::Text:
            return Json(v.text());
        case Value::Kind::Array: {
            Json out = Json::array();
            for (const Value& e : v.items()) out.push_back(toJson(e));
            return out;
        }
        case Value::Kind::Object: {
            Json out = Json::object();
            for (const auto& m : v.members()) out[m.key] = toJson(m.value);
            return out;
        }
    }
    return Json();
}

}  // namespace

bool parseJson(std::string_view text, Value& out, JsonError* error, bool allowComments) {
    Value parsed;
    ValueBuilder builder(parsed);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder,
                                    nlohmann::detail::input_format_t::json, true, allowComments);
    if (!ok) {
        if (error) {
            if (builder.tooDeep) {
                error->byte = 0;
                error->message = "brackets nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            } else {
                error->byte = builder.errorByte;
                error->message = builder.message;
            }
        }
        return false;
    }
    out = std::move(parsed);
    return true;
}

JsonFile readJsonSettingsFile(const std::filesystem::path& file, Value& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return JsonFile::Missing;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseJson(text, out, nullptr, true) ? JsonFile::Read : JsonFile::Invalid;
}

std::string jsonText(const Value& v, int indent) {
    return toJson(v).dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace eng
