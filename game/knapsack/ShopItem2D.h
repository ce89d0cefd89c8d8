#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Image;
class Text;
class TweenAnimation;
} // namespace eng

// One skill card of the shop carousel, with its buy button.
class ShopItem2D : public eng::Component {
public:
    int order = 0;
    eng::Ref<eng::Image> _icon;
    eng::Ref<eng::Text> _name;
    eng::Ref<eng::Text> _point;
    eng::Ref<eng::Text> _coolTime;
    eng::Ref<eng::Text> _costMoney;
    int costMoney = 0;
    int skillId = 0;
    bool isBuy = false;
    std::shared_ptr<eng::AudioClip> buySound;
    eng::Ref<eng::SceneObject> mask;
    eng::Ref<eng::TweenAnimation> icon_tween;
    // Shows "Owned" over the price once bought.
    eng::Ref<eng::Text> _buyText;

    void Awake() override;

    void SetISkilltemInfo(int id);
    void OnBuyClick();

    // The select or deselect scale tween; a newer one replaces a running one.
    void ScaleTo(float scale, float duration, eng::Ease ease);

private:
    void ShowOwned();
    eng::TweenPtr scaleTween_;
};
