/*
 * Drives the shipped pause panel prefab by taps on its toggles and checks that a tap reaches the
 * static switches in GameSetting, the toggles' own display and the live music source or joystick.
 * The fixture builds the canvas, the source and the stick before a test body runs. A test that
 * needs other settings writes them before OpenPanel, because the toggles take their first state
 * from GameSetting when the panel starts. After that the flow runs the other way, from toggle to
 * setting to component.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiFactory.h"
#include "game/common/GameSetting.h"
#include "game/flow/ToggleJoy.h"
#include "game/flow/UIPauseManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// The shipped pause panel over a play scene's music source and joystick.
class PausePanelTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        canvas = &eng::UiFactory::CreateCanvas()->gameObject();
        music = world().CreateObject("Bgm")->AddComponent<eng::AudioSource>();
        auto* stickObject = eng::UiFactory::CreateRect(canvas, "Joystick", {-400, -200}, {600, 500});
        stick = stickObject->AddComponent<eng::Joystick>();
        stick->background = eng::UiFactory::CreateImage(stickObject, "Ring", {0, 0}, {200, 200});
        stick->thumb =
            eng::UiFactory::CreateImage(&stick->background->gameObject(), "Thumb", {0, 0}, {80, 80});
    }
    // The music source is handed over between instantiation and the first frame, so the panel
    // already has it when its start-up code runs. The pointer in panel is overwritten on each
    // call, so Joy() answers for the panel opened last.
    UIPauseManager* OpenPanel() {
        auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/UI/PausePanel");
        EXPECT_TRUE(prefab);
        panel = world().Instantiate(*prefab, {}, {}, canvas);
        auto* pause = panel->GetComponent<UIPauseManager>();
        pause->bgmSource = music;
        Frames(1);
        return pause;
    }
    ToggleJoy* Joy() { return panel->GetComponent<ToggleJoy>(); }
    // A player's tap on a toggle.
    static void Tap(eng::Toggle* t) {
        eng::PointerEventData e;
        t->OnPointerClick(e);
    }

    eng::SceneObject* canvas = nullptr;
    eng::SceneObject* panel = nullptr;
    eng::AudioSource* music = nullptr;
    eng::Joystick* stick = nullptr;
};

struct SwitchCase {
    bool music, sound;
};

class PauseSwitchesTest : public PausePanelTest, public ::testing::WithParamInterface<SwitchCase> {};

// Takes the pair (true, false) as follows: the first music tap gives isMusic false and mute true
// while isSound stays false, the sound tap gives isSound true, and the second music tap brings
// isMusic back to true and mute to false.
TEST_P(PauseSwitchesTest, TheTogglesShowTheSettingsAndFlipThem) {
    GameSetting::isMusic = GetParam().music;
    GameSetting::isSound = GetParam().sound;
    UIPauseManager* pause = OpenPanel();
    EXPECT_EQ(UIPauseManager::share.get(), pause);
    EXPECT_EQ(pause->toggle_music->isOn, GetParam().music);
    EXPECT_EQ(pause->toggle_sound->isOn, GetParam().sound);

    Tap(pause->toggle_music.get());
    EXPECT_EQ(GameSetting::isMusic, !GetParam().music);
    EXPECT_EQ(pause->toggle_music->isOn, GameSetting::isMusic);
    EXPECT_EQ(music->mute, !GameSetting::isMusic) << "the music is muted, not stopped";
    EXPECT_EQ(GameSetting::isSound, GetParam().sound) << "the other switch is untouched";

    Tap(pause->toggle_sound.get());
    EXPECT_EQ(GameSetting::isSound, !GetParam().sound);
    EXPECT_EQ(pause->toggle_sound->isOn, GameSetting::isSound);

    // The second tap on the same toggle shows that the handler follows the toggle in both
    // directions, and that the sound tap in between left the music alone.
    Tap(pause->toggle_music.get());
    EXPECT_EQ(GameSetting::isMusic, GetParam().music);
    EXPECT_EQ(music->mute, !GetParam().music);
}

INSTANTIATE_TEST_SUITE_P(Settings, PauseSwitchesTest,
                         ::testing::Values(SwitchCase{true, true}, SwitchCase{false, true},
                                           SwitchCase{true, false}, SwitchCase{false, false}),
                         [](const auto& info) {
                             // Builds names such as MusicOnSoundOff. GoogleTest needs these
                             // suffixes to be unique and made of letters, digits or underscores.
                             return std::string(info.param.music ? "MusicOn" : "MusicOff") +
                                    (info.param.sound ? "SoundOn" : "SoundOff");
                         });

TEST_F(PausePanelTest, MusicSwitchedOnInThePanelPlaysNothingUntilTheNextStart) {
    GameSetting::isMusic = false;
    UIPauseManager* pause = OpenPanel();
    Tap(pause->toggle_music.get());
    EXPECT_TRUE(GameSetting::isMusic);
    EXPECT_FALSE(music->mute);
    // Nothing has played this source, so its channel is still -1; clearing mute must not be
    // mistaken for a call to play.
    EXPECT_EQ(music->channel(), -1) << "unmuting starts no music";
}

TEST_F(PausePanelTest, TheDynamicJoystickChoiceIsKeptForLaterLevels) {
    OpenPanel();
    ToggleJoy* joy = Joy();
    // A fatal check, because the lines below index both entries: 0 is the fixed stick and 1 the
    // dynamic one.
    ASSERT_EQ(joy->toggles.size(), 2u);
    EXPECT_TRUE(joy->toggles[0]->isOn);
    EXPECT_FALSE(joy->toggles[1]->isOn);

    Tap(joy->toggles[1].get());
    EXPECT_TRUE(GameSetting::joystickDynamic);
    EXPECT_FALSE(joy->toggles[0]->isOn) << "a radio pair";
    EXPECT_TRUE(stick->dynamic);
    // The play scene enables the stick after the pause: a dynamic one hides its ring.
    stick->SetEnable(true);
    EXPECT_FALSE(stick->background->gameObject().activeSelf());

    // The next level's panel shows the choice.
    world().Destroy(panel);
    // The frame lets the destruction take effect before the next panel opens, so what the new
    // toggles show comes from GameSetting and not from the old panel.
    Frames(1);
    OpenPanel();
    EXPECT_FALSE(Joy()->toggles[0]->isOn);
    EXPECT_TRUE(Joy()->toggles[1]->isOn);

    Tap(Joy()->toggles[0].get());
    EXPECT_FALSE(GameSetting::joystickDynamic);
    stick->SetEnable(true);
    EXPECT_TRUE(stick->background->gameObject().activeSelf());
    Tap(Joy()->toggles[0].get());
    EXPECT_FALSE(GameSetting::joystickDynamic) << "tapping the chosen one keeps it";
}

TEST_F(PausePanelTest, WithoutAJoystickTheChoiceIsStillStored) {
    // The stick pointer is dead after this, so the rest of the test reads only GameSetting and the
    // toggles.
    world().Destroy(&stick->gameObject());
    Frames(1);
    OpenPanel();
    Tap(Joy()->toggles[1].get());
    EXPECT_TRUE(GameSetting::joystickDynamic);
    Tap(Joy()->toggles[0].get());
    EXPECT_FALSE(GameSetting::joystickDynamic);
    // The radio pair reports the toggle switched off too; that report must not win.
    Joy()->SetDynamicJoy();
    EXPECT_FALSE(GameSetting::joystickDynamic);
}

} // namespace
