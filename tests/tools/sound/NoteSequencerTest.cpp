#include <gtest/gtest.h>

#include <cmath>

#include "tools/sound/src/NoteParser.h"
#include "tools/sound/src/NoteSequencer.h"
#include "tools/sound/src/ParseError.h"

namespace {

const std::string kHead =
    "tempo 120\nsteps 4\nloop off\n"
    "instrument tick\n layer a\n  wave sine\n  freq 1000\n"
    "  adsr 0.0005 0.004 0 0.001\n  hold 0.0045\n end\nend\n"
    "instrument tone\n gate 0.5\n layer a\n  wave triangle\n  adsr 0.001 0 1 0.001\n end\nend\n";

rls::Song Parse(const std::string& body) {
    return rls::NoteParser::Parse(kHead + body, "song.notes");
}

TEST(NoteSequencerTest, NotesStartOnTheirStepsAtTheTempo) {
    // 120 BPM, four steps a beat: a step is 0.125 s, 5512.5 samples at 44100 Hz.
    const auto hits = rls::NoteSequencer::Schedule(Parse("track tone\n c4 - e4:2 _ g4+c5:3\nend\n"));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].startSample, 0u);
    EXPECT_EQ(hits[1].startSample, 11025u);
    EXPECT_EQ(hits[2].startSample, 27563u); // step 5 rounds to the nearest sample
    EXPECT_EQ(hits[3].startSample, hits[2].startSample);
    EXPECT_NEAR(hits[0].freq, 261.63, 0.01);
    EXPECT_NEAR(hits[1].freq, 329.63, 0.01);
    EXPECT_NEAR(hits[3].freq, 523.25, 0.01);
    // The gate is the note's length (the tie adds a step) times the instrument's gate.
    EXPECT_DOUBLE_EQ(hits[1].gateSeconds, 3 * 0.125 * 0.5);
    EXPECT_DOUBLE_EQ(hits[2].gateSeconds, 3 * 0.125 * 0.5);
}

TEST(NoteSequencerTest, PatternsRepeatWithTheirTrailingRests) {
    const auto song = Parse("pattern p\n x - x@0.5 -\nend\ntrack tick\n $p*3 x\nend\n");
    const auto hits = rls::NoteSequencer::Schedule(song);
    ASSERT_EQ(hits.size(), 7u);
    EXPECT_EQ(hits[2].startSample, 22050u); // the second repeat starts at step 4
    EXPECT_DOUBLE_EQ(hits[3].velocity, 0.5);
    EXPECT_EQ(hits[6].startSample, 66150u); // step 12, after three four-step repeats
    EXPECT_DOUBLE_EQ(hits[6].freq, 0.0);    // drum hits have no pitch
}

TEST(NoteSequencerTest, RenderedClicksSoundExactlyOnTheirSteps) {
    const auto samples = rls::NoteSequencer::Render(Parse("track tick\n - x - - x\nend\n"));
    auto onsetAfter = [&](std::size_t from) {
        for (std::size_t i = from; i < samples.size(); ++i)
            if (std::fabs(samples[i]) > 0.02f) return i;
        return samples.size();
    };
    const std::size_t first = onsetAfter(0);
    EXPECT_GE(first, 5512u);
    EXPECT_LE(first, 5512u + 20u);
    const std::size_t second = onsetAfter(first + 2000);
    EXPECT_GE(second, 22050u);
    EXPECT_LE(second, 22050u + 20u);
}

TEST(NoteSequencerTest, ALoopFoldsItsRingingTailOntoItsStart) {
    // The echo of the last note falls past the end of the bar.
    const std::string body = "bars 1\ntrack tone\n delay 0.25 0.3 1\n -:15 c4\nend\n";
    std::string looped = kHead + body;
    looped.replace(looped.find("loop off"), 8, "loop on");
    const auto song = rls::NoteParser::Parse(looped, "loop.notes");
    const auto samples = rls::NoteSequencer::Render(song);
    ASSERT_EQ(samples.size(), rls::NoteSequencer::LoopSamples(song));
    EXPECT_EQ(samples.size(), 88200u); // one 4/4 bar at 120 BPM
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_EQ(samples.back(), 0.0f);
    float start = 0.0f;
    for (std::size_t i = 5600; i < 8000; ++i)
        start = std::max(start, std::fabs(samples[i]));
    EXPECT_GT(start, 0.1f); // 0.125 s into the loop: the echo of 1.875 s + 0.25 s
}

TEST(NoteSequencerTest, MistakesNameTheFileAndLine) {
    auto lineOf = [](const std::string& body) {
        try {
            rls::NoteParser::Parse(kHead + body, "song.notes");
        } catch (const rls::ParseError& e) {
            EXPECT_EQ(e.file(), "song.notes");
            return e.line();
        }
        return -1;
    };
    const int head = 18;                                          // lines in kHead
    EXPECT_EQ(lineOf("track drums\nend\n"), head + 1);            // no such instrument
    EXPECT_EQ(lineOf("track tone\n c4 h4\nend\n"), head + 2);     // not a note
    EXPECT_EQ(lineOf("track tone\n c4 $verse\nend\n"), head + 2); // no such pattern
    EXPECT_EQ(lineOf("track tone\n _ c4\nend\n"), head + 2);      // a tie with nothing before
    EXPECT_EQ(lineOf("bars 1\ntrack tone\n c4:17\nend\n"), head + 2);
    EXPECT_EQ(lineOf("\ntrack tone\n c4\n"), head + 2); // never closed
}

} // namespace
