/*
 * Fills one skill card from its record and carries out the purchase. SetISkilltemInfo copies the
 * id, price and bought state into the card, and OnBuyClick later works from those copies, so the
 * card must be filled before its button is used. Both paths end in ShowOwned for a bought skill
 * and hand the skill to SkillWindow2D if there is one. Awake looks up the mask and icon animation
 * that ShopWindow2D switches as the selection changes.
 */
#include "game/knapsack/ShopItem2D.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SkillManager2D.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/SkillWindow2D.h"
#include "game/presentation/Dialogue.h"
#include "game/presentation/SoundEffects.h"

namespace {
const auto registration = eng::Register<ShopItem2D>("ShopItem2D")
                              .Field("_icon", &ShopItem2D::_icon)
                              .Field("buySound", &ShopItem2D::buySound)
                              .Field("_name", &ShopItem2D::_name)
                              .Field("_point", &ShopItem2D::_point)
                              .Field("_coolTime", &ShopItem2D::_coolTime)
                              .Field("_costMoney", &ShopItem2D::_costMoney)
                              .Field("_buyText", &ShopItem2D::_buyText)
                              .Op("SetISkilltemInfo", &ShopItem2D::SetISkilltemInfo)
                              .Op("OnBuyClick", &ShopItem2D::OnBuyClick);

void Notice(eng::Color color, const std::string& text) {
    if (Dialogue* box = Dialogue::share()) box->Show(color, text);
}
} // namespace

void ShopItem2D::Awake() {
    // Either lookup may find nothing; ShopWindow2D tests mask and icon_tween before it uses them.
    if (eng::Transform* t = transform().Find("mask")) mask = &t->gameObject();
    if (_icon) icon_tween = _icon->GetComponent<eng::TweenAnimation>();
}

void ShopItem2D::SetISkilltemInfo(int id) {
    SkillManager2D* skills = SkillManager2D::share();
    SkillInfo2D* info = skills ? skills->GetSkillInfoById(id) : nullptr;
    // An unknown id leaves the card exactly as it was.
    if (!info) return;
    if (_icon) {
        const std::string icon = skills->GetSpriteBySkillId(id);
        // A skill without a picture clears the image, so that no earlier sprite stays on the card.
        if (icon.empty())
            _icon->sprite.reset();
        else
            _icon->SetSprite(icon);
    }
    if (_name) _name->SetText(info->name);
    skillId = info->id;
    costMoney = info->BM;
    if (info->BS == 1) {
        isBuy = true;
        if (SkillWindow2D* list = SkillWindow2D::share()) list->AddSkillToWindow(skillId);
        ShowOwned();
    } else {
        isBuy = false;
    }
    if (_coolTime) _coolTime->SetText(std::to_string(info->CT));
    if (_point) _point->SetText("ATK*" + std::to_string(info->atkPoint));
    if (_costMoney) _costMoney->SetText(std::to_string(info->BM));
}

void ShopItem2D::OnBuyClick() {
    // Checked before the money, so a second click on a bought card cannot charge again.
    if (isBuy) {
        Notice(eng::Color::Red(), "This item has been purchased");
        return;
    }
    GameManager2D* manager = GameManager2D::share();
    // A balance equal to the price is enough: 100 coins buy a card costing 100. Without a
    // GameManager2D the click ends in the shortage notice.
    if (manager && manager->myMoney >= costMoney) {
        manager->CostMoney(costMoney);
        manager->SaveMyMoneyToXml();
        if (SkillWindow2D* list = SkillWindow2D::share()) list->AddSkillToWindow(skillId);
        Notice(eng::Color::White(), "Purchase Successful!");
        SoundEffects::Play(buySound);
        if (SkillManager2D* skills = SkillManager2D::share()) skills->SetSkillBuyState(skillId, true);
        isBuy = true;
        ShowOwned();
    } else {
        Notice(eng::Color::Red(), "Coins Shortage!");
    }
}

// The grey face is found through the text's parent, so the label must stay a direct child of the
// button.
void ShopItem2D::ShowOwned() {
    if (!_buyText) return;
    _buyText->SetText("Owned");
    // The button goes grey: nothing left to buy here.
    if (eng::SceneObject* button = _buyText->gameObject().parent())
        if (auto* face = button->GetComponent<eng::Image>()) face->color = {0.55f, 0.55f, 0.6f, 1};
}

void ShopItem2D::ScaleTo(float scale, float duration, eng::Ease ease) {
    // Two live tweens would both write the same scale, so the running one is stopped first; that
    // is why the handle is kept.
    if (scaleTween_) scaleTween_->Kill();
    scaleTween_ = eng::Tweens::Scale(transform(), scale, duration);
    scaleTween_->SetEase(ease).SetUnscaled();
}
