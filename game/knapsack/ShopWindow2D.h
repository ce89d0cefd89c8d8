#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"

namespace eng {
class Prefab;
}

class ShopItem2D;

// The shop page: a carousel of the game's skills. The item in slot 1 is the selected one,
// drawn on top, full size and unmasked; the arrows slide every item one slot along.
class ShopWindow2D : public eng::Component {
public:
    static ShopWindow2D* share() { return eng::World::Service<ShopWindow2D>(); }

    // The skill table's own list, in document order.
    const std::vector<int>* ids = nullptr;
    eng::Ref<eng::SceneObject> rect;
    std::shared_ptr<eng::Prefab> skillItem;
    eng::Vector2 startPos{-180, 0};
    float rateX = 150;
    float scaleSpeed = 0.5f;
    float moveSpeed = 0.5f;
    eng::Ease scaleEase = eng::Easing::kDefault;
    eng::Ease moveEase = eng::Easing::kDefault;
    eng::Ref<eng::SceneObject> currentSelectItem;
    std::vector<eng::Ref<ShopItem2D>> shopItemList;
    std::vector<eng::Vector2> itemPosList;
    bool isTweening = false;

    void Start() override;

    void NextItem();
    void BackItem();
    void UpdateShop();

private:
    void Slide(int step);
    void Select();
};
