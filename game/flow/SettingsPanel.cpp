/*
 * Keeps the panel's controls and the shared SettingsRecord in step. Awake hooks the controls to
 * handlers; a handler writes its value into the record and calls Changed, which applies it, marks
 * the record dirty and redraws the panel through Refresh. Writing the document is separate: Update
 * does it after a short delay, and OnDisable and OnDestroy flush what is still pending. Refresh
 * sets the controls without notifying, which keeps this cycle from feeding itself.
 */
#include "game/flow/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/SettingsRecord.h"

namespace {
const auto registration = eng::Register<SettingsPanel>("SettingsPanel")
                              .Field("musicSlider", &SettingsPanel::musicSlider)
                              .Field("effectSlider", &SettingsPanel::effectSlider)
                              .Field("musicValue", &SettingsPanel::musicValue)
                              .Field("effectValue", &SettingsPanel::effectValue)
                              .Field("stickFixed", &SettingsPanel::stickFixed)
                              .Field("stickFloating", &SettingsPanel::stickFloating)
                              .Field("fullscreenToggle", &SettingsPanel::fullscreenToggle)
                              .Field("difficultyEasy", &SettingsPanel::difficultyEasy)
                              .Field("difficultyNormal", &SettingsPanel::difficultyNormal)
                              .Field("difficultyHard", &SettingsPanel::difficultyHard)
                              .Op("Open", &SettingsPanel::Open)
                              .Op("Close", &SettingsPanel::Close);

// Seconds of unscaled time from the first unsaved change to the write.
constexpr float kSaveDelay = 0.3f;

// Rounds to the nearest whole number, halves away from zero: 49.6 gives 50, where a plain cast
// would give 49.
int Percent(float value) {
    return static_cast<int>(std::lround(value));
}
} // namespace

void SettingsPanel::Awake() {
    // Each control is optional, so a panel laid out without one of them still works. OnDestroy
    // must remove the same set; a handler added here needs its counterpart there.
    if (musicSlider) musicSlider->onValueChanged.Add(this, &SettingsPanel::OnMusic);
    if (effectSlider) effectSlider->onValueChanged.Add(this, &SettingsPanel::OnEffect);
    if (stickFixed) stickFixed->onValueChanged.Add(this, &SettingsPanel::OnStickFixed);
    if (stickFloating) stickFloating->onValueChanged.Add(this, &SettingsPanel::OnStickFloating);
    if (fullscreenToggle) fullscreenToggle->onValueChanged.Add(this, &SettingsPanel::OnFullscreen);
    if (difficultyEasy) difficultyEasy->onValueChanged.Add(this, &SettingsPanel::OnEasy);
    if (difficultyNormal) difficultyNormal->onValueChanged.Add(this, &SettingsPanel::OnNormal);
    if (difficultyHard) difficultyHard->onValueChanged.Add(this, &SettingsPanel::OnHard);
    subscribed_ = true;
}

void SettingsPanel::OnDestroy() {
    // Comes before the subscribed_ check so that a pending change is written whichever way the
    // method leaves.
    SaveNow();
    if (!subscribed_) return;
    if (musicSlider) musicSlider->onValueChanged.RemoveAll(this);
    if (effectSlider) effectSlider->onValueChanged.RemoveAll(this);
    if (stickFixed) stickFixed->onValueChanged.RemoveAll(this);
    if (stickFloating) stickFloating->onValueChanged.RemoveAll(this);
    if (fullscreenToggle) fullscreenToggle->onValueChanged.RemoveAll(this);
    if (difficultyEasy) difficultyEasy->onValueChanged.RemoveAll(this);
    if (difficultyNormal) difficultyNormal->onValueChanged.RemoveAll(this);
    if (difficultyHard) difficultyHard->onValueChanged.RemoveAll(this);
}

void SettingsPanel::OnEnable() {
    Refresh();
}

void SettingsPanel::OnDisable() {
    SaveNow();
}

void SettingsPanel::Update() {
    // Unscaled time lets the delay run out even while the game's time scale is 0.
    if (dirty_ && eng::Time::unscaledTime() - dirtySince_ >= kSaveDelay) SaveNow();
}

void SettingsPanel::SaveNow() {
    // Makes the call cheap and repeatable: closing and then destroying the panel writes the
    // document once, not twice.
    if (!dirty_) return;
    dirty_ = false;
    SettingsRecord::Current().Save();
}

void SettingsPanel::Open() {
    // Refresh is called here as well as from OnEnable, so the controls are read again even if the
    // panel was already active.
    gameObject().SetActive(true);
    Refresh();
}

void SettingsPanel::Close() {
    // Nothing is saved here directly; OnDisable flushes the pending change.
    gameObject().SetActive(false);
}

void SettingsPanel::Refresh() {
    const SettingsRecord& r = SettingsRecord::Current();
    // With a notifying setter, OnMusic would run again, and through Changed so would Refresh,
    // without an end in sight.
    if (musicSlider) musicSlider->SetValueWithoutNotify(static_cast<float>(r.musicVolume));
    if (effectSlider) effectSlider->SetValueWithoutNotify(static_cast<float>(r.effectVolume));
    // The labels come from the record, not from the sliders, so they show the rounded value that
    // will be saved.
    if (musicValue) musicValue->SetText(std::to_string(r.musicVolume));
    if (effectValue) effectValue->SetText(std::to_string(r.effectVolume));
    if (stickFixed) stickFixed->SetIsOnWithoutNotify(!r.stickDynamic);
    if (stickFloating) stickFloating->SetIsOnWithoutNotify(r.stickDynamic);
    if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(eng::Display::IsFullscreen());
    // The saved choice; a --difficulty run plays its own without changing it.
    if (difficultyEasy) difficultyEasy->SetIsOnWithoutNotify(r.difficulty == GameDifficulty::Level::Easy);
    if (difficultyNormal)
        difficultyNormal->SetIsOnWithoutNotify(r.difficulty == GameDifficulty::Level::Normal);
    if (difficultyHard) difficultyHard->SetIsOnWithoutNotify(r.difficulty == GameDifficulty::Level::Hard);
}

void SettingsPanel::OnMusic(float value) {
    SettingsRecord::Current().musicVolume = Percent(value);
    Changed();
}

void SettingsPanel::OnEffect(float value) {
    SettingsRecord::Current().effectVolume = Percent(value);
    Changed();
}

// The two are a radio pair: the one switched off reports too, and must not win.
void SettingsPanel::OnStickFixed(bool on) {
    if (!on) return;
    SettingsRecord::Current().stickDynamic = false;
    Changed();
}

void SettingsPanel::OnStickFloating(bool on) {
    if (!on) return;
    SettingsRecord::Current().stickDynamic = true;
    Changed();
}

void SettingsPanel::OnFullscreen(bool on) {
    eng::Display::SetFullscreen(on);
    // Reads the state back instead of storing the requested value, so if the switch did not take
    // effect, the record and the toggle show what the window really is.
    SettingsRecord::Current().fullscreen = eng::Display::IsFullscreen();
    Changed();
}

void SettingsPanel::OnEasy(bool on) {
    PickDifficulty(on, GameDifficulty::Level::Easy);
}

void SettingsPanel::OnNormal(bool on) {
    PickDifficulty(on, GameDifficulty::Level::Normal);
}

void SettingsPanel::OnHard(bool on) {
    PickDifficulty(on, GameDifficulty::Level::Hard);
}

// A radio group like the stick: only the one switched on counts. The choice also ends a
// one-run --difficulty, so what the player picked is what plays.
void SettingsPanel::PickDifficulty(bool on, GameDifficulty::Level level) {
    if (!on) return;
    SettingsRecord::Current().difficulty = level;
    // An empty override leaves the saved choice in charge. It is cleared only for the toggle
    // switched on, after the early return above.
    GameDifficulty::SetOverride(std::nullopt);
    Changed();
}

void SettingsPanel::Changed() {
    SettingsRecord& r = SettingsRecord::Current();
    r.Apply();
    // A stick already on screen changes with the setting.
    if (auto* stick = eng::World::Get().FindObjectOfType<eng::Joystick>(true))
        stick->SetDynamic(r.stickDynamic);
    // The clock starts at the first unsaved change and later ones do not restart it. In a drag
    // that begins at 10.0 s, the first Update at or after 10.3 s saves; the next change then
    // starts a new delay. A long drag is thus written about every 0.3 s, not every frame.
    if (!dirty_) dirtySince_ = eng::Time::unscaledTime();
    dirty_ = true;
    // Besides updating the labels, this moves a dragged slider to the stored whole number: 49.6
    // becomes 50.
    Refresh();
}
