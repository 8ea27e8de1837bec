// The picture library makes a picture by its maker's name, every time anew, and
// leaves the caller's picture alone for a name it does not know.
#include <gtest/gtest.h>

#include "engine/widgets/picture_library.h"

namespace {

TEST(PictureLibrary, MakesByNameAndRefusesUnknownNames) {
    eng::PictureLibrary lib;
    int made = 0;
    lib.add("square", [&made] {
        ++made;
        eng::Picture p;
        p.width = p.height = 2;
        p.rgba.assign(16, 255);
        return p;
    });
    lib.add("dot", [] {
        eng::Picture p;
        p.width = p.height = 1;
        p.rgba = {1, 2, 3, 4};
        return p;
    });
    eng::Picture a, b;
    ASSERT_TRUE(lib.make("square", a));
    ASSERT_TRUE(lib.make("square", b));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.rgba, b.rgba);
    ASSERT_TRUE(lib.make("dot", a));
    EXPECT_EQ(a.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"dot", "square"}));

    eng::Picture untouched;
    untouched.width = 3;
    EXPECT_FALSE(lib.make("no such picture", untouched));
    EXPECT_EQ(untouched.width, 3);
    EXPECT_FALSE(lib.knows("no such picture"));
}

}  // namespace
