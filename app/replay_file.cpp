/*
 * Turns a replay into text and back: the writers build header, step, hash and end lines, and
 * Reader parses them line by line into a Replay. readReplay empties the result, then read checks
 * the format line, takes the header up to "start" and sends the later lines to the end, hash or
 * step branch. All input passes through next, which limits and counts it, so that fail can name
 * the line. Writers and reader share the name tables and must agree on the order of words, so a
 * change to one side needs the other. The error string doubles as the reader's failure flag.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "app/parse_number.h"
#include "engine/core/compat/charconv.h"
#include "engine/core/input_excerpt.h"

#ifndef TIDEBITE_VERSION
// Used where the build defines no version; it is a single word, as readHeader wants for the
// version line.
#define TIDEBITE_VERSION "unknown"
#endif

namespace app {

namespace {

using Kind = eng::InputEvent::Kind;

// Checked in next before a byte is added, so a line of exactly 4 MiB passes and a longer one is
// never held whole in memory.
constexpr size_t kMaxLine = 4u << 20;
// Counts line ends too; the first byte past 268435456 stops the reading.
constexpr uint64_t kMaxFileBytes = 256u << 20;
constexpr size_t kMaxEventsPerTick = 4096;
constexpr size_t kMaxStoreEntries = 10000;
// readStore's message spells 1024 out, as event does 10^7 and readStep 16384, so a changed limit
// needs its text changed too.
constexpr size_t kMaxKeyBytes = 1024;
constexpr float kMaxCoordinate = 1e7f;
constexpr int kMaxScreen = 16384;

// An entry's index is the event's code, and ReplayPlayer casts that code to eng::Key, so the order
// must follow the enum: "d" reads as code 2.
const char* const kKeyNames[] = {"back", "space", "d"};
// Pad codes are indexes as well ("rise" is 2); another order would give the names in existing
// files other codes.
const char* const kPadNames[] = {"attack", "jump", "rise", "dive", "pause"};

// The words of an event that carry no numbers.
struct Plain {
    Kind kind;
    const char* text;
};
// Used both ways: event compares the whole text of an event with these, and appendEventText looks
// up the kind. A kind listed here does not reach the switch there.
constexpr Plain kPlain[] = {
    {Kind::MouseDown, "mouse down"}, {Kind::MouseUp, "mouse up"},         {Kind::Suspend, "suspend"},
    {Kind::FocusLost, "focus lost"}, {Kind::FocusGained, "focus gained"}, {Kind::Hidden, "hidden"},
    {Kind::Shown, "shown"}};

// Plain to_chars gives the shortest text that reads back as the same float, where std::to_string
// stops at six decimals: 1e-7f stays "1e-07" and does not become "0.000000".
std::string number(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Runs of blanks and tabs count as one gap, and a blank text gives an empty list, so callers test
// the size before they index.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // After trailing blanks `start` is at the end of the text; this test keeps an empty word
        // out of the list.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// What follows the first `n` words of `text` and the blank after them.
std::string afterWords(const std::string& text, int n) {
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    }
    // `i` stands on the blank that ends the last skipped word. Just that one is dropped and
    // further blanks belong to the result: "store int 5  a" with n = 3 gives " a".
    return i + 1 < text.size() ? text.substr(i + 1) : "";
}

// Reads one file; every error names its line.
class Reader {
public:
    // Holds references to the stream and the error text, so both must outlive the reader. `error`
    // must come in empty, because failed() takes text in it for a failure.
    Reader(std::istream& in, const std::string& name, std::string& error)
        : in_(in), name_(eng::excerpt(name)), error_(error) {}

    bool read(Replay& r) {
        std::string line;
        if (!next(line)) return failed() || fail("an empty file, not a replay");
        if (line != "tidebite replay " + std::to_string(kReplayFormatVersion)) {
            // A first line of three words that begins "tidebite replay" gets its own message:
            // "tidebite replay 2" is reported as format version '2', not as some other kind of
            // file.
            const std::vector<std::string> w = words(line);
            if (w.size() == 3 && w[0] == "tidebite" && w[1] == "replay")
                return fail("a replay of format version '" + eng::excerpt(w[2]) +
                            "'; this build reads version " + std::to_string(kReplayFormatVersion));
            return fail("not a replay (it begins with '" + eng::excerpt(line) + "')");
        }
        if (!readHeader(r.header)) return false;
        bool ended = false;
        while (next(line)) {
            // Stands before the skip of blank lines, so even a blank line after "end 300" is
            // refused. The newline that closes the end line starts no new line.
            if (ended) return fail("a line after the end line");
            const std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            if (w[0] == "end") {
                if (w.size() != 2 || !tick(w[1], r.endTick)) return fail("expected 'end TICK'");
                // lastTick_ covers steps and hashes alike: after "hash 120 ..." an "end 119" is
                // refused and "end 120" passes.
                if (r.endTick < lastTick_)
                    return fail("the end comes before tick " + std::to_string(lastTick_));
                ended = true;
            } else if (w[0] == "hash") {
                if (!readHash(w, r)) return false;
            } else {
                if (!readStep(line, r)) return false;
            }
        }
        // An error in next ends the loop too; without this test the missing end line would be
        // reported over the real cause.
        if (failed()) return false;
        if (!ended) return fail("the file ends without its end line (cut short?)");
        return true;
    }

private:
    // Tells an error from a plain end of the file after next has returned false.
    bool failed() { return !error_.empty(); }

    bool fail(const std::string& what) {
        error_ = name_ + ":" + std::to_string(std::max(line_, 1)) + ": " + what;
        return false;
    }

    // The next line without its end; false at the end of the file or on an error
    // (error_ set then).
    bool next(std::string& line) {
        line.clear();
        char c = 0;
        // Tells a blank line, whose newline was read, from the end of the file, where nothing was.
        // A last line without a newline is still returned.
        bool any = false;
        while (in_.get(c)) {
            any = true;
            if (++bytes_ > kMaxFileBytes) {
                // line_ normally goes up once the line is complete; here it goes up early so that
                // the error names the line being read.
                ++line_;
                return fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
            }
            if (c == '\n') break;
            if (line.size() == kMaxLine) {
                ++line_;
                return fail("the line is longer than " + std::to_string(kMaxLine >> 20) + " MiB");
            }
            line += c;
        }
        if (!any) return false;
        ++line_;
        // Accepts CR LF line ends; a carriage return anywhere else is refused below as a control
        // byte.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (size_t i = 0; i < line.size(); ++i) {
            // Where char is signed, a byte of 0x80 or more would be negative and count as below
            // 0x20. Unsigned, UTF-8 text passes and only control bytes other than tab are refused.
            const auto b = static_cast<unsigned char>(line[i]);
            if ((b < 0x20 && b != '\t') || b == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02x", b);
                return fail(std::string("a byte ") + hex + " at column " + std::to_string(i + 1) +
                            " (a replay is text)");
            }
        }
        return true;
    }

    bool readHeader(ReplayHeader& h) {
        std::string line;
        // One flag for each header word numbered below; a new word needs a number there and room
        // here.
        bool seen[7] = {};
        while (next(line)) {
            const std::vector<std::string> w = words(line);
            if (w.empty()) continue;
            const std::string& k = w[0];
            if (k == "start") {
                if (w.size() != 1) return fail("expected 'start' alone");
                // Seed and scene are required. Without the other lines the defaults of
                // ReplayHeader stand, such as a screen of 800 x 480.
                if (!seen[1] || !seen[2]) return fail("the header names no seed or no scene");
                return true;
            }
            // Handled apart because store lines may repeat and their key may hold blanks, which
            // the fixed word count below would refuse.
            if (k == "store") {
                if (!readStore(line, h)) return false;
                continue;
            }
            const int at = k == "version"    ? 0
                           : k == "seed"     ? 1
                           : k == "scene"    ? 2
                           : k == "platform" ? 3
                           : k == "pointer"  ? 4
                           : k == "screen"   ? 5
                           : k == "ads"      ? 6
                                             : -1;
            if (at < 0) return fail("unknown header line '" + eng::excerpt(k) + "'");
            if (seen[at]) return fail("a second '" + k + "' line");
            seen[at] = true;
            // A value is one word, so "scene two words" is refused.
            const size_t want = k == "screen" ? 3 : 2;
            if (w.size() != want) return fail("expected '" + k + (want == 3 ? " WIDTH HEIGHT'" : " VALUE'"));
            bool ok = true;
            if (k == "version") h.version = w[1];
            if (k == "seed") ok = parseNumber(w[1], h.seed);
            if (k == "scene") h.scene = w[1];
            if (k == "platform") ok = eng::parsePlatform(w[1], h.platform);
            if (k == "pointer") ok = eng::parsePointer(w[1], h.pointer);
            if (k == "ads") {
                ok = w[1] == "online" || w[1] == "offline";
                h.adsOnline = w[1] == "online";
            }
            if (k == "screen") ok = screen(w[1], w[2], h.width, h.height);
            if (!ok) return fail("bad " + k + " '" + eng::excerpt(line.substr(k.size() + 1)) + "'");
        }
        return failed() ? false : fail("the file ends in its header (no start line)");
    }

    bool readStore(const std::string& line, ReplayHeader& h) {
        // store int|float VALUE KEY: the key is the rest of the line, blanks and all.
        const std::vector<std::string> w = words(line);
        // The fourth word is the start of the key, so a key made only of blanks fails here.
        if (w.size() < 4) return fail("expected 'store int|float VALUE KEY'");
        if (h.store.size() == kMaxStoreEntries)
            return fail("more than " + std::to_string(kMaxStoreEntries) + " stored settings");
        eng::SettingsStore::Entry e;
        if (w[1] == "int") {
            if (!parseNumber(w[2], e.intValue)) return fail("bad int '" + eng::excerpt(w[2]) + "'");
        } else if (w[1] == "float") {
            e.isFloat = true;
            if (!parseNumber(w[2], e.floatValue)) return fail("bad float '" + eng::excerpt(w[2]) + "'");
        } else {
            return fail("expected int or float, got '" + eng::excerpt(w[1]) + "'");
        }
        // w[3] would cut the key at its first blank; from "store int 5 my key" this takes "my
        // key".
        e.key = afterWords(line, 3);
        if (e.key.empty() || e.key.size() > kMaxKeyBytes) return fail("a stored key of 1 to 1024 bytes");
        h.store.push_back(std::move(e));
        return true;
    }

    // Parsing as unsigned refuses a minus sign, and the limit is 60 * 60 * 60 * 24 = 5184000. Zero
    // passes here and is refused by readStep itself. `out` changes only on success.
    bool tick(const std::string& text, uint64_t& out) {
        uint64_t t = 0;
        if (!parseNumber(text, t) || t > kMaxReplayTicks) return false;
        out = t;
        return true;
    }

    static bool coordinate(const std::string& text, float& out) {
        float v = 0;
        // from_chars also reads "inf" and "nan". Comparing nan with the limit gives false, so the
        // limit alone would let it through.
        if (!parseNumber(text, v) || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        out = v;
        return true;
    }

    static bool screen(const std::string& w, const std::string& h, int& width, int& height) {
        int x = 0, y = 0;
        // Both numbers are checked before either is stored, so a bad height leaves the width as it
        // was.
        if (!parseNumber(w, x) || !parseNumber(h, y) || x < 1 || y < 1 || x > kMaxScreen || y > kMaxScreen)
            return false;
        width = x;
        height = y;
        return true;
    }

    bool readHash(const std::vector<std::string>& w, Replay& r) {
        ReplayCheck c;
        // Kept so that a mismatch found while playing can name this line of the file.
        c.line = line_;
        if (w.size() < 3 || !tick(w[1], c.tick)) return fail("expected 'hash TICK TOTAL TOKEN...'");
        const auto [p, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), c.total, 16);
        // The length test stops longer runs of leading zeros, which from_chars would take; fewer
        // than 16 digits are accepted.
        if (ec != std::errc() || p != w[2].data() + w[2].size() || w[2].size() > 16)
            return fail("bad hash '" + eng::excerpt(w[2]) + "'");
        // Ticks must rise strictly, because ReplayPlayer walks the list once with a cursor; the
        // same tick twice is refused too.
        if (!r.checks.empty() && c.tick <= r.checks.back().tick)
            return fail("hash of tick " + std::to_string(c.tick) + " after that of tick " +
                        std::to_string(r.checks.back().tick));
        for (size_t i = 3; i < w.size(); ++i) {
            const std::string& t = w[i];
            // A token is four lowercase hex digits, a colon and then any number of such digits:
            // "0a1f:3c" passes, "0A1F:3c" does not.
            bool ok = t.size() >= 5 && t[4] == ':';
            for (size_t j = 0; ok && j < t.size(); ++j)
                ok = j == 4 || (t[j] >= '0' && t[j] <= '9') || (t[j] >= 'a' && t[j] <= 'f');
            if (!ok) return fail("bad object digest '" + eng::excerpt(t) + "'");
            c.objects.push_back(t);
        }
        lastTick_ = std::max(lastTick_, c.tick);
        r.checks.push_back(std::move(c));
        return true;
    }

    bool readStep(const std::string& line, Replay& r) {
        const size_t space = line.find_first_of(" \t");
        ReplayStep s;
        if (space == std::string::npos || !tick(line.substr(0, space), s.tick))
            return fail("expected 'TICK EVENT; ...', 'hash' or 'end', got '" + eng::excerpt(line) + "'");
        if (s.tick == 0) return fail("ticks count from 1");
        // An equal tick fails as well, so all events of one frame must share a line.
        if (!r.steps.empty() && s.tick <= r.steps.back().tick)
            return fail("tick " + std::to_string(s.tick) + " after tick " +
                        std::to_string(r.steps.back().tick));
        // Takes the text between semicolons piece by piece. For the last piece `semi` is the
        // line's size, `at` becomes size + 1 and the loop ends. Empty pieces, as in "5 key down
        // d;;", are skipped.
        size_t at = space + 1;
        while (at <= line.size()) {
            size_t semi = line.find(';', at);
            if (semi == std::string::npos) semi = line.size();
            const std::vector<std::string> w = words(line.substr(at, semi - at));
            at = semi + 1;
            if (w.empty()) continue;
            if (s.events.size() == kMaxEventsPerTick)
                return fail("more than " + std::to_string(kMaxEventsPerTick) + " events in one tick");
            if (w[0] == "screen") {
                // The size goes into the step and not among its events, so its place between them
                // does not count, and a second one on the line replaces the first.
                if (w.size() != 3 || !screen(w[1], w[2], s.screen.x, s.screen.y))
                    return fail("expected 'screen WIDTH HEIGHT' of 1 to 16384 pixels");
                continue;
            }
            eng::InputEvent e;
            if (!event(w, e)) return false;
            s.events.push_back(e);
        }
        lastTick_ = std::max(lastTick_, s.tick);
        r.steps.push_back(std::move(s));
        return true;
    }

    bool event(const std::vector<std::string>& w, eng::InputEvent& e) {
        std::string joined;
        // Single blanks let "mouse   down" match the table. The whole text has to match, so "mouse
        // down 3" ends as an unknown event.
        for (const std::string& x : w) joined += (joined.empty() ? "" : " ") + x;
        for (const Plain& p : kPlain) {
            if (joined == p.text) {
                e.kind = p.kind;
                return true;
            }
        }
        const std::string& what = w[0];
        const std::string how = w.size() > 1 ? w[1] : "";
        if (what == "touch" && (how == "down" || how == "move" || how == "up")) {
            e.kind = how == "down" ? Kind::TouchDown : how == "move" ? Kind::TouchMove : Kind::TouchUp;
            // The kind is already set when a number fails, but readStep then stops without storing
            // the event, so a half-filled one is not kept.
            if (w.size() != 5 || !parseNumber(w[2], e.finger) || !coordinate(w[3], e.position.x) ||
                !coordinate(w[4], e.position.y))
                return fail("expected 'touch " + how + " FINGER X Y' (pixels within 10^7), got '" +
                            eng::excerpt(joined) + "'");
            return true;
        }
        if ((what == "mouse" && how == "move") || (what == "control" && (how == "down" || how == "up"))) {
            e.kind = what == "mouse" ? Kind::MouseMove : how == "down" ? Kind::ControlDown : Kind::ControlUp;
            if (w.size() != 4 || !coordinate(w[2], e.position.x) || !coordinate(w[3], e.position.y))
                return fail("expected '" + what + " " + how + " X Y' (pixels within 10^7), got '" +
                            eng::excerpt(joined) + "'");
            return true;
        }
        if ((what == "key" || what == "pad") && (how == "down" || how == "up")) {
            const bool key = what == "key";
            e.kind = key ? (how == "down" ? Kind::KeyDown : Kind::KeyUp)
                         : (how == "down" ? Kind::PadDown : Kind::PadUp);
            const char* const* names = key ? kKeyNames : kPadNames;
            const size_t count = key ? std::size(kKeyNames) : std::size(kPadNames);
            // With a wrong number of words the loop is skipped and the error follows, so w[2] is
            // read only when it exists.
            for (size_t i = 0; w.size() == 3 && i < count; ++i) {
                if (w[2] == names[i]) {
                    e.code = static_cast<uint8_t>(i);
                    return true;
                }
            }
            return fail(std::string("expected '") + what + " " + how + " " +
                        (key ? "back|space|d" : "attack|jump|rise|dive|pause") + "', got '" +
                        eng::excerpt(joined) + "'");
        }
        return fail("unknown event '" + eng::excerpt(joined) + "'");
    }

    std::istream& in_;
    std::string name_;
    std::string& error_;
    // Lines finished so far, which is the current line's number once next has returned.
    int line_ = 0;
    uint64_t bytes_ = 0;
    uint64_t lastTick_ = 0;
};

}  // namespace

const char* buildVersion() { return TIDEBITE_VERSION; }

// Has to write what readHeader accepts, so version and scene must be single words. The key ends a
// store line because it may hold blanks.
std::string headerText(const ReplayHeader& h) {
    std::string s = "tidebite replay " + std::to_string(kReplayFormatVersion) + "\n";
    s += "version " + h.version + "\n";
    s += "seed " + std::to_string(h.seed) + "\n";
    s += "scene " + h.scene + "\n";
    s += std::string("platform ") + eng::platformName(h.platform) + "\n";
    s += std::string("pointer ") + eng::pointerName(h.pointer) + "\n";
    s += "screen " + std::to_string(h.width) + " " + std::to_string(h.height) + "\n";
    s += std::string("ads ") + (h.adsOnline ? "online" : "offline") + "\n";
    for (const auto& e : h.store)
        s += "store " + (e.isFloat ? "float " + number(e.floatValue) : "int " + std::to_string(e.intValue)) +
             " " + e.key + "\n";
    return s + "start\n";
}

namespace {

// Gives the same text as number() without making a string on the way.
void appendNumber(std::string& out, float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class Int>
void appendInteger(std::string& out, Int v) {
    // Enough for any 64-bit integer, whose longest text has 20 characters.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendPoint(std::string& out, glm::vec2 p) {
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
}

}  // namespace

void appendEventText(std::string& out, const eng::InputEvent& e) {
    for (const Plain& p : kPlain)
        if (p.kind == e.kind) {
            out += p.text;
            return;
        }
    const auto name = [](const char* const* names, size_t count, uint8_t code) {
        // Keeps the lookup inside the table: a code past its end is written as the first name,
        // "back" or "attack".
        return code < count ? names[code] : names[0];
    };
    const auto finger = [&](const char* words) {
        out += words;
        appendInteger(out, e.finger);
        out += ' ';
        appendPoint(out, e.position);
    };
    const auto at = [&](const char* words) {
        out += words;
        appendPoint(out, e.position);
    };
    switch (e.kind) {
        case Kind::TouchDown:
            return finger("touch down ");
        case Kind::TouchMove:
            return finger("touch move ");
        case Kind::TouchUp:
            return finger("touch up ");
        case Kind::MouseMove:
            return at("mouse move ");
        case Kind::ControlDown:
            return at("control down ");
        case Kind::ControlUp:
            return at("control up ");
        case Kind::KeyDown:
            out += "key down ";
            out += name(kKeyNames, std::size(kKeyNames), e.code);
            return;
        case Kind::KeyUp:
            out += "key up ";
            out += name(kKeyNames, std::size(kKeyNames), e.code);
            return;
        case Kind::PadDown:
            out += "pad down ";
            out += name(kPadNames, std::size(kPadNames), e.code);
            return;
        case Kind::PadUp:
            out += "pad up ";
            out += name(kPadNames, std::size(kPadNames), e.code);
            return;
        // Adds nothing for a kind without text; in a step line that leaves an empty piece, which
        // readStep skips.
        default:
            return;
    }
}

std::string eventText(const eng::InputEvent& e) {
    std::string out;
    appendEventText(out, e);
    return out;
}

// The step must hold a screen size or an event, since readStep refuses a bare tick. The first item
// follows a blank and later ones "; ", as in "12 screen 800 480; key down space".
void appendStepLine(std::string& out, const ReplayStep& s) {
    appendInteger(out, s.tick);
    const char* sep = " ";
    if (s.screen.x > 0) {
        out += " screen ";
        appendInteger(out, s.screen.x);
        out += ' ';
        appendInteger(out, s.screen.y);
        sep = "; ";
    }
    for (const eng::InputEvent& e : s.events) {
        out += sep;
        appendEventText(out, e);
        sep = "; ";
    }
    out += '\n';
}

std::string stepLine(const ReplayStep& s) {
    std::string line;
    appendStepLine(line, s);
    return line;
}

void appendHashLine(std::string& out, uint64_t tick, uint64_t total,
                    const std::vector<std::string>& objects) {
    // Room for 16 digits and the closing zero. The padding keeps the width fixed: 255 becomes
    // 00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(total));
    out += "hash ";
    appendInteger(out, tick);
    out += ' ';
    out += hex;
    // Tokens go out as given, so they must already have the form readHash checks.
    for (const std::string& t : objects) {
        out += ' ';
        out += t;
    }
    out += '\n';
}

std::string hashLine(uint64_t tick, uint64_t total, const std::vector<std::string>& objects) {
    std::string line;
    appendHashLine(line, tick, total, objects);
    return line;
}

std::string endLine(uint64_t tick) { return "end " + std::to_string(tick) + "\n"; }

bool readReplay(std::istream& in, const std::string& name, Replay& out, std::string& error) {
    error.clear();
    // The order checks in readStep and readHash look at the last entry in the lists, so these must
    // start empty. After an error `out` keeps what was read up to there.
    out = Replay{};
    Reader reader(in, name, error);
    return reader.read(out);
}

}  // namespace app
