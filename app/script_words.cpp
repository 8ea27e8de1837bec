/*
 * Splits a line in one pass over its characters, with one flag for being inside quotes and one for
 * having begun a word.
 */
#include "app/script_words.h"

namespace app {

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Other backslashes stay as they are, so "C:\dir" in quotes keeps its own.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            // Set by the quote itself, so "" yields an empty word. Quotes may also sit inside a
            // word: a"b c"d is the single word ab cd.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            // A '#' starts a comment at the beginning of a word; in a#b it is an ordinary
            // character.
            inWord = false;
        } else if (c == '#' && !inWord) {
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated double quote";
        return false;
    }
    if (inWord) words.push_back(word);
    return true;
}

}  // namespace app
