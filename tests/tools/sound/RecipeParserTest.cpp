/*
 * Feeds recipe text to RecipeParser and checks both outcomes: the Recipe built from good input and
 * the ParseError raised for bad input. Most of the recipes are string literals passed to Parse
 * with a made-up file name, which then comes back in the error. Only the include test puts real
 * files in a TempDir and goes through ParseFile. Line numbers in the expectations count from 1 and
 * include blank and comment lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "tools/sound/src/ParseError.h"
#include "tools/sound/src/RecipeParser.h"

namespace {

TEST(RecipeParserTest, ReadsSettingsLayersAndEffects) {
    const auto r = rls::RecipeParser::Parse("rate 22050\n"
                                            "seed 9   # comment\n"
                                            "peak -2\n"
                                            "delay 0.1 0.3 0.2\n"
                                            "layer boom\n"
                                            "  wave square 0.25\n"
                                            "  freq 200 -> 50 over 0.1 lin\n"
                                            "  adsr 0.001 0.2 0.1 0.05\n"
                                            "  hold 0.3\n"
                                            "  start 0.02\n"
                                            "  filter lowpass 3000 -> 400 over 0.2 q 2\n"
                                            "  crush 6 8000\n"
                                            "end\n",
                                            "boom.sfx");
    EXPECT_EQ(r.sampleRate, 22050);
    EXPECT_EQ(r.seed, 9u);
    EXPECT_DOUBLE_EQ(r.peakDb, -2.0);
    // ASSERT rather than EXPECT, because the next line indexes the vector and must not run when it
    // is empty.
    ASSERT_EQ(r.master.size(), 1u);
    EXPECT_EQ(r.master[0].kind, rls::Recipe::Effect::Kind::Delay);
    ASSERT_EQ(r.layers.size(), 1u);
    const auto& l = r.layers[0];
    EXPECT_EQ(l.name, "boom");
    EXPECT_EQ(l.wave, rls::Waveform::Square);
    EXPECT_DOUBLE_EQ(l.duty, 0.25);
    ASSERT_TRUE(l.freq.has_value());
    EXPECT_FALSE(l.freq->exponential);
    // Halfway through the 0.1 s sweep a linear ramp gives 200 + (50 - 200) * 0.5 = 125, while an
    // exponential one would give 100, so this value tells the two curves apart.
    EXPECT_DOUBLE_EQ(l.freq->At(0.05), 125.0);
    EXPECT_DOUBLE_EQ(l.sustain, 0.1);
    EXPECT_DOUBLE_EQ(*l.hold, 0.3);
    EXPECT_DOUBLE_EQ(l.start, 0.02);
    ASSERT_EQ(l.effects.size(), 2u);
    EXPECT_EQ(l.effects[0].mode, rls::FilterMode::LowPass);
    EXPECT_DOUBLE_EQ(l.effects[0].cutoff.to, 400.0);
    EXPECT_DOUBLE_EQ(l.effects[0].q, 2.0);
    EXPECT_EQ(l.effects[1].bits, 6);
}

// The message must point at the file and line so a broken recipe is quick to fix.
void ExpectError(const std::string& text, int line, const std::string& words) {
    // Exactly one ParseError is expected; an exception of another type is not caught here and
    // fails the calling test.
    try {
        rls::RecipeParser::Parse(text, "content/hit.sfx");
        FAIL() << "no error for: " << text;
    } catch (const rls::ParseError& e) {
        EXPECT_EQ(e.file(), "content/hit.sfx");
        EXPECT_EQ(e.line(), line);
        const std::string what = e.what();
        // rfind with position 0 matches only at the start, so the text must begin with the
        // "file:line: " prefix, while the words below may stand anywhere.
        EXPECT_EQ(what.rfind("content/hit.sfx:" + std::to_string(line) + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(words), std::string::npos) << what;
    }
}

TEST(RecipeParserTest, ErrorsNameTheFileAndLine) {
    ExpectError("# a\n\nvolume 3\n", 3, "unknown setting 'volume'");
    ExpectError("layer a\n wave sine\n freq fast\nend\n", 3, "'fast' is not a number");
    ExpectError("layer a\n wave organ\nend\n", 2, "unknown wave 'organ'");
    ExpectError("layer a\n filter comb 100\nend\n", 2, "unknown filter 'comb'");
    ExpectError("layer a\n adsr 0.1 0.1 2 0.1\nend\n", 2, "sustain");
    ExpectError("rate 48000\nlayer a\nend\n", 1, "22050 or 44100");
    ExpectError("\nlayer a\n wave sine\n", 2, "not closed");
    ExpectError("layer a\n freq 100 -> 50 in 2\nend\n", 2, "FROM -> TO over SECONDS");
}

TEST(RecipeParserTest, ErrorsInAnIncludedFileNameThatFile) {
    TempDir dir;
    dir.Write("parts.inc", "layer a\n  wave sine\n  amp loud\nend\n");
    dir.Write("main.sfx", "seed 2\ninclude parts.inc\n");
    try {
        rls::RecipeParser::ParseFile(dir.path() / "main.sfx");
        FAIL() << "no error";
    } catch (const rls::ParseError& e) {
        EXPECT_EQ(std::filesystem::path(e.file()).filename(), "parts.inc");
        EXPECT_EQ(e.line(), 3);
    }
}

// The seed line is valid by itself, so the exception can only come from the missing layer.
TEST(RecipeParserTest, ARecipeWithoutLayersIsRejected) {
    EXPECT_THROW(rls::RecipeParser::Parse("seed 3\n", "empty.sfx"), rls::ParseError);
}

} // namespace
