/*
 * Drives the shop carousel, purchases, the skill list, the knapsack's pages and its pause through
 * their own handlers, then checks scene objects, the time scale and the saved documents. A test
 * that needs its own documents seeds them first, and Build comes before the shop is touched.
 * Settle lets a slide finish, so checks made before it see what a press changes at once, and
 * checks after it see where the cards rest. A purchase links the parts: the card takes the
 * manager's money, writes both documents, adds a list entry and sets the matching shortcut.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/tween/TweenAnimation.h"
#include "tests/game/knapsack/KnapsackFixture.h"

namespace {

class ShopTest : public KnapsackFixture {
protected:
    // Looks a card up by skill id, whichever slot it stands in. The pointer stays owned by the
    // shop and is null for an id the shop does not hold, so callers that dereference it directly
    // rely on the id being among the seeded skills.
    ShopItem2D* Card(int skillId) {
        for (const auto& item : shop->shopItemList)
            if (item && item->skillId == skillId) return item.get();
        return nullptr;
    }
    // Slot numbers in list order, which stays put while the slots rotate: {2, 0, 1} means the
    // first card stands in the last slot, the second in slot 0 and the third in the middle.
    std::vector<int> Orders() {
        std::vector<int> out;
        for (const auto& item : shop->shopItemList)
            out.push_back(item->order);
        return out;
    }
    // Unscaled seconds pass while the knapsack holds the game at 0.
    void Settle() {
        // The scale stays at 0 after this returns, so a slide that ran on scaled time would never
        // reach its end here.
        eng::Time::setTimeScale(0);
        Frames(40);
    }
};

TEST_F(ShopTest, SlotsFollowTheStartAndTheSpacing) {
    // Slot i is expected at start.x + i * rateX with start.y unchanged, so -170 with a spacing of
    // 170 gives -170, 0 and 170. The last case has a y of 12 to show that the height is carried
    // over too.
    struct Case {
        eng::Vector2 start;
        float rateX;
        std::vector<float> xs;
    } cases[] = {
        {{-180, 0}, 150, {-180, -30, 120}}, {{-170, 0}, 170, {-170, 0, 170}}, {{0, 12}, 50, {0, 50, 100}}};
    Build();
    for (const Case& c : cases) {
        eng::SceneObject* page = world().CreateObject("Page", canvas);
        page->AddComponent<eng::RectTransform>();
        auto* carousel = page->AddComponent<ShopWindow2D>();
        carousel->skillItem = eng::Resources::Load<eng::Prefab>("Prefabs/UI/Knapsack/ShopItem");
        carousel->startPos = c.start;
        carousel->rateX = c.rateX;
        Frames(1);
        // A wrong count must stop the test, because the loop below indexes both lists up to the
        // expected size.
        ASSERT_EQ(carousel->itemPosList.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(carousel->itemPosList[i].x, c.xs[i]);
            EXPECT_FLOAT_EQ(carousel->itemPosList[i].y, c.start.y);
            EXPECT_FLOAT_EQ(carousel->shopItemList[i]->transform().localPosition.x, c.xs[i]);
        }
    }
    // Built without a scene object, since just the field defaults are read.
    ShopWindow2D defaults;
    EXPECT_FLOAT_EQ(defaults.startPos.x, -180);
    EXPECT_FLOAT_EQ(defaults.rateX, 150);
}

TEST_F(ShopTest, SecondSlotIsSelectedOnTopUnmaskedAndFullSize) {
    Build();
    Settle();
    ShopItem2D* middle = Card(2002);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(shop->currentSelectItem.get(), &middle->gameObject());
    // The last sibling is drawn over the others, so the selected card must hold index childCount -
    // 1.
    EXPECT_EQ(middle->transform().GetSiblingIndex(), middle->transform().parent()->childCount() - 1);
    EXPECT_FALSE(middle->mask->activeSelf());
    EXPECT_TRUE(middle->icon_tween->IsPlaying());
    EXPECT_NEAR(middle->transform().localScale.x, 1, 1e-3);
    for (int id : {2001, 2003}) {
        EXPECT_TRUE(Card(id)->mask->activeSelf());
        EXPECT_FALSE(Card(id)->icon_tween->IsPlaying());
        EXPECT_NEAR(Card(id)->transform().localScale.x, 0.8f, 1e-3);
    }
}

TEST_F(ShopTest, NextMovesTheFirstToTheEndBeneathAndBackUndoesIt) {
    Build();
    Settle();
    shop->NextItem();
    // Each order drops by one and 0 wraps to 2, so {0, 1, 2} becomes {2, 0, 1}. Orders, sibling
    // index and selection are read before a frame runs, so they must change at the press and not
    // when the slide ends.
    EXPECT_EQ(Orders(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Card(2001)->transform().GetSiblingIndex(), 0) << "slides across beneath the others";
    EXPECT_EQ(shop->currentSelectItem.get(), &Card(2003)->gameObject());
    Settle();
    // The slide has to be over before BackItem is called, because a press during a slide is
    // ignored.
    EXPECT_FALSE(shop->isTweening);
    EXPECT_NEAR(Card(2001)->transform().localPosition.x, shop->itemPosList[2].x, 1e-3);
    EXPECT_NEAR(Card(2003)->transform().localPosition.x, shop->itemPosList[1].x, 1e-3);
    shop->BackItem();
    Settle();
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(shop->currentSelectItem.get(), &Card(2002)->gameObject());
    EXPECT_NEAR(Card(2002)->transform().localPosition.x, shop->itemPosList[1].x, 1e-3);
}

TEST_F(ShopTest, ADoublePressSlidesOnce) {
    Build();
    Settle();
    shop->NextItem();
    // Two frames leave the first slide under way, so the second press must not move the orders on
    // to {1, 2, 0}.
    Frames(2);
    shop->NextItem();
    EXPECT_EQ(Orders(), (std::vector<int>{2, 0, 1}));
    Settle();
    shop->NextItem();
    EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 0})) << "free again once the slide is over";
}

// Selection belongs to the second slot. With one card nothing ever stands there, so even after
// NextItem the selection is null and the card keeps its mask, its full size and a still icon.
TEST_F(ShopTest, ASingleSkillIsNeverSelected) {
    Seed("SkillInfo", Skills(Skill(2001, 0, 0, 100)));
    Build();
    Settle();
    ASSERT_EQ(shop->shopItemList.size(), 1u);
    ShopItem2D* only = shop->shopItemList[0].get();
    shop->NextItem();
    Settle();
    EXPECT_FALSE(shop->currentSelectItem);
    EXPECT_FLOAT_EQ(only->transform().localScale.x, 1);
    EXPECT_TRUE(only->mask->activeSelf());
    EXPECT_FALSE(only->icon_tween->IsPlaying());
}

TEST_F(ShopTest, BuyingTakesExactlyThePriceOnceAndReportsEachOutcome) {
    // The last argument of Skill is the price and the last of SeedHero is the money. The hero's
    // 400 equals the price of 2002, which tests the boundary: an exact match is enough and leaves
    // 0.
    Seed("SkillInfo", Skills(Skill(2001, 0, 0, 150) + Skill(2002, 0, 0, 400) + Skill(2003, 0, 0, 800)));
    SeedHero(500, 200, 25, 5, 400);
    Build();
    ShopItem2D* palm = Card(2002);
    palm->OnBuyClick();
    EXPECT_EQ(manager->myMoney, 0);
    EXPECT_EQ(Notice(), "Purchase Successful!");
    EXPECT_TRUE(palm->isBuy);
    // The search expects id and BS side by side in this order, so changing how the document writes
    // its attributes breaks the check.
    EXPECT_NE(Saved("SkillInfo").find("id=\"2002\" BS=\"1\""), std::string::npos);
    EXPECT_NE(Saved("HeroInfo").find("money=\"0\""), std::string::npos);
    ASSERT_NE(list->rect->transform().Find("SkillItem2002"), nullptr);
    // The money is now 0, yet the notice names the earlier purchase and not a shortage, so
    // ownership has to be tested before the price.
    palm->OnBuyClick();
    EXPECT_EQ(Notice(), "This item has been purchased");
    Card(2003)->OnBuyClick();
    EXPECT_EQ(Notice(), "Coins Shortage!");
    EXPECT_FALSE(Card(2003)->isBuy);
    EXPECT_EQ(manager->myMoney, 0);
}

TEST_F(ShopTest, ABoughtSkillLoadsItsShortcutByItsLoadState) {
    struct Case {
        int ls;
        const char* caption;
        bool empty;
    } cases[] = {{1, "UnLoad", false}, {0, "Load", true}};
    for (const Case& c : cases) {
        // Both cases build a full scene, so the previous one is cleared before its documents are
        // seeded again.
        world().Clear();
        Seed("SkillInfo", Skills(Skill(2001, 0, c.ls, 10) + Skill(2002, 0, 0, 10)));
        SeedHero(500, 200, 25, 5, 100);
        Build();
        SkillShortcut2D* slot = control->skillShortcuts[0].get();
        slot->Load(); // the editor may start it either way
        Card(2001)->OnBuyClick();
        auto* entry = list->rect->transform().Find("SkillItem2001")->gameObject().GetComponent<SkillItem2D>();
        // The caption names what the next click will do, so a loaded skill reads "UnLoad". In the
        // second case the slot was loaded just above and must end empty, so buying has to clear a
        // shortcut as well as fill one.
        EXPECT_EQ(entry->btn_text->text, c.caption);
        EXPECT_EQ(slot->isEmpty, c.empty);
        EXPECT_EQ(slot->button->interactable, !c.empty);
    }
}

TEST_F(ShopTest, LoadAndUnLoadSwitchTheShortcutAndTheDocument) {
    // Both skills start bought, with 2001 unloaded and 2002 loaded, so one click on each covers
    // both directions. Shortcut 0 belongs to 2001 and shortcut 1 to 2002.
    Seed("SkillInfo", Skills(Skill(2001, 1, 0, 10) + Skill(2002, 1, 1, 10)));
    Build();
    auto entry = [this](int id) {
        return list->rect->transform()
            .Find("SkillItem" + std::to_string(id))
            ->gameObject()
            .GetComponent<SkillItem2D>();
    };
    ASSERT_NE(entry(2001), nullptr) << "bought skills are listed from the start";
    SkillShortcut2D* kick = control->skillShortcuts[0].get();
    SkillShortcut2D* palm = control->skillShortcuts[1].get();
    EXPECT_TRUE(kick->isEmpty);
    EXPECT_FALSE(palm->isEmpty);
    entry(2001)->OnLockClick();
    EXPECT_FALSE(kick->isEmpty);
    EXPECT_TRUE(kick->button->interactable);
    EXPECT_EQ(kick->skillIcon->sprite->path, "Sprites/Game/Skills/2001");
    EXPECT_EQ(entry(2001)->btn_text->text, "UnLoad");
    EXPECT_NE(Saved("SkillInfo").find("id=\"2001\" BS=\"1\" LS=\"1\""), std::string::npos);
    entry(2002)->OnLockClick();
    EXPECT_TRUE(palm->isEmpty);
    EXPECT_FALSE(palm->button->interactable);
    EXPECT_EQ(palm->skillIcon->sprite->path, "Sprites/Game/Skills/null");
    EXPECT_NE(Saved("SkillInfo").find("id=\"2002\" BS=\"1\" LS=\"0\""), std::string::npos);
}

TEST_F(ShopTest, PagesShowOneAtATimeAndTheTitleFollows) {
    Build();
    Knapsack* k = knapsack;
    struct Case {
        std::function<void()> turn;
        eng::SceneObject* page;
        const char* title;
    } cases[] = {{[k] { k->OnTurnSkillWindow(); }, k->skillWindow.get(), "Sprites/Knapsack/TitleSkill"},
                 {[k] { k->OnTurnAttrWindow(); }, k->attrWindow.get(), "Sprites/Knapsack/TitleAttr"},
                 {[k] { k->OnTurnPackWindow(); }, k->packWindow.get(), "Sprites/Knapsack/TitlePack"},
                 {[k] { k->OnTurnShopWindow(); }, k->shopWindow.get(), "Sprites/Knapsack/TitleShop"}};
    for (const Case& c : cases) {
        c.turn();
        // Hidden pages are scaled to 0. The four pages are checked after every turn, with no frame
        // in between, so showing one must hide the previous one at once.
        for (eng::SceneObject* p : {knapsack->shopWindow.get(), knapsack->skillWindow.get(),
                                    knapsack->attrWindow.get(), knapsack->packWindow.get()})
            EXPECT_FLOAT_EQ(p->transform().localScale.x, p == c.page ? 1.0f : 0.0f) << c.title;
        EXPECT_EQ(knapsack->title->sprite->path, c.title);
    }
}

TEST_F(ShopTest, OpeningPausesAndClosingResumes) {
    Build();
    knapsack->OnOpenClick();
    EXPECT_TRUE(knapsack->isShow);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    // The time scale is 0 during these frames, so the panel can arrive at x 0 only if its slide
    // ignores the scale.
    Frames(40);
    EXPECT_NEAR(panel->transform().localPosition.x, 0, 1e-3) << "slid in on unscaled time";
    knapsack->OnCloseClick();
    EXPECT_FALSE(knapsack->isShow);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

} // namespace
