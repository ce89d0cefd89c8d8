/*
 * Renders short recipes from text to samples and checks the signal by measurement instead of
 * against stored audio. Render chains RecipeParser and Synth, and the tests then use Analyzer,
 * WavWriter or direct sample arithmetic on the result. Times are turned into sample positions with
 * 44100, the rate these recipes get without a rate line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/sound/src/Analyzer.h"
#include "tools/sound/src/RecipeParser.h"
#include "tools/sound/src/Synth.h"
#include "tools/sound/src/WavWriter.h"

namespace {

const std::string kNoiseHit =
    "seed 4\n"
    "layer crack\n wave noise\n adsr 0.001 0.05 0 0.02\n filter bandpass 2000 q 1\nend\n"
    "layer thump\n wave sine\n freq 180 -> 50 over 0.1\n adsr 0.001 0.1 0 0.03\n drive 2\nend\n";

std::vector<float> Render(const std::string& text) {
    return rls::Synth::Render(rls::RecipeParser::Parse(text, "test.sfx"));
}

TEST(SynthTest, TheSameRecipeGivesTheSameBytes) {
    const auto a = rls::WavWriter::Encode(Render(kNoiseHit), 44100);
    const auto b = rls::WavWriter::Encode(Render(kNoiseHit), 44100);
    EXPECT_EQ(a, b);
    std::string reseeded = kNoiseHit;
    // Overwrites the first six characters, so kNoiseHit has to begin with exactly "seed 4".
    reseeded.replace(0, 6, "seed 5");
    EXPECT_NE(rls::WavWriter::Encode(Render(reseeded), 44100), a);
}

TEST(SynthTest, OutputIsNormalisedToThePeakAndStartsAndEndsSilent) {
    const auto s = Render(kNoiseHit);
    const auto r = rls::Analyzer::Analyse(s, 44100);
    EXPECT_NEAR(r.peakDb, -1.0, 0.01);
    EXPECT_EQ(r.clipped, 0);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    // Length: the longer layer's attack, decay and release.
    EXPECT_NEAR(r.seconds, 0.131, 0.002);
    EXPECT_LT(r.attackMs, 3.0);
}

TEST(SynthTest, ASineSweepsFromItsStartToItsEndFrequency) {
    const auto s = Render("peak -1\nlayer a\n wave sine\n freq 1000 -> 250 over 0.5\n"
                          " adsr 0.001 0 1 0.001\n hold 1\nend\n");
    // A sine changes sign twice per cycle, hence the division by 2. The loop also reads s[i + 1],
    // so the window must end before the last sample.
    auto crossingsPerSecond = [&](double from, double to) {
        int n = 0;
        for (auto i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100); ++i)
            if ((s[i] < 0) != (s[i + 1] < 0)) ++n;
        return n / (to - from) / 2.0;
    };
    // In a 0.02 s window one crossing is worth 25 Hz, which is why the tolerance is wide. The
    // sweep has already begun to fall here, so the expected value lies below 1000.
    EXPECT_NEAR(crossingsPerSecond(0.0, 0.02), 990, 40);
    // The sweep is over at 0.5 s, so the pitch is steady: 150 crossings in 0.3 s give 250 Hz.
    EXPECT_NEAR(crossingsPerSecond(0.6, 0.9), 250, 5);
}

TEST(SynthTest, LowAndHighPassFiltersMoveTheEnergy) {
    const std::string noise = "layer a\n wave noise\n adsr 0.001 0 1 0.01\n hold 0.5\n";
    const auto low = rls::Analyzer::Analyse(Render(noise + " filter lowpass 300\nend\n"), 44100);
    const auto high = rls::Analyzer::Analyse(Render(noise + " filter highpass 6000\nend\n"), 44100);
    EXPECT_GT(low.bands[0] + low.bands[1] + low.bands[2], 80.0);
    EXPECT_GT(high.bands[6] + high.bands[7], 80.0);
}

TEST(SynthTest, ADelayAddsEchoesAfterTheSound) {
    const std::string click = "layer a\n wave sine\n freq 800\n adsr 0.001 0.01 0 0.005\nend\n";
    const auto dry = Render(click);
    const auto wet = Render("delay 0.1 0.5 0.5\n" + click);
    EXPECT_GT(wet.size(), dry.size() + 44100 / 10);
    float echo = 0.0f;
    // The click lasts 0.016 s, about 706 samples, so sound found from sample 4410 (0.1 s) on can
    // only be the echo.
    for (std::size_t i = 4410; i < 4410 + 400; ++i)
        echo = std::max(echo, std::fabs(wet[i]));
    EXPECT_GT(echo, 0.2f);
}

} // namespace
