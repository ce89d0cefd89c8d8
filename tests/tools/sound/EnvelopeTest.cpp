#include <gtest/gtest.h>

#include "tools/sound/src/Envelope.h"

namespace {

TEST(EnvelopeTest, AttackRisesLinearlyToFullLevel) {
    const rls::Envelope env(0.01, 0.1, 0.5, 0.2);
    EXPECT_DOUBLE_EQ(env.At(0.0, 1.0), 0.0);
    EXPECT_NEAR(env.At(0.005, 1.0), 0.5, 1e-9);
    EXPECT_NEAR(env.At(0.00999, 1.0), 1.0, 1e-2);
    EXPECT_DOUBLE_EQ(env.At(-0.1, 1.0), 0.0);
}

TEST(EnvelopeTest, DecayFallsMonotonicallyToTheSustainLevel) {
    const rls::Envelope env(0.01, 0.1, 0.5, 0.2);
    double previous = 1.0;
    for (double t = 0.01; t < 0.11; t += 0.005) {
        const double level = env.At(t, 1.0);
        EXPECT_LE(level, previous + 1e-12);
        EXPECT_GE(level, 0.5 - 1e-12);
        previous = level;
    }
    EXPECT_NEAR(env.At(0.2, 1.0), 0.5, 1e-9);
    EXPECT_NEAR(env.At(0.9, 1.0), 0.5, 1e-9);
    // The decay is exponential: past its midpoint the level is nearer sustain than a line.
    EXPECT_LT(env.At(0.06, 1.0), 0.75);
}

TEST(EnvelopeTest, ReleaseStartsWhereTheGateLeftItAndEndsSilent) {
    const rls::Envelope env(0.01, 0.1, 0.5, 0.2);
    // A gate closing mid-attack releases from that level: no jump up to full.
    const double atGate = env.At(0.004999, 0.005);
    EXPECT_NEAR(env.At(0.005, 0.005), atGate, 0.01);
    EXPECT_LT(env.At(0.05, 0.005), atGate);
    EXPECT_DOUBLE_EQ(env.At(0.005 + 0.2, 0.005), 0.0);
    EXPECT_DOUBLE_EQ(env.Length(0.3), 0.5);
}

} // namespace
