/*
 * Builds a row of skill cards and turns it by renumbering them. Start computes one position per
 * skill and then calls UpdateShop, which makes the cards and gives each an order, the index of its
 * slot in itemPosList. Slide changes those orders and moves each card to its new slot, and Select
 * then restyles the cards by order. The sequence of shopItemList itself does not change while
 * sliding.
 */
#include "game/knapsack/ShopWindow2D.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/data/SkillManager2D.h"
#include "game/knapsack/ShopItem2D.h"

namespace {
const auto registration = eng::Register<ShopWindow2D>("ShopWindow2D")
                              .Field("rect", &ShopWindow2D::rect)
                              .Field("skillItem", &ShopWindow2D::skillItem)
                              .Field("startPos", &ShopWindow2D::startPos)
                              .Field("rateX", &ShopWindow2D::rateX)
                              .Field("scaleSpeed", &ShopWindow2D::scaleSpeed)
                              .Field("moveSpeed", &ShopWindow2D::moveSpeed)
                              .Field("scaleEase", &ShopWindow2D::scaleEase)
                              .Field("moveEase", &ShopWindow2D::moveEase)
                              .Op("NextItem", &ShopWindow2D::NextItem)
                              .Op("BackItem", &ShopWindow2D::BackItem)
                              .Op("UpdateShop", &ShopWindow2D::UpdateShop);

constexpr float kDeselectedScale = 0.8f;
} // namespace

void ShopWindow2D::Start() {
    SkillManager2D* skills = SkillManager2D::share();
    if (!skills) return;
    // This points at the skill manager's own list and is not a copy, so it is valid only as long
    // as that list lives.
    ids = &skills->GetSkillIdList();
    itemPosList.clear();
    // With the default startPos and rateX the slots lie at x = -180, -30, 120 and so on.
    for (size_t i = 0; i < ids->size(); ++i)
        itemPosList.push_back({startPos.x + static_cast<float>(i) * rateX, startPos.y});
    UpdateShop();
}

void ShopWindow2D::UpdateShop() {
    if (!ids || !skillItem) return;
    eng::SceneObject* parent = rect ? rect.get() : &gameObject();
    for (size_t i = 0; i < ids->size() && i < itemPosList.size(); ++i) {
        eng::SceneObject* o = eng::Instantiate(*skillItem, {}, {}, parent);
        auto* item = o->GetComponent<ShopItem2D>();
        if (!item) continue;
        // Named by skill, so that every card has a path of its own.
        o->name = "ShopItem" + std::to_string((*ids)[i]);
        item->SetISkilltemInfo((*ids)[i]);
        shopItemList.emplace_back(item);
        item->order = static_cast<int>(i);
        // Position and scale are relative to the parent, so they are set after the parenting.
        o->transform().SetParent(&parent->transform(), false);
        o->transform().localPosition = {itemPosList[i].x, itemPosList[i].y, 0};
        o->transform().localScale = {1, 1, 1};
    }
    Select();
}

void ShopWindow2D::Select() {
    ShopItem2D* selected = nullptr;
    for (const auto& item : shopItemList)
        if (item && item->order == 1) selected = item.get();
    // With fewer than two cards none has order 1, and the cards keep the look they have.
    if (!selected) return;
    currentSelectItem = &selected->gameObject();
    selected->transform().SetAsLastSibling();
    for (const auto& item : shopItemList) {
        if (!item) continue;
        const bool on = item.get() == selected;
        item->ScaleTo(on ? 1.0f : kDeselectedScale, scaleSpeed, scaleEase);
        if (item->mask) item->mask->SetActive(!on);
        if (item->icon_tween) {
            if (on)
                item->icon_tween->Play();
            else
                item->icon_tween->Pause();
        }
    }
}

void ShopWindow2D::NextItem() {
    Slide(-1);
}

void ShopWindow2D::BackItem() {
    Slide(1);
}

// Step -1 brings the card from slot 2 into the selected slot, and step 1 the card from slot 0.
// With four cards and step -1, orders 0, 1, 2, 3 become 3, 0, 1, 2.
void ShopWindow2D::Slide(int step) {
    if (isTweening) return;
    const int n = static_cast<int>(shopItemList.size());
    // The tweens can outlast the window, so their callbacks hold a Ref and test it instead of
    // capturing this.
    eng::Ref<ShopWindow2D> self(this);
    for (const auto& item : shopItemList) {
        if (!item) continue;
        item->order += step;
        if (item->order < 0 || item->order > n - 1) {
            // The item that wraps round slides across beneath the others.
            item->order = item->order < 0 ? n - 1 : 0;
            item->transform().SetAsFirstSibling();
        }
        const size_t slot = static_cast<size_t>(item->order);
        if (slot >= itemPosList.size()) continue;
        auto tween = eng::Tweens::LocalMove(item->transform(), {itemPosList[slot].x, itemPosList[slot].y, 0},
                                            moveSpeed);
        tween->SetEase(moveEase).SetUnscaled();
        tween->OnComplete([self] {
            if (self) self->isTweening = false;
        });
        // Set only once a tween has really started, since only a tween's completion clears it;
        // otherwise an empty shop would block the arrows for good.
        isTweening = true;
    }
    // Uses the new orders at once, so the cards change size while they are still moving.
    Select();
}
