#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

// The pause panel's music and sound switches and its quit button. The panel's close,
// restart and menu buttons belong to the play-scene manager.
class UIPauseManager : public eng::Component {
public:
    static inline eng::Ref<UIPauseManager> share;

    eng::Ref<eng::Toggle> toggle_sound;
    eng::Ref<eng::Toggle> toggle_music;
    // The play scene's music source, set where the panel is placed; muted, never stopped.
    eng::Ref<eng::AudioSource> bgmSource;
    eng::Ref<eng::Button> btn_quit;

    void Awake() override;
    void Start() override;

    void OnMusicChanged(bool isOn);
    void OnSoundChanged(bool isOn);
    // Ends the program from the fight, its coins and record saved first.
    void OnQuitClick();
};
