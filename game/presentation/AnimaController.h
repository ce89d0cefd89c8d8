#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// A frame player that its owner drives: call Play every frame with the set to show.
class AnimaController : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> sr;
    float timer = 0;
    int index = 0;
    std::vector<std::shared_ptr<eng::Sprite>> curSprites;
    bool isStop = false;

    // One step in scaled frame time. A new set starts at its first frame; the frame
    // shown is the one chosen before this call's advance.
    void Play(const std::vector<std::shared_ptr<eng::Sprite>>& sprites, float fps);
    void Stop();
    void Resume();
    bool EqualFrame(int frame) const { return frame == index; }

    void Start() override { Resume(); }
};
