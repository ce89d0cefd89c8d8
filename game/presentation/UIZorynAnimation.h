#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// Plays a row of pictures on a UI image, optionally while the game is paused (isUpdate
// steps a fixed 0.02 s per frame), optionally removing itself or its parent at the end.
class UIZorynAnimation : public eng::Component {
public:
    eng::Ref<eng::Image> UIAniamtionImage;
    float timer = 0;
    int index = 0;
    int loop = 1;
    bool isUpdate = false;
    bool setNativeSize = true;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    float speed = 10;
    bool useDestroy = false;
    bool useDeatroyParent = false;
    bool isStop = false;

    // One step of the frames at `fps`.
    void Play(const std::vector<std::shared_ptr<eng::Sprite>>& frames, float fps);
    void Stop() { isStop = true; }
    void StartPlay() { isStop = false; }

    void Update() override;
};
