// The replay file: every event reads back as written, and files that cannot be
// trusted are refused with their line, never read on.
#include <gtest/gtest.h>

#include <sstream>

#include "app/replay_file.h"

namespace {

using Kind = eng::InputEvent::Kind;

const char* kHeader =
    "tidebite replay 1\nversion 0.1.0\nseed 7\nscene Scene1\nplatform iphone\npointer touch\n"
    "screen 960 540\nads offline\nstore int 3 levels done\nstore float 0.25 tidebite.music\nstart\n";

// The name given here is not a real path; it is what the expected messages start with, before the
// line number.
bool read(const std::string& text, app::Replay& r, std::string& error) {
    std::istringstream in(text);
    return app::readReplay(in, "f.replay", r, error);
}

TEST(ReplayFile, EveryEventAndTheHeaderReadBackAsWritten) {
    // Values such as 0.1f, 479.99997f and 1/3 come back equal only if they are written with enough
    // digits. Touch ids sit in the second member and may be negative or large; key and pad numbers
    // sit in the third.
    const eng::InputEvent events[] = {
        {Kind::TouchDown, 9001, 0, {0.1f, 479.99997f}},
        {Kind::TouchMove, -3, 0, {-12.5f, 1e6f}},
        {Kind::TouchUp, 2, 0, {3, 4}},
        {Kind::MouseMove, 0, 0, {1.0f / 3.0f, 2}},
        {Kind::MouseDown},
        {Kind::MouseUp},
        {Kind::KeyDown, 0, 2},
        {Kind::KeyUp, 0, 0},
        {Kind::PadDown, 0, 4},
        {Kind::PadUp, 0, 1},
        {Kind::ControlDown, 0, 0, {10, 20}},
        {Kind::ControlUp, 0, 0, {11, 21}},
        {Kind::Suspend},
        {Kind::FocusLost},
        {Kind::FocusGained},
        {Kind::Hidden},
        {Kind::Shown},
    };
    app::ReplayStep step;
    step.tick = 5;
    // Differs from the header's 960 by 540, so the step's text has to carry the new size along
    // with its events.
    step.screen = {1024, 768};
    step.events.assign(std::begin(events), std::end(events));
    app::Replay r;
    std::string error;
    // The end, tick 61, comes after the last step, as the reader requires. The hash has its top
    // bit set, so it does not fit a signed 64-bit number, and the digest "ffff:" has nothing after
    // its colon.
    ASSERT_TRUE(read(std::string(kHeader) + app::stepLine(step) +
                         app::hashLine(60, 0xfedcba9876543210ull, {"0a1b:c", "ffff:"}) + app::endLine(61),
                     r, error))
        << error;
    EXPECT_EQ(r.header.seed, 7u);
    EXPECT_EQ(r.header.scene, "Scene1");
    EXPECT_EQ(r.header.platform, eng::Platform::IPhone);
    EXPECT_EQ(r.header.width, 960);
    ASSERT_EQ(r.header.store.size(), 2u);
    // A store line puts the value before the key, so the key can run to the end of the line, blank
    // included.
    EXPECT_EQ(r.header.store[0].key, "levels done");
    EXPECT_EQ(r.header.store[0].intValue, 3);
    EXPECT_TRUE(r.header.store[1].isFloat);
    EXPECT_EQ(r.header.store[1].floatValue, 0.25f);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].tick, 5u);
    EXPECT_EQ(r.steps[0].screen, glm::ivec2(1024, 768));
    // A wrong count stops the test here, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(r.steps[0].events.size(), std::size(events));
    for (size_t i = 0; i < std::size(events); ++i)
        EXPECT_EQ(r.steps[0].events[i], events[i]) << app::eventText(events[i]);
    ASSERT_EQ(r.checks.size(), 1u);
    EXPECT_EQ(r.checks[0].total, 0xfedcba9876543210ull);
    EXPECT_EQ(r.checks[0].objects, (std::vector<std::string>{"0a1b:c", "ffff:"}));
    EXPECT_EQ(r.endTick, 61u);
}

struct Hostile {
    const char* what;
    std::string text;
    const char* error;  // the start of the message, line included
};

std::string body(const std::string& lines) { return kHeader + lines; }

TEST(ReplayFile, HostileFilesAreRefusedWithTheirLine) {
    // One event over the limit of 4096. At 12 bytes each they make about 48 KiB, far below the 4
    // MiB line limit, so it is the event count that refuses the line.
    const std::string tooManyEvents = [] {
        std::string s = "3 ";
        for (int i = 0; i < 4097; ++i) s += "mouse down; ";
        return s + "\n";
    }();
    // Some cases sit just past a limit: tick 5184001 against a day of 86400 seconds at 60 ticks
    // each, finger 4294967296 (2^32), a key of 1025 bytes. A second hash for the same tick is
    // refused too. A file that stops early is reported at its last line. The zero-byte case passes
    // its length, as a string built from the bare literal would end at that byte.
    const Hostile cases[] = {
        {"empty", "", "f.replay:1: an empty file"},
        {"another file", "PNG\n", "f.replay:1: not a replay"},
        {"a later format", "tidebite replay 2\n", "f.replay:1: a replay of format version '2'"},
        {"cut in its header", "tidebite replay 1\nseed 1\n", "f.replay:2: the file ends in its header"},
        {"cut short", body("1 mouse down\n2 mouse up\n"), "f.replay:13: the file ends without its end line"},
        {"no scene", "tidebite replay 1\nseed 1\nstart\nend 0\n",
         "f.replay:3: the header names no seed or no scene"},
        {"unknown header", "tidebite replay 1\ncolour blue\n", "f.replay:2: unknown header line 'colour'"},
        {"header twice", "tidebite replay 1\nseed 1\nseed 2\n", "f.replay:3: a second 'seed'"},
        {"bad platform", "tidebite replay 1\nplatform toaster\n", "f.replay:2: bad platform"},
        {"huge screen", "tidebite replay 1\nscreen 100000 2\n", "f.replay:2: bad screen"},
        {"huge tick", body("99999999999999999999999 mouse down\nend 1\n"),
         "f.replay:12: expected 'TICK EVENT"},
        {"tick past a day", body("5184001 mouse down\nend 5184001\n"), "f.replay:12: expected 'TICK EVENT"},
        {"tick zero", body("0 mouse down\nend 0\n"), "f.replay:12: ticks count from 1"},
        {"ticks backwards", body("5 mouse down\n4 mouse up\nend 5\n"), "f.replay:13: tick 4 after tick 5"},
        {"not a number", body("3 touch down 0 nan 4\nend 3\n"),
         "f.replay:12: expected 'touch down FINGER X Y'"},
        {"infinite", body("3 mouse move inf 4\nend 3\n"), "f.replay:12: expected 'mouse move X Y'"},
        {"far away", body("3 control down 1e30 4\nend 3\n"), "f.replay:12: expected 'control down X Y'"},
        {"finger past 32 bits", body("3 touch up 4294967296 1 1\nend 3\n"),
         "f.replay:12: expected 'touch up"},
        {"unknown key", body("3 key down f13\nend 3\n"), "f.replay:12: expected 'key down back|space|d'"},
        {"unknown event", body("3 teleport 1 2\nend 3\n"), "f.replay:12: unknown event 'teleport 1 2'"},
        {"too many events", body(tooManyEvents + "end 3\n"), "f.replay:12: more than 4096 events"},
        {"a control byte", body("3 mouse\x01 down\nend 3\n"), "f.replay:12: a byte 0x01 at column 8"},
        {"a zero byte", body(std::string("3 mouse down\0\nend 3\n", 19)),
         "f.replay:12: a byte 0x00 at column 13"},
        {"bad hash", body("hash 60 xyz\nend 60\n"), "f.replay:12: bad hash 'xyz'"},
        {"bad digest", body("hash 60 ff 12:3\nend 60\n"), "f.replay:12: bad object digest '12:3'"},
        {"hashes backwards", body("hash 60 1\nhash 60 2\nend 60\n"), "f.replay:13: hash of tick 60 after"},
        {"end too early", body("9 mouse down\nend 3\n"), "f.replay:13: the end comes before tick 9"},
        {"after the end", body("end 3\n4 mouse down\n"), "f.replay:13: a line after the end line"},
        {"bad stored float", "tidebite replay 1\nstore float 1e99 k\n", "f.replay:2: bad float '1e99'"},
        {"stored key too long", "tidebite replay 1\nstore int 1 " + std::string(1025, 'k') + "\n",
         "f.replay:2: a stored key of 1 to 1024 bytes"},
        {"a line of megabytes", body(std::string(5u << 20, '1')),
         "f.replay:12: the line is longer than 4 MiB"},
    };
    for (const Hostile& c : cases) {
        // A fresh result and message for each case, so nothing left by one refused file can
        // satisfy the next check.
        app::Replay r;
        std::string error;
        EXPECT_FALSE(read(c.text, r, error)) << c.what;
        // rfind from position 0 can match only at the start, so this is a prefix test: file name
        // and line number must be exact, while the message may go on.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

}  // namespace
