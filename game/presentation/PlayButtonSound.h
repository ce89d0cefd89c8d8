#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

// A random click when its button is pressed, on one source shared by the scene's buttons.
class PlayButtonSound : public eng::Component, public eng::PointerHandler {
public:
    static constexpr const char* kFolder = "Sound/button";
    static constexpr const char* kSoundObject = "_sound";

    std::vector<std::shared_ptr<eng::AudioClip>> sound;
    eng::Ref<eng::AudioSource> _soundSource;
    // The click object, when this button made it.
    eng::Transform* _Sound = nullptr;

    void Start() override;

    unsigned HandledEvents() const override { return kDown | kUp | kExit; }
    void OnPointerDown(eng::PointerEventData& e) override;
};
