#include "game/actors/MyShadow.h"

#include "engine/core/TypeRegistry.h"

namespace {
const auto registration = eng::Register<MyShadow>("MyShadow").Op("ResetPos", &MyShadow::ResetPos);
}

void MyShadow::Awake() {
    // The actor may knock itself off the ground before this shadow's first frame.
    mTransform = &transform();
    startPos = mTransform->localPosition;
}

void MyShadow::Start() {
    mTransform = &transform();
    startPos = mTransform->localPosition;
}

void MyShadow::SetPosOnFly(float posX) {
    mTransform->SetPosition({posX, orignalPos.y, 0});
}

void MyShadow::SetPos(eng::Vector2 pos) {
    mTransform->SetPosition({pos.x, pos.y, 0});
}

void MyShadow::ResetPos() {
    mTransform->localPosition = startPos;
}
