// JSON text to Values and back. Every JSON file and every JSON word the game reads
// (scenes, prefabs, scene bases, sounds.json, the ad settings, the scenario driver's
// values) goes through parseJson, our one reader: it builds Values straight from the
// text and follows the JSON library's rules to the letter (what it accepts, the values
// it makes, the byte and the words of each error), so a file reads as it always has;
// only its nesting is bounded (kMaxJsonDepth).
// jsonText writes with the JSON library, for the driver's dump; nothing outside this
// folder includes it.
//
// Numbers keep the form they are written in: whole numbers that fit 64 bits are
// integers (Value::Kind::Int, or UInt past INT64_MAX), the rest doubles. An object
// that names a member twice keeps the last. Brackets may nest kMaxJsonDepth deep.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace eng {

inline constexpr int kMaxJsonDepth = 256;

struct JsonError {
    size_t byte = 0;      // offset of the first byte that is wrong
    std::string message;  // "syntax error while parsing value - ...", as UTF-8
};

// Reads `text` (one JSON document) into `out`. False when it is not JSON, or nests
// deeper than kMaxJsonDepth; then `error`, when given, says where and why. With
// `allowComments`, // and /* */ comments count as blanks.
bool parseJson(std::string_view text, Value& out, JsonError* error = nullptr, bool allowComments = false);

// A JSON settings file (comments allowed) read into `out`.
enum class JsonFile { Read, Missing, Invalid };
JsonFile readJsonSettingsFile(const std::filesystem::path& file, Value& out);

// `v` as JSON text: compact for indent -1, else pretty with that many blanks a level;
// bytes that are not UTF-8 are written as U+FFFD.
std::string jsonText(const Value& v, int indent = -1);

}  // namespace eng
