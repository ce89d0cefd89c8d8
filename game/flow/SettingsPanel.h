#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/GameDifficulty.h"

namespace eng {
class Slider;
class Text;
class Toggle;
} // namespace eng

// The settings window, opened from the start menu and the pause panel: music and effect
// volume (0 to 100), the stick mode, the difficulty and fullscreen. Every change applies at once and is
// saved in the settings document a moment later, or when the panel closes.
class SettingsPanel : public eng::Component {
public:
    eng::Ref<eng::Slider> musicSlider;
    eng::Ref<eng::Slider> effectSlider;
    eng::Ref<eng::Text> musicValue;
    eng::Ref<eng::Text> effectValue;
    eng::Ref<eng::Toggle> stickFixed;
    eng::Ref<eng::Toggle> stickFloating;
    eng::Ref<eng::Toggle> fullscreenToggle;
    eng::Ref<eng::Toggle> difficultyEasy;
    eng::Ref<eng::Toggle> difficultyNormal;
    eng::Ref<eng::Toggle> difficultyHard;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Open();
    void Close();
    // Whatever is shown now, from the record and the window.
    void Refresh();

private:
    void OnMusic(float value);
    void OnEffect(float value);
    void OnStickFixed(bool on);
    void OnStickFloating(bool on);
    void OnFullscreen(bool on);
    void OnEasy(bool on);
    void OnNormal(bool on);
    void OnHard(bool on);
    void PickDifficulty(bool on, GameDifficulty::Level level);
    void Changed();
    void SaveNow();
    bool subscribed_ = false;
    // A dragged slider changes every frame: the document is written a moment after.
    bool dirty_ = false;
    float dirtySince_ = 0;
};
