/*
 * Tests the splitting of an outline into convex pieces with a limit on their corners. A table of
 * outlines is split, and each piece is checked for size, convexity and winding, and their summed
 * area against the known area. Outlines that are too short or cross themselves are checked on
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConvexPieces.h"

using eng::ConvexPieces;
using eng::Vector2;

namespace {
using Outline = std::vector<Vector2>;

// Adds signed areas, so a piece wound clockwise would lower the sum instead of passing unnoticed.
float TotalArea(const std::vector<Outline>& pieces) {
    float a = 0;
    for (const Outline& p : pieces)
        a += ConvexPieces::SignedArea(p);
    return a;
}

TEST(ConvexPiecesTest, PiecesAreConvexSmallEnoughWoundOneWayAndCoverTheOutline) {
    struct Case {
        const char* name;
        Outline outline;
        size_t maxVertices;
        // 0 does not ask for zero pieces: it means the outline must be cut into more than one.
        size_t wholePieces; // 1 when the outline should stay whole
        float area;
    };
    const Outline square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Outline clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Outline ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; // an L: one reflex corner
    Outline circle;
    // Twelve corners on a circle of radius 1 form 12 triangles of area sin(30°)/2 = 0.25, which
    // gives the 3 expected below.
    for (int i = 0; i < 12; ++i) {
        const float t = static_cast<float>(i) * 2 * 3.14159265f / 12;
        circle.push_back({std::cos(t), std::sin(t)});
    }
    const Case cases[] = {
        {"a square stays whole", square, 8, 1, 1},
        {"a clockwise square is turned round", clockwise, 8, 1, 1},
        {"an L is cut", ell, 8, 0, 3},
        {"a twelve-cornered circle is cut under an eight-corner limit", circle, 8, 0, 3},
        {"the same circle stays whole under a larger limit", circle, 12, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = ConvexPieces::Split(c.outline, c.maxVertices);
        ASSERT_FALSE(pieces.empty());
        if (c.wholePieces)
            EXPECT_EQ(pieces.size(), 1u);
        else
            EXPECT_GT(pieces.size(), 1u);
        for (const Outline& p : pieces) {
            EXPECT_LE(p.size(), c.maxVertices);
            EXPECT_TRUE(ConvexPieces::IsConvex(p));
            EXPECT_GT(ConvexPieces::SignedArea(p), 0) << "counter-clockwise";
        }
        // The small tolerance covers rounding in the corner positions and sums.
        EXPECT_NEAR(TotalArea(pieces), c.area, 0.02f);
    }
}

TEST(ConvexPiecesTest, DegenerateAndCrossingOutlinesGiveNoneOrWhatCouldBeClipped) {
    EXPECT_TRUE(ConvexPieces::Split({}, 8).empty());
    EXPECT_TRUE(ConvexPieces::Split({{0, 0}, {1, 1}}, 8).empty());
    // A bow tie crosses itself: no crash, and whatever comes out is a convex triangle.
    const Outline bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // The two diagonals cross at (1, 1). An empty result passes as well, since the loop then
    // checks nothing.
    for (const Outline& p : ConvexPieces::Split(bowTie, 8)) {
        EXPECT_EQ(p.size(), 3u);
        EXPECT_TRUE(ConvexPieces::IsConvex(p));
    }
}
} // namespace
