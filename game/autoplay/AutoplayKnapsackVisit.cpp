/*
 * Walks the bot through one knapsack visit as a chain of steps, at most one tap or drag a turn.
 * Run keeps the pauses, the attempt limit and any notice in the way, then hands over to Next,
 * which reads what the windows show now and either acts or moves step_ on. Most steps stay put
 * after a tap and look again next turn, so a missed tap is simply repeated; the attribute points
 * are the exception, being worked off a list. The caller has to keep calling Run until it returns
 * false.
 */
#include "game/autoplay/AutoplayKnapsackVisit.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/AutoplayTactics.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/AttrWindow2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/Knapsack.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackWindow.h"
#include "game/knapsack/ShopItem2D.h"
#include "game/knapsack/ShopWindow2D.h"
#include "game/knapsack/ShortCutController.h"
#include "game/knapsack/SkillItem2D.h"
#include "game/knapsack/SkillShortcut2D.h"
#include "game/presentation/Dialogue.h"

namespace {
constexpr const char* kKnapsackButton = "btn_Shop";
constexpr const char* kKnapsackClose = "btn_close";
constexpr int kMaxVisitSteps = 80;
constexpr float kSlideInWait = 0.8f;
constexpr float kDragWait = 1.2f;
} // namespace

// True also means "still pausing", and the first call only logs the start and sets the first
// pause. Once Done, every later call returns false, so one object makes one visit. The clock is
// unscaled, so the pauses run out even when game time stands still.
bool AutoplayKnapsackVisit::Run(AutoplayInput& input) {
    if (step_ == Step::Done) return false;
    const float now = eng::Time::unscaledTime();
    if (step_ == Step::Waiting) {
        step_ = Step::Open;
        nextStep_ = now + stepWait;
        input.Decide("shop", {}, true);
        return true;
    }
    if (now < nextStep_) return true;
    // Set before the step runs, so that Next can replace it with a longer wait.
    nextStep_ = now + stepWait;
    Knapsack* knapsack = Knapsack::share();
    // A tap that keeps missing must not hold the level forever.
    if (!knapsack || ++tries_ > kMaxVisitSteps) {
        // With a limit of 80, turns 81 to 160 are each forced to the Close step, and turn 161 ends
        // the visit even if the panel is still open. A missing knapsack ends it at once.
        input.Decide("shop_gave_up");
        step_ = Step::Close;
        if (!knapsack || tries_ > 2 * kMaxVisitSteps) {
            step_ = Step::Done;
            return false;
        }
    }
    // A notice over the panel is put away first.
    if (Dialogue* notice = Dialogue::share())
        if (notice->transform().localScale.x > 0.01f) {
            // While the notice is still growing or shrinking it is not tapped, but the step is
            // held back all the same. These turns count as tries too.
            if (notice->transform().localScale.x > 0.99f)
                input.Tap(AutoplayInput::Child(&notice->gameObject(), "close"));
            return true;
        }
    return Next(input, &knapsack->gameObject());
}

// Does the work of one turn for the current step. Run has already checked that the knapsack
// exists; knap is its object, from which the button paths start.
bool AutoplayKnapsackVisit::Next(AutoplayInput& input, eng::SceneObject* knap) {
    Knapsack* knapsack = Knapsack::share();
    GameManager2D* manager = GameManager2D::share();
    ShopWindow2D* shop = ShopWindow2D::share();
    const float now = eng::Time::unscaledTime();
    // Open is left out because the panel is still closed then.
    if (step_ != Step::Open && !knapsack->isShow) {
        // Closed by the last drag, or by the close button.
        input.Decide("shop_done", {}, true);
        step_ = Step::Done;
        return false;
    }
    // The pages all stay on; the one in front has full scale.
    auto shown = [](const eng::Ref<eng::SceneObject>& page) {
        return page && page->activeInHierarchy() && page->transform().localScale.x > 0.99f;
    };
    // The cheapest skill still for sale, whether or not it can be paid for.
    ShopItem2D* forSale = nullptr;
    if (shop)
        for (const auto& item : shop->shopItemList)
            if (item && !item->isBuy && (!forSale || item->costMoney < forSale->costMoney))
                forSale = item.get();
    switch (step_) {
    case Step::Open:
        if (knapsack->isShow) {
            step_ = Step::Shop;
            // Replaces the usual 0.3 seconds with 0.8.
            nextStep_ = now + kSlideInWait; // the panel slides in
        } else {
            input.Tap(knapsack->btn_open ? &knapsack->btn_open->gameObject()
                                         : eng::World::Get().Find(kKnapsackButton));
        }
        return true;
    case Step::Shop:
        // If the cheapest skill is too dear, so are the others. The step is not left after a
        // purchase: with 100 coins and skills at 60 and 80, the first is bought, then 80 is more
        // than the 40 left and the visit moves on.
        if (!forSale || !manager || forSale->costMoney > manager->myMoney) {
            step_ = Step::Skills;
        } else if (!shown(knapsack->shopWindow)) {
            input.Tap(AutoplayInput::Child(knap, "Tabs/Shop"));
        } else if (shop->isTweening) {
        } else if (forSale->order != 1) {
            // Only the card in front takes the buy tap.
            input.Tap(AutoplayInput::Child(knap, "Pages/Shop/btn_next"));
        } else {
            input.Tap(AutoplayInput::Child(&forSale->gameObject(), "buy"));
            input.Decide("buy", std::to_string(forSale->skillId), true);
        }
        return true;
    case Step::Skills: {
        if (!shown(knapsack->skillWindow)) {
            input.Tap(AutoplayInput::Child(knap, "Tabs/Skill"));
            return true;
        }
        // Without a HUD this stays 0, every item below is skipped and the step moves on.
        int free = 0;
        if (HeroControl2D* hud = HeroControl2D::share())
            for (size_t i = 0; i < 3; ++i)
                if (const SkillShortcut2D* slot = hud->Shortcut(i); slot && slot->isEmpty) ++free;
        for (const SkillItem2D* item : eng::World::Get().FindObjectsOfType<SkillItem2D>()) {
            if (free == 0 || item->isLocking || !item->gameObject().activeInHierarchy()) continue;
            input.Tap(AutoplayInput::Child(const_cast<eng::SceneObject*>(&item->gameObject()), "btn"));
            input.Decide("load", std::to_string(item->_skillInfo.id), true);
            return true;
        }
        step_ = Step::Attrs;
        return true;
    }
    case Step::Attrs: {
        AttrWindow2D* attrs = AttrWindow2D::share();
        if (!shown(knapsack->attrWindow) || !attrs) {
            input.Tap(AutoplayInput::Child(knap, "Tabs/Attr"));
            return true;
        }
        // Indexed by AutoplayTactics::Attr, so the order must stay the same as in that enum.
        static constexpr const char* kRows[] = {"Hp", "Mp", "Atk", "Def"};
        // Planned once, from the money and prices of this moment; later turns only work through
        // the list. With 300 coins and a skill at 200 still for sale, 150 are held back and 150
        // may be spent.
        if (!upgradesPlanned_) {
            upgradesPlanned_ = true;
            const HeroInfo* info = attrs->info;
            const int money = manager ? manager->myMoney : 0;
            if (info) {
                const int budget = money - AutoplayTactics::Reserve(money, forSale ? forSale->costMoney : 0);
                upgrades_ = AutoplayTactics::PlanUpgrades(
                    budget, {info->costHPMoney, info->costMPMoney, info->costAtkMoney, info->costDefMoney},
                    info->defend, AttrWindow2D::kMaxDefend, upgradeTaps);
                // Reversed so that pop_back hands the points out in the planned order.
                std::reverse(upgrades_.begin(), upgrades_.end());
            }
            // With nothing to buy, the confirm button is skipped as well.
            if (upgrades_.empty()) {
                step_ = Step::Pack;
                return true;
            }
        }
        if (!upgrades_.empty()) {
            // Taken off the list as it is tapped, so a point whose tap misses is not tried again.
            const int row = upgrades_.back();
            upgrades_.pop_back();
            input.Tap(
                AutoplayInput::Child(knap, (std::string("Pages/Attr/") + kRows[row] + "/btn_add").c_str()));
            input.Decide("upgrade", kRows[row], true);
            return true;
        }
        // Reached on the turn after the last point, when the list has run out.
        input.Tap(AutoplayInput::Child(knap, "Pages/Attr/btn_ok"));
        input.Decide("upgrade_ok", {}, true);
        step_ = Step::Pack;
        return true;
    }
    case Step::Pack: {
        PackWindow* pack = PackWindow::share();
        ShortCutController* bar = ShortCutController::share();
        if (!pack || !bar) {
            step_ = Step::Close;
            return true;
        }
        // A potion kind already on the bar is left in the pack: that slot is refilled from it.
        PackGrid* from = nullptr;
        PackGrid* to = nullptr;
        // Looks for the first filled grid whose kind is not on the bar, and the first empty slot
        // for it. One pair is moved per turn, and the search starts afresh on the next.
        for (const auto& g : pack->grids) {
            if (!g || g->isNull || g->itemCount <= 0) continue;
            bool onBar = false;
            PackGrid* empty = nullptr;
            for (const auto& slot : bar->packGrids) {
                if (!slot) continue;
                // The scan goes on past an empty slot, because the same kind may sit in a later
                // one.
                if (!slot->isNull && slot->childId == g->childId) onBar = true;
                if (slot->isNull && !empty) empty = slot.get();
            }
            if (!onBar && empty) {
                from = g.get();
                to = empty;
                break;
            }
        }
        if (!from) {
            step_ = Step::Close;
            return true;
        }
        // Checked only once there is something to move, so the page is not opened for nothing.
        if (!shown(knapsack->packWindow)) {
            input.Tap(AutoplayInput::Child(knap, "Tabs/Pack"));
            return true;
        }
        input.Drag(&from->gameObject(), &to->gameObject());
        input.Decide("stock", std::to_string(from->childId), true);
        // A drag gets longer than a tap: if the bar were read before the drop, the same kind would
        // be dragged again.
        nextStep_ = now + kDragWait;
        return true;
    }
    case Step::Close:
        // The step stays at Close and taps again each turn until isShow goes false, which the
        // check at the top turns into Done.
        input.Tap(knapsack->btn_close ? &knapsack->btn_close->gameObject()
                                      : AutoplayInput::Child(knap, kKnapsackClose));
        return true;
    default:
        return false;
    }
}
