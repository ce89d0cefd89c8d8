/*
 * Covers the settings document from saving and reading to applying it, and the difficulty that is
 * kept in it. Each test works in its own temporary directory and collects logged errors. Current()
 * keeps the record it has read, so a test that wants the file read again calls
 * SettingsRecord::Reset() first. The difficulty tests also use the override, which takes
 * precedence over the saved value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/common/SettingsRecord.h"
#include "support/TempDir.h"

namespace {

class SettingsRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Storage paths and the log sink are shared by the whole process, so the previous ones are
        // kept for TearDown.
        saved_ = eng::Storage::PersistentDataPath();
        eng::Storage::SetPersistentDataPath(dir_.path());
        // Comes after the path change, so that the next Current() reads from the temporary
        // directory and not from a record loaded earlier.
        SettingsRecord::Reset();
        // The sink holds a pointer to this fixture and must be replaced before the fixture is
        // destroyed. Only errors are collected; other levels are dropped.
        old_ = eng::Log::SetSink([this](eng::LogLevel l, const std::string& m) {
            if (l == eng::LogLevel::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        eng::Log::SetSink(old_);
        // Cleared here as well, so that a test that stops early cannot make later saves fail.
        eng::Storage::SetFaultBeforeRename(false);
        eng::Storage::SetPersistentDataPath(saved_);
        SettingsRecord::Reset();
        // Apply() writes to the mixer and to GameSetting, which outlive the test; applying a
        // default record puts them back.
        SettingsRecord().Apply();
    }
    // A document that cannot be read gives an empty string, so the text checks fail with a message
    // instead of throwing.
    std::string Document() const { return eng::Storage::ReadFile(SettingsRecord::File()).value_or(""); }

    TempDir dir_;
    std::filesystem::path saved_;
    eng::Log::Sink old_;
    std::vector<std::string> errors;
};

TEST_F(SettingsRecordTest, WithoutADocumentTheDefaultsHoldAndNothingIsWritten) {
    const SettingsRecord& r = SettingsRecord::Current();
    EXPECT_EQ(r, SettingsRecord());
    EXPECT_EQ(r.musicVolume, 100);
    EXPECT_FALSE(eng::Storage::Exists(SettingsRecord::File()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsRecordTest, WhatIsSavedIsWhatTheNextRunReads) {
    SettingsRecord r;
    r.musicVolume = 35;
    r.effectVolume = 0;
    r.stickDynamic = true;
    r.fullscreen = true;
    r.windowWidth = 1600;
    r.windowHeight = 900;
    ASSERT_TRUE(r.Save());
    // Matches the exact text, so attribute order and spacing matter too.
    EXPECT_NE(Document().find(R"(<Audio music="35" effects="0" />)"), std::string::npos) << Document();
    EXPECT_NE(Document().find(R"(<Controls stick="floating" />)"), std::string::npos) << Document();
    // Without this the comparison below would only see the record in memory, not what reached the
    // disk.
    SettingsRecord::Reset();
    EXPECT_EQ(SettingsRecord::Current(), r);
    EXPECT_TRUE(errors.empty());
}

struct BadCase {
    const char* name;
    const char* document;
    const char* named; // what the message must name
};

class BadSettings : public SettingsRecordTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSettings, ABadValueIsNamedAndKeepsItsDefaultTheRestLoads) {
    // Must be written before the first Current(), which reads the document once and keeps the
    // result.
    dir_.Write(SettingsRecord::kFile, GetParam().document);
    const SettingsRecord& r = SettingsRecord::Current();
    // Asserted because errors[0] is read next; it also shows that one bad value gives one message,
    // not several.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(SettingsRecord::kFile), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().named), std::string::npos) << errors[0];
    // The good values beside the bad one still load.
    if (std::string(GetParam().name) != "NotXml") {
        // Each document that parses carries effects="40", while the broken one has no values to
        // load.
        EXPECT_EQ(r.effectVolume, 40);
    }
    EXPECT_EQ(r.musicVolume, 100);
    // A width of 12 is refused outright, not raised to some smallest size, so the field stays at
    // 0.
    EXPECT_EQ(r.windowWidth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettings,
    ::testing::Values(
        BadCase{"LoudMusic", R"(<Settings><Audio music="loud" effects="40"/></Settings>)",
                "<Audio> attribute \"music\""},
        BadCase{"TooLoud", R"(<Settings><Audio music="140" effects="40"/></Settings>)",
                "<Audio> attribute \"music\""},
        BadCase{"OddStick", R"(<Settings><Audio effects="40"/><Controls stick="wobbly"/></Settings>)",
                "<Controls> attribute \"stick\""},
        BadCase{"TinyWindow",
                R"(<Settings><Audio effects="40"/><Window width="12" height="700"/></Settings>)",
                "<Window> attribute \"width\""},
        BadCase{"NotXml", "<Settings><Audio", "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsRecordTest, AFailedSaveLeavesTheOldDocumentWhole) {
    SettingsRecord r;
    r.musicVolume = 20;
    ASSERT_TRUE(r.Save());
    const std::string before = Document();
    r.musicVolume = 90;
    // Makes the write fail before the new document takes the old one's place. The record in memory
    // already says 90, yet the file must still hold the text with 20.
    eng::Storage::SetFaultBeforeRename(true);
    EXPECT_FALSE(r.Save());
    eng::Storage::SetFaultBeforeRename(false);
    EXPECT_EQ(Document(), before);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("settings could not be saved"), std::string::npos) << errors.back();
}

TEST_F(SettingsRecordTest, ApplySetsTheMixerGroupsAndTheStickMode) {
    SettingsRecord r;
    r.musicVolume = 25;
    r.effectVolume = 60;
    r.stickDynamic = true;
    r.Apply();
    EXPECT_FLOAT_EQ(eng::Audio::GroupVolume("music"), 0.25f);
    // One effects setting drives four mixer groups, and percent becomes a fraction: 60 gives 0.6.
    for (const char* group : {"effect", "button", "hero", "enemy"})
        EXPECT_FLOAT_EQ(eng::Audio::GroupVolume(group), 0.6f) << group;
    EXPECT_TRUE(GameSetting::joystickDynamic);
    GameSetting::joystickDynamic = false;
}

} // namespace

namespace {

// The difficulty: kept, read back, and Normal for a document from before it existed or
// with a value that does not read.
TEST_F(SettingsRecordTest, TheDifficultyIsSavedAndReadBackAndOldDocumentsReadAsNormal) {
    SettingsRecord r;
    r.difficulty = GameDifficulty::Level::Hard;
    ASSERT_TRUE(r.Save());
    EXPECT_NE(Document().find(R"(<Game difficulty="hard" />)"), std::string::npos) << Document();
    SettingsRecord::Reset();
    EXPECT_EQ(SettingsRecord::Current().difficulty, GameDifficulty::Level::Hard);
    // With no override set, GameDifficulty takes its level from the settings record.
    EXPECT_EQ(GameDifficulty::Current(), GameDifficulty::Level::Hard);

    // The game text is spliced into an otherwise good document. A missing element is normal and
    // stays silent; only a value that does not read is logged.
    const struct {
        const char* game;
        GameDifficulty::Level expected;
        bool logged;
    } cases[] = {
        {"", GameDifficulty::Level::Normal, false},
        {R"(<Game difficulty="easy"/>)", GameDifficulty::Level::Easy, false},
        {R"(<Game difficulty="brutal"/>)", GameDifficulty::Level::Normal, true},
    };
    for (const auto& c : cases) {
        // Drops the messages of the previous case, since the count below is for this one alone.
        errors.clear();
        eng::Storage::WriteFileAtomic(
            SettingsRecord::File(), std::string(R"(<Settings><Audio music="40"/>)") + c.game + "</Settings>");
        // The record of the previous case is still held and would hide the new document.
        SettingsRecord::Reset();
        EXPECT_EQ(SettingsRecord::Current().difficulty, c.expected) << c.game;
        // Shows that the audio setting survives whatever stands in the Game element.
        EXPECT_EQ(SettingsRecord::Current().musicVolume, 40) << c.game;
        ASSERT_EQ(errors.size(), c.logged ? 1u : 0u) << c.game;
        if (c.logged) {
            EXPECT_NE(errors[0].find("<Game> attribute \"difficulty\""), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(SettingsRecord::kFile), std::string::npos) << errors[0];
        }
    }
}

TEST_F(SettingsRecordTest, AOneRunDifficultyPlaysOverTheSavedOneWithoutSavingIt) {
    SettingsRecord r;
    r.difficulty = GameDifficulty::Level::Easy;
    ASSERT_TRUE(r.Save());
    SettingsRecord::Reset();
    GameDifficulty::SetOverride(GameDifficulty::Level::Hard);
    EXPECT_EQ(GameDifficulty::Current(), GameDifficulty::Level::Hard);
    // Saved while Hard is in force: the record must write its own Easy, not the level being
    // played.
    SettingsRecord::Current().Save();
    // Both this and the reset are needed to see the saved level: the override would mask it, and
    // the held record would not prove what is on disk.
    GameDifficulty::SetOverride(std::nullopt);
    SettingsRecord::Reset();
    EXPECT_EQ(GameDifficulty::Current(), GameDifficulty::Level::Easy);
    EXPECT_NE(Document().find(R"(difficulty="easy")"), std::string::npos) << Document();
}

TEST_F(SettingsRecordTest, PayAndBlowsScaleWithTheDifficultyAndStopAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        GameDifficulty::Level level;
        int coins, paid, blow, blowLevel12;
    };
    // Pay changes by a quarter either way. Blows differ only on Hard and only in the later level:
    // 90 stays 90 at level 4 and becomes 170 at level 12.
    for (const Case& c : {Case{GameDifficulty::Level::Easy, 100, 75, 90, 90},
                          Case{GameDifficulty::Level::Normal, 100, 100, 90, 90},
                          Case{GameDifficulty::Level::Hard, 100, 125, 90, 170}}) {
        GameDifficulty::SetOverride(c.level);
        EXPECT_EQ(GameDifficulty::Pay(c.coins), c.paid) << GameDifficulty::Name(c.level);
        EXPECT_EQ(GameDifficulty::Blow(c.blow, 4), c.blow) << GameDifficulty::Name(c.level);
        EXPECT_EQ(GameDifficulty::Blow(c.blow, 12), c.blowLevel12) << GameDifficulty::Name(c.level);
        // Content may hold any int: the scaled value saturates instead of wrapping.
        EXPECT_GE(GameDifficulty::Pay(kMax), GameDifficulty::Pay(kMax / 2)) << GameDifficulty::Name(c.level);
        // A wrapped result would turn negative and fall below the value for half the input.
        EXPECT_GE(GameDifficulty::Blow(kMax, 12), GameDifficulty::Blow(kMax / 2, 12))
            << GameDifficulty::Name(c.level);
    }
    GameDifficulty::SetOverride(GameDifficulty::Level::Hard);
    EXPECT_EQ(GameDifficulty::Pay(kMax), kMax);
    EXPECT_EQ(GameDifficulty::Blow(kMax, 12), kMax);
    // This fixture's TearDown leaves the override alone, so each test that sets one has to clear
    // it.
    GameDifficulty::SetOverride(std::nullopt);
}

} // namespace
