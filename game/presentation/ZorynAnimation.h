#pragma once

#include <memory>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// Plays a row of sprites on a world sprite renderer, one physics step at a time (so it
// pauses with the time scale at 0), and can take its object away on the last frame.
class ZorynAnimation : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> sr;
    float timer = 0;
    int index = 0;
    int loop = 1; // steps on the last frame before `useDestroy` takes the object
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    float speed = 10; // frames per second
    bool useDestroy = true;
    bool useDeatroyParent = false;
    bool isStop = false;
    // Raised once per step while the last frame shows.
    std::vector<eng::Binding> OnComepele;

    // One frame step with these frames at this rate.
    void Play(const std::vector<std::shared_ptr<eng::Sprite>>& frames, float framesPerSecond);
    void Stop();
    void OnStart();
    void DestroyThis();

    void FixedUpdate() override;
};
