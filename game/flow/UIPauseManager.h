#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

// The pause panel's music and sound switches. The panel's close, restart and menu
// buttons belong to the play-scene manager.
class UIPauseManager : public eng::Component {
public:
    static inline eng::Ref<UIPauseManager> share;

    eng::Ref<eng::Toggle> toggle_sound;
    eng::Ref<eng::Toggle> toggle_music;
    // The play scene's music source, set where the panel is placed; muted, never stopped.
    eng::Ref<eng::AudioSource> bgmSource;

    void Awake() override;
    void Start() override;

    void OnMusicChanged(bool isOn);
    void OnSoundChanged(bool isOn);
};
