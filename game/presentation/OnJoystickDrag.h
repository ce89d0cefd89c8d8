#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

// Restyles the virtual joystick while it is dragged: a bigger ring in another colour and
// another thumb picture, all put back when the finger lifts.
class OnJoystickDrag : public eng::Component {
public:
    eng::Ref<eng::Joystick> myJoystick;
    eng::Ref<eng::Image> thumb;
    eng::Ref<eng::Image> backGround;
    float orignalBackGroundSize = 0;
    float orignalThumbSize = 0;
    eng::Color orignalColor = eng::Color::White();
    float BackGroundSizeOnDrag = 120;
    float ThumbSizeOnDrag = 50;
    eng::Color colorOnDrag = eng::Color::White();
    std::shared_ptr<eng::Sprite> thumbOnDrag;
    std::shared_ptr<eng::Sprite> thumbOnDragEnd;

    void Awake() override;
    void OnDestroy() override;
    void OnMoveStart();
    void OnMoveEnd();
};
