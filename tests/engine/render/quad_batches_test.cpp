// Which draw each quad of a 2D layer goes in: quads that share pixels keep their order,
// whatever joins an earlier draw of its kind.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/quad_batches.h"

namespace {

struct Quad {
    int kind;
    eng::QuadBox box;
};

constexpr eng::QuadBox kA{0, 0, 10, 10};
constexpr eng::QuadBox kB{20, 0, 30, 10};
constexpr eng::QuadBox kOverA{5, 5, 15, 15};
constexpr eng::QuadBox kBesideA{10, 0, 20, 10};  // shares kA's right edge only
constexpr eng::QuadBox kPanel{0, 0, 40, 40};     // under everything above

std::vector<size_t> placeAll(eng::QuadBatches& batches, const std::vector<Quad>& quads) {
    batches.clear();
    std::vector<size_t> at;
    for (const Quad& q : quads) at.push_back(batches.place(q.kind, q.box, 6));
    return at;
}

TEST(QuadBatches, AQuadJoinsTheLatestDrawOfItsKindThatNothingSinceOverlaps) {
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {"one kind", {{0, kA}, {0, kB}, {0, kOverA}}, {0, 0, 0}},
        {"kinds taking turns apart: a legend's dots and labels",
         {{0, kA}, {1, kB}, {0, kOverA}, {1, kB}},
         {0, 1, 0, 1}},
        {"over a quad of another kind in between", {{0, kA}, {1, kOverA}, {0, kA}}, {0, 1, 2}},
        {"only touching one in between", {{0, kA}, {1, kBesideA}, {0, kA}}, {0, 1, 0}},
        {"a draw in between that overlaps stops the search",
         {{0, kA}, {1, kOverA}, {2, kB}, {0, kA}},
         {0, 1, 2, 3}},
        {"past a draw apart to one of its kind behind it",
         {{0, kA}, {1, kOverA}, {2, kB}, {1, kA}},
         {0, 1, 2, 1}},
        {"a panel under the rows stays first",
         {{2, kPanel}, {0, kA}, {1, kB}, {0, kA}, {1, kB}},
         {0, 1, 2, 1, 2}},
    };
    eng::QuadBatches batches;
    for (const Case& c : cases) EXPECT_EQ(placeAll(batches, c.quads), c.expected) << c.what;
}

TEST(QuadBatches, DrawsCountTheirVerticesAndBoundTheirQuads) {
    eng::QuadBatches batches;
    batches.place(0, kA, 6);
    batches.place(1, kOverA, 3);
    batches.place(0, kB, 6);  // apart from kOverA: joins the first draw
    ASSERT_EQ(batches.batches().size(), 2u);
    const eng::QuadBatches::Batch& first = batches.batches()[0];
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.vertexCount, 12u);
    EXPECT_EQ(first.box.x0, kA.x0);
    EXPECT_EQ(first.box.y0, kA.y0);
    EXPECT_EQ(first.box.x1, kB.x1);
    EXPECT_EQ(first.box.y1, kB.y1);
    EXPECT_EQ(batches.batches()[1].vertexCount, 3u);
    // A quad of the second kind joins its draw; one of the first kind on top of it then
    // needs a new draw, though it lies within the first draw's bounds.
    EXPECT_EQ(batches.place(1, eng::QuadBox{12, 2, 18, 8}, 6), 1u);
    EXPECT_EQ(batches.place(0, eng::QuadBox{12, 2, 18, 8}, 6), 2u);
}

// Drawn draw by draw, each draw's quads in their order, every pair of quads that share
// pixels comes in the order the quads were given.
TEST(QuadBatches, OverlappingQuadsKeepTheirOrderInRandomLayers) {
    std::mt19937 random(20270102);
    std::uniform_real_distribution<float> at(0.0f, 100.0f), size(1.0f, 30.0f);
    std::uniform_int_distribution<int> kind(0, 2);
    eng::QuadBatches batches;
    size_t fewerDraws = 0;
    for (int layer = 0; layer < 200; ++layer) {
        std::vector<Quad> quads(40);
        for (Quad& q : quads) {
            const float x = at(random), y = at(random);
            q = {kind(random), {x, y, x + size(random), y + size(random)}};
        }
        const std::vector<size_t> batch = placeAll(batches, quads);
        // Where each quad is drawn: its draw first, then its place in the given order.
        const auto drawnBefore = [&](size_t i, size_t j) {
            return batch[i] != batch[j] ? batch[i] < batch[j] : i < j;
        };
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(batches.batches()[batch[i]].kind, quads[i].kind);
            for (size_t j = i + 1; j < quads.size(); ++j) {
                if (quads[i].box.overlaps(quads[j].box)) {
                    ASSERT_TRUE(drawnBefore(i, j)) << "layer " << layer << ": quads " << i << " and " << j;
                }
            }
        }
        size_t runs = 1;
        for (size_t i = 1; i < quads.size(); ++i) runs += quads[i].kind != quads[i - 1].kind;
        EXPECT_LE(batches.batches().size(), runs);
        fewerDraws += batches.batches().size() < runs;
    }
    EXPECT_GT(fewerDraws, 0u);  // the layers are sparse enough for some runs to join
}

}  // namespace
