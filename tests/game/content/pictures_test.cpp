// Pictures made in code: every name the scenes may use exists, none is empty, and
// each is the same picture every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/widgets/picture_library.h"

namespace {

// Kept by hand, apart from the library's own list, so a picture dropped from the library fails
// here. A name that isn't listed is not checked by the test below.
const char* const kSharedNames[] = {"attack",        "jump",          "up",         "down",
                                    "pause",         "camera",        "sound",      "home",
                                    "restart",       "next",          "back",       "play",
                                    "rate",          "more_games",    "invite",     "lock",
                                    "logo",          "dialog",        "button",     "joystick_knob",
                                    "joystick_base", "loading_1",     "loading_2",  "loading_3",
                                    "loading_4",     "loading_5",     "loading_6",  "level_1",
                                    "level_2",       "level_3",       "level_4",    "level_5",
                                    "level_6",       "level_7",       "level_8",    "level_9",
                                    "level_10",      "mode_survival", "mode_story", "health_bar",
                                    "radar"};

TEST(GamePictures, EverySharedNameIsMadeAndNotBlank) {
    const char* dump = std::getenv("TIDEBITE_DUMP_PICTURES");  // a folder: raw RGBA files to look at
    for (const char* name : kSharedNames) {
        SCOPED_TRACE(name);
        eng::Picture p;
        ASSERT_TRUE(eng::makePicture(name, p));
        ASSERT_GT(p.width, 0);
        // Four bytes a pixel, rows without padding. This is fatal because the loop below steps
        // through the buffer in fours and takes its first pixel as the reference.
        ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.width * p.height * 4));
        EXPECT_GT(p.coverage(), 0.15f);
        // Something is drawn on it: not all its visible pixels one colour.
        size_t differ = 0;
        // Counts pixels with alpha above 8 whose red or green differs from the first pixel's;
        // fainter pixels are skipped.
        for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
            if (p.rgba[i + 3] > 8 && (p.rgba[i] != p.rgba[0] || p.rgba[i + 1] != p.rgba[1])) ++differ;
        // More than a fiftieth of all pixels must differ: for a 64x64 picture, 4096 / 50 rounds
        // down to 81, so 82 are needed.
        EXPECT_GT(differ, p.rgba.size() / 4 / 50);
        // Raw pixels carry no header, so the file's name holds the width and height. The folder
        // must already exist, as ofstream doesn't create it.
        if (dump) {
            std::ofstream f(std::string(dump) + "/" + name + "." + std::to_string(p.width) + "x" +
                                std::to_string(p.height) + ".rgba",
                            std::ios::binary);
            f.write(reinterpret_cast<const char*>(p.rgba.data()),
                    static_cast<std::streamsize>(p.rgba.size()));
        }
    }
    // An unknown name must return false and leave the caller's picture alone; the width of 3 is a
    // marker that would show an overwrite.
    eng::Picture untouched;
    untouched.width = 3;
    EXPECT_FALSE(eng::makePicture("no such picture", untouched));
    EXPECT_EQ(untouched.width, 3);
}

// Two separate objects are filled, so leftover state from the first call, such as a random
// generator that runs on, would show as differing bytes.
TEST(GamePictures, TheSamePictureEveryTime) {
    eng::Picture a, b;
    ASSERT_TRUE(eng::makePicture("loading_3", a));
    ASSERT_TRUE(eng::makePicture("loading_3", b));
    EXPECT_EQ(a.rgba, b.rgba);
}

}  // namespace
