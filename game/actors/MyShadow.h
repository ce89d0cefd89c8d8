#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The ground shadow under an actor; it stays on the landing line while the body flies.
class MyShadow : public eng::Component {
public:
    eng::Transform* mTransform = nullptr;
    // Rest place under the feet, local to the actor.
    eng::Vector3 startPos;
    // World position of the shadow when its actor left the ground.
    eng::Vector2 orignalPos;

    void Awake() override;
    void Start() override;

    void SetPosOnFly(float posX);
    void SetOrignalPos(eng::Vector2 pos) { orignalPos = pos; }
    void SetPos(eng::Vector2 pos);
    void ResetPos();
};
