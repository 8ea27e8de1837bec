/*
 * Reads JSON text into a Value and writes a Value back as text. On the way in, Lexer cuts the
 * bytes into tokens and Parser pulls them one at a time, holding the nesting on a stack of its own
 * instead of the call stack; the first error stops it and is kept as a byte count and a message.
 * On the way out, toJson copies the Value into an nlohmann object, which does the formatting.
 * Lexer's methods share one reading position, so next_, read_ and current_ have to move in step.
 */
#include "engine/scene/json_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/compat/charconv.h"
#include "engine/core/utf8_text.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// The tokens of JSON text, and how error messages name them.
enum class Token : uint8_t {
    BeginArray,
    BeginObject,
    EndArray,
    EndObject,
    NameSeparator,
    ValueSeparator,
    True,
    False,
    Null,
    String,
    Unsigned,
    Integer,
    Float,
    EndOfInput,
    Error,
    LiteralOrValue,  // only as what was expected
    Nothing,         // no expectation
};

// The three number tokens share one name, so a message says "number literal" whichever type was
// scanned.
const char* tokenName(Token t) {
    switch (t) {
        case Token::True:
            return "true literal";
        case Token::False:
            return "false literal";
        case Token::Null:
            return "null literal";
        case Token::String:
            return "string literal";
        case Token::Unsigned:
        case Token::Integer:
        case Token::Float:
            return "number literal";
        case Token::BeginArray:
            return "'['";
        case Token::BeginObject:
            return "'{'";
        case Token::EndArray:
            return "']'";
        case Token::EndObject:
            return "'}'";
        case Token::NameSeparator:
            return "':'";
        case Token::ValueSeparator:
            return "','";
        case Token::Error:
            return "<parse error>";
        case Token::EndOfInput:
            return "end of input";
        case Token::LiteralOrValue:
            return "'[', '{', or a literal";
        case Token::Nothing:
            return "<uninitialized>";
    }
    return "unknown token";
}

// Indexed by the byte itself, so it covers 0 to 31 only; string() looks a name up after checking
// that c is below 0x20.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Reads JSON text one byte at a time, keeping count of the bytes read (the end of
// input counts as one) and the text of the token being read, so that an error names
// the place and shows what was read there. A byte may be put back once.
class Lexer {
public:
    // Lies outside 0..255, so the end cannot be mistaken for a byte of the text.
    static constexpr int kEnd = -1;

    // Keeps a pointer into the text without copying it, so the text must outlive the lexer.
    Lexer(std::string_view text, bool allowComments)
        : p_(reinterpret_cast<const unsigned char*>(text.data())),
          n_(text.size()),
          comments_(allowComments) {}

    // Skips blanks and, if allowed, comments, then picks the token by its first byte. The content
    // of a string is left in text(), that of a number in the accessor for the returned type. On
    // Error, errorText() holds the reason.
    Token scan() {
        // No byte has been read only before the first token, so a byte order mark is accepted at
        // the very start and nowhere else.
        if (read_ == 0 && !skipByteOrderMark()) {
            error_ = "invalid BOM; must be 0xEF 0xBB 0xBF if given";
            return Token::Error;
        }
        skipBlanks();
        // A loop, since several comments may follow one another. With comments not allowed, the
        // slash falls through to the invalid literal below.
        while (comments_ && current_ == '/') {
            if (!skipComment()) return Token::Error;
            skipBlanks();
        }
        switch (current_) {
            case '[':
                return Token::BeginArray;
            case ']':
                return Token::EndArray;
            case '{':
                return Token::BeginObject;
            case '}':
                return Token::EndObject;
            case ':':
                return Token::NameSeparator;
            case ',':
                return Token::ValueSeparator;
            case 't':
                return literal("true", Token::True);
            case 'f':
                return literal("false", Token::False);
            case 'n':
                return literal("null", Token::Null);
            case '"':
                return string();
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return number();
            // A NUL byte where a token would start counts as the end of input, so the text after
            // it is not parsed.
            case '\0':
            case kEnd:
                return Token::EndOfInput;
            default:
                error_ = "invalid literal";
                return Token::Error;
        }
    }

    size_t bytesRead() const { return read_; }
    const char* errorText() const { return error_; }
    // Handed out as a mutable reference so that the parser can move the string out; reset() clears
    // the buffer before the next string or number.
    std::string& text() { return buffer_; }
    int64_t integer() const { return integer_; }
    uint64_t unsignedInteger() const { return unsigned_; }
    double floating() const { return float_; }

    // What was read of the token, control bytes shown as <U+XXXX>.
    std::string tokenText() const {
        std::string out;
        const size_t end = tokenEnd();
        for (size_t i = tokenStart_; i < end; ++i) {
            const unsigned char c = p_[i];
            if (c <= 0x1F) {
                char shown[16];
                std::snprintf(shown, sizeof shown, "<U+%.4X>", static_cast<unsigned>(c));
                out += shown;
            } else {
                // Copied as it is, so the result may hold broken UTF-8; Parser::fail repairs the
                // whole message.
                out += static_cast<char>(c);
            }
        }
        return out;
    }

private:
    // Makes the next byte current and counts it. After unget() it delivers current_ again without
    // moving next_, since next_ already lies behind that byte.
    int get() {
        ++read_;
        if (putBack_) {
            putBack_ = false;
        } else if (next_ < n_) {
            current_ = p_[next_++];
        } else {
            current_ = kEnd;
            ++next_;  // past the end, so that a put-back end is read again as the end
        }
        return current_;
    }

    // Only the flag and the count change; next_ stays one past the byte put back. Code that jumps
    // ahead from next_ must therefore check putBack_ first.
    void unget() {
        putBack_ = true;
        --read_;
    }

    // The token text ends before a byte that was put back, and never includes the end.
    size_t tokenEnd() const {
        // For "12," the number scan has read the comma and put it back: next_ is 3, so the end is
        // 2. For "12" at the end of the text next_ is also 3, but min() already brings it to 2 and
        // nothing more is taken off.
        size_t end = std::min(next_, n_);
        if (putBack_ && current_ != kEnd) --end;
        return end;
    }

    // The token starts at the byte just read.
    void reset() {
        // Called for strings and numbers only, so an error in another token shows the text from
        // the last string or number on: for "[1, x]" the message quotes "1, x".
        buffer_.clear();
        tokenStart_ = next_ - 1;
    }

    bool skipByteOrderMark() {
        // Reads one byte to look for the mark and puts it back if it is something else. Once 0xEF
        // is seen the other two bytes must follow, as no JSON token starts with it.
        if (get() == 0xEF) return get() == 0xBB && get() == 0xBF;
        unget();
        return true;
    }

    static bool blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Leaves the first byte that is not blank in current_. At least one byte is always read, which
    // is what steps on from the previous token.
    void skipBlanks() {
        // A run of blanks at once, then byte by byte as ever.
        if (!putBack_) {
            const size_t from = next_;
            while (next_ < n_ && blank(p_[next_])) ++next_;
            read_ += next_ - from;
        }
        do {
            get();
        } while (blank(current_));
    }

    // Entered with the first slash already read. A line comment also ends at the end of input,
    // while a block comment that reaches it is an error.
    bool skipComment() {
        switch (get()) {
            case '/':
                for (;;) {
                    const int c = get();
                    if (c == '\n' || c == '\r' || c == kEnd || c == '\0') return true;
                }
            case '*':
                for (;;) {
                    const int c = get();
                    if (c == kEnd || c == '\0') {
                        error_ = "invalid comment; missing closing '*/'";
                        return false;
                    }
                    if (c == '*') {
                        if (get() == '/') return true;
                        unget();
                    }
                }
            default:
                error_ = "invalid comment; expecting '/' or '*' after '/'";
                return false;
        }
    }

    // Starts at the second letter, because scan() chose the word by its first. The byte after the
    // word is not checked here: in "truex" the x is refused as the next token.
    Token literal(std::string_view word, Token token) {
        for (size_t i = 1; i < word.size(); ++i) {
            if (get() != static_cast<unsigned char>(word[i])) {
                error_ = "invalid literal";
                return Token::Error;
            }
        }
        return token;
    }

    // Reads four hex digits, the highest first, or returns -1 at the first byte that is not one,
    // the end of input included. "00e9" gives 14 * 16 + 9 = 233.
    int hexDigits() {
        int code = 0;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const int c = get();
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else
                return -1;
            code += v << shift;
        }
        return code;
    }

    // Appends the code point as one to four bytes of UTF-8. U+00E9 takes the second branch: 0xC0 |
    // 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
    void addCodePoint(uint32_t cp) {
        if (cp < 0x80) {
            buffer_ += static_cast<char>(cp);
        } else if (cp <= 0x7FF) {
            buffer_ += static_cast<char>(0xC0 | (cp >> 6));
            buffer_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp <= 0xFFFF) {
            buffer_ += static_cast<char>(0xE0 | (cp >> 12));
            buffer_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buffer_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            buffer_ += static_cast<char>(0xF0 | (cp >> 18));
            buffer_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            buffer_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buffer_ += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Entered with the backslash read. The decoded character goes into buffer_, while tokenText()
    // still shows the escape as it was written.
    bool escape() {
        switch (get()) {
            case '"':
                buffer_ += '"';
                return true;
            case '\\':
                buffer_ += '\\';
                return true;
            case '/':
                buffer_ += '/';
                return true;
            case 'b':
                buffer_ += '\b';
                return true;
            case 'f':
                buffer_ += '\f';
                return true;
            case 'n':
                buffer_ += '\n';
                return true;
            case 'r':
                buffer_ += '\r';
                return true;
            case 't':
                buffer_ += '\t';
                return true;
            case 'u':
                break;
            default:
                error_ = "invalid string: forbidden character after backslash";
                return false;
        }
        constexpr const char* kHex = "invalid string: '\\u' must be followed by 4 hex digits";
        const int first = hexDigits();
        if (first < 0) {
            error_ = kHex;
            return false;
        }
        uint32_t cp = static_cast<uint32_t>(first);
        if (first >= 0xD800 && first <= 0xDBFF) {
            if (get() != '\\' || get() != 'u') {
                error_ = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                return false;
            }
            const int second = hexDigits();
            if (second < 0) {
                error_ = kHex;
                return false;
            }
            if (second < 0xDC00 || second > 0xDFFF) {
                error_ = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                return false;
            }
            // The constant removes both surrogate bases and adds 0x10000 in one step: (0xD800 <<
            // 10) + 0xDC00 - 0x10000 is 0x35FDC00. For D83D DE00 the sum is 0x361D200, which
            // leaves 0x1F600.
            cp = (static_cast<uint32_t>(first) << 10) + static_cast<uint32_t>(second) - 0x35FDC00u;
        } else if (first >= 0xDC00 && first <= 0xDFFF) {
            error_ = "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";
            return false;
        }
        addCodePoint(cp);
        return true;
    }

    // The bytes after a UTF-8 lead byte, each within its range.
    bool utf8(int lead) {
        int more = 0;
        // The range allowed for the next byte. Only the first byte after the lead can have a
        // narrower one, so the loop widens it again after each byte.
        int low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            // The narrowed ranges keep out what the bit pattern alone would let through: overlong
            // forms after 0xE0 and 0xF0, surrogates after 0xED, and values above U+10FFFF after
            // 0xF4.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            error_ = "invalid string: ill-formed UTF-8 byte";
            return false;
        }
        buffer_ += static_cast<char>(lead);
        for (int i = 0; i < more; ++i) {
            const int c = get();
            // The end of input is -1 and so below every range: a sequence cut short fails here
            // too.
            if (c < low || c > high) {
                error_ = "invalid string: ill-formed UTF-8 byte";
                return false;
            }
            buffer_ += static_cast<char>(c);
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    // Entered with the opening quote read. The quote is part of the token text shown in errors but
    // not of buffer_, which collects the decoded content.
    Token string() {
        reset();
        for (;;) {
            // A run of plain bytes at once.
            if (!putBack_) {
                size_t run = next_;
                while (run < n_ && p_[run] >= 0x20 && p_[run] < 0x80 && p_[run] != '"' && p_[run] != '\\')
                    ++run;
                // The jump has to leave the same state as that many get() calls would: the count,
                // the position and the last byte read.
                if (run > next_) {
                    buffer_.append(reinterpret_cast<const char*>(p_ + next_), run - next_);
                    read_ += run - next_;
                    next_ = run;
                    current_ = p_[run - 1];
                }
            }
            const int c = get();
            if (c == kEnd) {
                error_ = "invalid string: missing closing quote";
                return Token::Error;
            }
            if (c == '"') return Token::String;
            if (c == '\\') {
                if (!escape()) return Token::Error;
            } else if (c < 0x20) {
                static thread_local std::string message;
                message = std::string("invalid string: control character U+00") + "0123456789ABCDEF"[c >> 4] +
                          "0123456789ABCDEF"[c & 15] + " (" + kControlNames[c] +
                          ") must be escaped to \\u00" + "0123456789ABCDEF"[c >> 4] +
                          "0123456789ABCDEF"[c & 15];
                const char* shortForm = c == '\b'   ? " or \\b"
                                        : c == '\t' ? " or \\t"
                                        : c == '\n' ? " or \\n"
                                        : c == '\f' ? " or \\f"
                                        : c == '\r' ? " or \\r"
                                                    : "";
                message += shortForm;
                error_ = message.c_str();
                return Token::Error;
            } else if (c >= 0x80) {
                if (!utf8(c)) return Token::Error;
            } else {
                buffer_ += static_cast<char>(c);
            }
        }
    }

    static bool digit(int c) { return c >= '0' && c <= '9'; }

    // Reads on past a run of digits; the byte after them, as get() gives it.
    int afterDigits() {
        // With a byte put back, next_ lies behind it and the jump would skip over that byte, so
        // then the loop below does all the work.
        if (!putBack_) {
            const size_t from = next_;
            while (next_ < n_ && digit(p_[next_])) ++next_;
            read_ += next_ - from;
        }
        int c;
        while (digit(c = get())) {
        }
        return c;
    }

    // Checks the grammar byte by byte first and converts afterwards. A plain number is Unsigned, a
    // leading minus makes it Integer, and a fraction or an exponent makes it Float.
    Token number() {
        reset();
        Token type = Token::Unsigned;
        int c = current_;
        if (c == '-') {
            type = Token::Integer;
            c = get();
            if (!digit(c)) {
                error_ = "invalid number; expected digit after '-'";
                return Token::Error;
            }
        }
        // After a leading zero no further digit is taken: "01" ends as 0, and the 1 becomes a
        // token of its own, which the parser refuses.
        if (c != '0')
            c = afterDigits();
        else
            c = get();
        if (c == '.') {
            type = Token::Float;
            if (!digit(get())) {
                error_ = "invalid number; expected digit after '.'";
                return Token::Error;
            }
            c = afterDigits();
        }
        if (c == 'e' || c == 'E') {
            type = Token::Float;
            c = get();
            if (c == '+' || c == '-') {
                if (!digit(get())) {
                    error_ = "invalid number; expected digit after exponent sign";
                    return Token::Error;
                }
            } else if (!digit(c)) {
                error_ = "invalid number; expected '+', '-', or digit after exponent";
                return Token::Error;
            }
            afterDigits();
        }
        // The byte after the number belongs to the next token. This must come before tokenEnd(),
        // which would otherwise count that byte as part of the number.
        unget();
        const char* first = reinterpret_cast<const char*>(p_ + tokenStart_);
        const char* last = reinterpret_cast<const char*>(p_ + tokenEnd());
        if (type == Token::Unsigned) {
            // An integer that does not fit 64 bits falls through to the conversion to double:
            // 18446744073709551616, one above the largest uint64_t, comes back as a Float.
            const auto r = std::from_chars(first, last, unsigned_);
            if (r.ec == std::errc()) return Token::Unsigned;
        } else if (type == Token::Integer) {
            const auto r = std::from_chars(first, last, integer_);
            if (r.ec == std::errc()) return Token::Integer;
        }
        const auto r = std::from_chars(first, last, float_);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond double range either way: what strtod makes of it (infinity or a
            // value near 0), as a C library reads numbers.
            const std::string copy(first, last);
            float_ = std::strtod(copy.c_str(), nullptr);
        }
        return Token::Float;
    }

    const unsigned char* p_;
    size_t n_;
    bool comments_;
    size_t next_ = 0;  // the next byte to read
    size_t read_ = 0;  // bytes read, the end counting as one
    // The last byte read, or kEnd; it stays in place after unget() so that get() can deliver it
    // again.
    int current_ = kEnd;
    bool putBack_ = false;
    size_t tokenStart_ = 0;
    std::string buffer_;
    // Points to a string literal or to the thread-local message in string(), so it is not owned.
    const char* error_ = "";
    // Of the three numbers only the one matching the last number token is current; the others may
    // be left from earlier tokens.
    int64_t integer_ = 0;
    uint64_t unsigned_ = 0;
    double float_ = 0.0;
};

// Reads one document into a Value: containers collect their entries on two stacks
// (array entries, object members) and take them over when they close.
class Parser {
public:
    Parser(std::string_view text, bool allowComments) : lexer_(text, allowComments) {}

    // Anything but the end after the document is an error too. fail() returns true, so it can
    // record the error inside the condition. out is assigned only on success, and error may be
    // null.
    bool parse(Value& out, JsonError* error) {
        if (!document() || (next() != Token::EndOfInput && fail(Token::EndOfInput, "value"))) {
            if (error) *error = std::move(error_);
            return false;
        }
        out = std::move(result_);
        return true;
    }

private:
    struct Open {
        bool isArray;
        // The size of the stack when the container opened; the entries from here to the top are
        // its own.
        size_t first;  // in items_ or members_
    };

    Token next() { return token_ = lexer_.scan(); }

    // Records a syntax error at the token just read; always true (for use in conditions).
    bool fail(Token expected, const char* context) {
        std::string message = std::string("syntax error while parsing ") + context + " - ";
        if (token_ == Token::Error)
            message += std::string(lexer_.errorText()) + "; last read: '" + lexer_.tokenText() + "'";
        else
            message += std::string("unexpected ") + tokenName(token_);
        if (expected != Token::Nothing) message += std::string("; expected ") + tokenName(expected);
        error_.byte = lexer_.bytesRead();
        error_.message = toValidUtf8(message);
        return true;
    }

    // Puts a finished value where it belongs: as the result if nothing is open, on the array
    // stack, or into the last member, whose key member() has already pushed.
    void add(Value v) {
        if (open_.empty())
            result_ = std::move(v);
        else if (open_.back().isArray)
            items_.push_back(std::move(v));
        else
            members_.back().value = std::move(v);
    }

    // Refuses one level more than kMaxJsonDepth, reporting byte 0 instead of a position. The limit
    // also bounds how deep toJson recurses for a parsed value.
    bool deeper(bool isArray) {
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            error_.byte = 0;
            error_.message = "brackets nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        open_.push_back({isArray, isArray ? items_.size() : members_.size()});
        return true;
    }

    // In "[1,[2,3]]" the inner array opens with first at 1. When it closes, items_ holds 1, 2, 3;
    // the last two move into the new array, the stack shrinks to 1 entry, and the array is added
    // as the second.
    void closeArray() {
        const size_t first = open_.back().first;
        // Popped before add(), which would otherwise put the array into itself instead of the
        // container around it.
        open_.pop_back();
        Value::Array entries(std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(first)),
                             std::make_move_iterator(items_.end()));
        items_.resize(first);
        add(Value(std::move(entries)));
    }

    // Works as closeArray does, on the member stack. The members are passed on in the order of the
    // text, repeated keys included.
    void closeObject() {
        const size_t first = open_.back().first;
        open_.pop_back();
        Value::Object entries(std::make_move_iterator(members_.begin() + static_cast<std::ptrdiff_t>(first)),
                              std::make_move_iterator(members_.end()));
        members_.resize(first);
        add(Value::objectOf(std::move(entries)));
    }

    // A key and its separator, the key's token just read.
    bool member() {
        if (token_ != Token::String) return !fail(Token::String, "object key");
        // The value is null for now; add() fills it in once it is complete, even if that is after
        // a whole nested container.
        members_.push_back({std::move(lexer_.text()), Value()});
        if (next() != Token::NameSeparator) return !fail(Token::NameSeparator, "object separator");
        // Reads the first token of the value, as document() expects to find it in token_ on its
        // next round.
        next();
        return true;
    }

    // Each round takes one value and then what follows it. Leaving the switch with break means a
    // value is complete; continue means token_ already holds the start of the next one. An opening
    // bracket only pushes a level, so nesting uses no recursion.
    bool document() {
        next();
        bool afterValue = false;  // a value has just been read: on to what follows it
        for (;;) {
            if (!afterValue) {
                switch (token_) {
                    case Token::BeginObject:
                        if (!deeper(false)) return false;
                        // The empty container is handled apart, because after the bracket a key or
                        // value is otherwise required. That is also why a trailing comma, as in
                        // "[1,]", is an error.
                        if (next() == Token::EndObject) {
                            closeObject();
                            break;
                        }
                        if (!member()) return false;
                        continue;
                    case Token::BeginArray:
                        if (!deeper(true)) return false;
                        if (next() == Token::EndArray) {
                            closeArray();
                            break;
                        }
                        continue;
                    case Token::Float:
                        // The lexer turns a number such as 1e400 into infinity, which JSON cannot
                        // express; a tiny one such as 1e-400 passes as a value near 0.
                        if (!std::isfinite(lexer_.floating())) {
                            error_.byte = lexer_.bytesRead();
                            error_.message =
                                toValidUtf8("number overflow parsing '" + lexer_.tokenText() + "'");
                            return false;
                        }
                        add(Value(lexer_.floating()));
                        break;
                    case Token::False:
                        add(Value(false));
                        break;
                    case Token::True:
                        add(Value(true));
                        break;
                    case Token::Null:
                        add(Value());
                        break;
                    case Token::Integer:
                        add(Value(lexer_.integer()));
                        break;
                    case Token::Unsigned:
                        add(Value(lexer_.unsignedInteger()));
                        break;
                    case Token::String:
                        add(Value(std::move(lexer_.text())));
                        break;
                    case Token::Error:
                        fail(Token::Nothing, "value");
                        return false;
                    default:
                        fail(Token::LiteralOrValue, "value");
                        return false;
                }
            }
            afterValue = false;
            // The outermost value is complete; parse() then checks that nothing follows it.
            if (open_.empty()) return true;
            if (open_.back().isArray) {
                if (next() == Token::ValueSeparator) {
                    next();
                    continue;
                }
                if (token_ == Token::EndArray) {
                    closeArray();
                    // The closed container is itself a value of the one around it, so the next
                    // round skips the switch and looks for a separator or a closing bracket.
                    afterValue = true;
                    continue;
                }
                fail(Token::EndArray, "array");
                return false;
            }
            if (next() == Token::ValueSeparator) {
                next();
                if (!member()) return false;
                continue;
            }
            if (token_ == Token::EndObject) {
                closeObject();
                afterValue = true;
                continue;
            }
            fail(Token::EndObject, "object");
            return false;
        }
    }

    Lexer lexer_;
    Token token_ = Token::Nothing;
    std::vector<Open> open_;
    std::vector<Value> items_;
    std::vector<Value::Member> members_;
    Value result_;
    JsonError error_;
};

// Copies the Value depth first, one call per level. Signed and unsigned integers keep their own
// type, so large unsigned values are not turned into doubles.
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
            // Made an array explicitly, because a default Json is null and an empty array would be
            // written as such; the same holds for the object below.
            Json out = Json::array();
            for (const Value& e : v.items()) out.push_back(toJson(e));
            return out;
        }
        case Value::Kind::Object: {
            Json out = Json::object();
            // If a key occurs twice, the later value replaces the earlier one. nlohmann::json
            // sorts its keys, so the order of the members is not kept in the text.
            for (const auto& m : v.members()) out[m.key] = toJson(m.value);
            return out;
        }
    }
    return Json();
}

}  // namespace

// On failure out keeps its former value; the error is filled in if a place for it is given.
bool parseJson(std::string_view text, Value& out, JsonError* error, bool allowComments) {
    return Parser(text, allowComments).parse(out, error);
}

// Comments are allowed in these files. Missing stands for any failure to open the file, and an
// empty file is Invalid, since a document needs a value. The syntax error itself is not passed on.
JsonFile readJsonSettingsFile(const std::filesystem::path& file, Value& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return JsonFile::Missing;
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseJson(text, out, nullptr, true) ? JsonFile::Read : JsonFile::Invalid;
}

// A negative indent gives a single line. Text beyond ASCII is written as it is, and invalid UTF-8
// is replaced where dump() would by default throw.
std::string jsonText(const Value& v, int indent) {
    return toJson(v).dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace eng
