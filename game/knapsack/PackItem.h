#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaycastFilter.h"
#include "game/data/DrugInfo.h"

namespace eng {
class Image;
class Sprite;
class Transform;
} // namespace eng

class PackGrid;

// A potion stack's icon in a pack grid or a quick slot. A tap drinks one potion; a press
// of 5 frames lifts the stack (it grows) so that a drag carries it to another grid.
class PackItem : public eng::Component, public eng::PointerHandler, public eng::RaycastFilter {
public:
    static constexpr int kLongPressFrames = 5;
    static constexpr float kTweenTime = 0.5f;

    int id = 0;
    eng::Ref<eng::Image> spriteImage;
    std::string type;
    std::shared_ptr<eng::AudioClip> drinkSound;
    int value = 0;
    bool isCountPress = false;
    int timerCount = 0;
    bool canDrag = false;
    bool isDraged = false;
    float originalScale = 1;
    float scaleWhenDrag = 1.5f;
    float scaleWhenShortCut = 0.5f;
    eng::TweenPtr tweenScale;
    bool isRaycastLocationValid = true;
    // The grid the stack came from.
    eng::Ref<eng::SceneObject> oldParent;
    int tempItemCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the sprite named by the record's id among `sprites`, the pack's potion pictures.
    void SetItemInfo(const DrugInfo& record, const std::vector<std::shared_ptr<eng::Sprite>>& sprites);
    void ReBack();
    // One potion of the stack, from wherever it lies: a tap on it or its quick slot's key.
    void Drink();

    unsigned HandledEvents() const override { return kDown | kUp | kExit | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(eng::PointerEventData&) override;
    void OnPointerUp(eng::PointerEventData&) override;
    void OnPointerExit(eng::PointerEventData&) override;
    void OnBeginDrag(eng::PointerEventData&) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    bool IsRaycastLocationValid(eng::Vector2) const override { return isRaycastLocationValid; }

    // The drop rules for whatever lies under the pointer when the drag ends.
    void Drop(eng::SceneObject* under);
    // Moves under `parent` where it stands on screen (UI parents lay out differently).
    void SetParentKeepingPlace(eng::Transform& parent);
    // Another live item object in the grid besides `self`.
    static PackItem* OtherItemIn(const PackGrid& grid, const PackItem* self);

private:
    void ScaleTween(float to);
    void AutoPlace();
    void MoveInto(PackGrid& grid);
    PackGrid* OldGrid() const;
    eng::TweenPtr scaleTween_;
};
