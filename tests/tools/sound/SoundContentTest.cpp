/*
 * Checks the sound content itself rather than the code that makes it: the generated WAV files are
 * read with WavReader and measured with Analyzer, and the recipe and note sources are run through
 * their parsers. The two folders come from build macros, so the clips must have been generated
 * before these tests run. Limits on peak, attack, length and loudness act as a mixing standard
 * that a new or changed clip has to meet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "tools/sound/src/Analyzer.h"
#include "tools/sound/src/NoteParser.h"
#include "tools/sound/src/RecipeParser.h"
#include "tools/sound/src/WavReader.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGenerated = fs::path(RL_GENERATED_RESOURCES) / "Sound";
// The sources lie in a Sound folder beside the resource folder, hence parent_path(). The macro
// must not end in a slash, since parent_path() would then remove only the slash.
const fs::path kSources = fs::path(RL_SOURCE_RESOURCES).parent_path() / "Sound";

rls::Analyzer::Report Analyse(const std::string& clip) {
    const auto sound = rls::WavReader::Read(kGenerated / (clip + ".wav"));
    return rls::Analyzer::Analyse(sound.samples, sound.sampleRate);
}

// Looks at one folder without descending and ignores files that are not .wav. The set makes the
// comparison independent of directory order; a missing folder throws.
std::set<std::string> ClipsIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(kGenerated / folder))
        if (e.path().extension() == ".wav") names.insert(e.path().stem().string());
    return names;
}

TEST(SoundContentTest, TheHeroFolderHoldsExactlyTheClipsTheGamePlays) {
    const std::set<std::string> wanted{
        "Step_001",    "Step_002",   "Step_003",    "Step_004",    "Step_005",    "damage",
        "dead",        "atk_hitOn",  "atk_jili",    "atk3_jili01", "atk3_jili02", "skill1_air",
        "skill1_bomb", "skill2_air", "skill2_feng", "skill3_air",  "skill3_feng", "skill3_hit"};
    // Set equality fails on an extra clip as well as on a missing one, so adding a hero sound
    // means extending the list above.
    EXPECT_EQ(ClipsIn("hero"), wanted);
    EXPECT_GE(ClipsIn("button").size(), 2u);
    for (const char* music : {"fight1", "fight2", "menu", "win", "lose"})
        EXPECT_TRUE(fs::exists(kGenerated / "Music" / (std::string(music) + ".wav"))) << music;
}

TEST(SoundContentTest, EverySourceParses) {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(kSources)) {
        if (e.path().extension() == ".sfx") {
            EXPECT_NO_THROW(rls::RecipeParser::ParseFile(e.path())) << e.path();
        } else if (e.path().extension() == ".notes") {
            EXPECT_NO_THROW(rls::NoteParser::ParseFile(e.path())) << e.path();
        }
        // Adds 1 for a source file and 0 for anything else. Without the count, an empty Sound
        // folder would pass the test with nothing parsed.
        count += e.path().extension() == ".sfx" || e.path().extension() == ".notes";
    }
    EXPECT_GE(count, 40);
}

TEST(SoundContentTest, NothingClipsAndEffectsPeakNearMinusOneDb) {
    for (const auto& e : fs::recursive_directory_iterator(kGenerated)) {
        if (e.path().extension() != ".wav") continue;
        const auto sound = rls::WavReader::Read(e.path());
        const auto r = rls::Analyzer::Analyse(sound.samples, sound.sampleRate);
        // Only files lying directly in a folder named Music get the stricter ceiling of -2.9 dB;
        // other clips may reach -0.9 dB.
        const bool music = e.path().parent_path().filename() == "Music";
        EXPECT_EQ(r.clipped, 0) << e.path();
        EXPECT_LE(r.peakDb, music ? -2.9 : -0.9) << e.path();
        EXPECT_GE(r.peakDb, -10.0) << e.path();
        // A clip that starts or ends away from zero makes an audible click, so both end samples
        // must lie within 0.01 of silence.
        EXPECT_LT(std::fabs(r.first), 0.01) << e.path();
        EXPECT_LT(std::fabs(r.last), 0.01) << e.path();
    }
}

TEST(SoundContentTest, HitsAreShortWithFastAttacks) {
    for (const char* hit : {"hero/atk_hitOn", "hero/dead", "hero/skill3_hit", "enemy/punch1", "enemy/punch2",
                            "enemy/heavy_hit", "effect/explosion", "button/click1", "button/click2"}) {
        const auto r = Analyse(hit);
        EXPECT_LT(r.attackMs, 8.0) << hit;
        EXPECT_LT(r.peakMs, 20.0) << hit;
        EXPECT_LT(r.seconds, 0.8) << hit;
    }
}

TEST(SoundContentTest, MusicLoopsAreLongEnoughAndQuieterThanEffects) {
    // The punch is the yardstick for the loops: if its loudest part measures -12 dB, a loop has to
    // stay below -15 dB.
    const double punch = Analyse("enemy/punch1").loudestRmsDb;
    for (const char* loop : {"Music/fight1", "Music/fight2", "Music/menu"}) {
        const auto r = Analyse(loop);
        EXPECT_GE(r.seconds, 20.0) << loop;
        EXPECT_LE(r.seconds, 40.0) << loop;
        EXPECT_LT(r.loudestRmsDb, punch - 3.0) << loop;
    }
    // Jingles are held to a length range only; they are not compared with the punch.
    for (const char* jingle : {"Music/win", "Music/lose"}) {
        const auto r = Analyse(jingle);
        EXPECT_GE(r.seconds, 1.5) << jingle;
        EXPECT_LE(r.seconds, 8.0) << jingle;
    }
}

} // namespace
