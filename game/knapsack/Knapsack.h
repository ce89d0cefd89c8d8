#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/flow/FightWindow.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
class TweenAnimation;
} // namespace eng

// The in-level panel with its four pages: shop, skill list, attributes and potion pack.
// It slides in over the paused game on unscaled time.
class Knapsack : public FightWindow {
public:
    static Knapsack* share() { return eng::World::Service<Knapsack>(); }

    eng::Ref<eng::TweenAnimation> tweenKanpsack;
    eng::Ref<eng::SceneObject> skillWindow;
    eng::Ref<eng::SceneObject> shopWindow;
    eng::Ref<eng::SceneObject> attrWindow;
    eng::Ref<eng::SceneObject> packWindow;
    eng::Ref<eng::Image> title;
    std::shared_ptr<eng::Sprite> sprite_shop;
    std::shared_ptr<eng::Sprite> sprite_skill;
    std::shared_ptr<eng::Sprite> sprite_pack;
    std::shared_ptr<eng::Sprite> sprite_attr;
    eng::Ref<eng::Text> mHp_text;
    eng::Ref<eng::Text> mMp_text;
    // The HUD's knapsack button (found on the play screen when not set) and the panel's
    // close button; both end at the play-scene manager.
    eng::Ref<eng::Button> btn_open;
    eng::Ref<eng::Button> btn_close;
    // Tabs, lit while their page shows.
    eng::Ref<eng::Image> tab_shop;
    eng::Ref<eng::Image> tab_skill;
    eng::Ref<eng::Image> tab_attr;
    eng::Ref<eng::Image> tab_pack;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    eng::SceneObject* CloseButton() const override;

    void OnTurnSkillWindow();
    void OnTurnShopWindow();
    void OnTurnAttrWindow();
    void OnTurnPackWindow();
    void CloseKnapsack();

    // The knapsack button: the manager pauses and marks the panel open; the panel slides in.
    void OnOpenClick();
    // The close button: the panel slides away and the manager resumes the level.
    void OnCloseClick();

private:
    void ShowPage(eng::SceneObject* page);
    void SetTitle(const std::shared_ptr<eng::Sprite>& sprite);
    void OnChangeBarInfo(std::string hp, std::string mp);
    eng::TweenAnimation* Tween();
    bool subscribed_ = false;
};
