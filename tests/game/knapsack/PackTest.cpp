/*
 * Takes potions through the pack and the quick slots: picked up, drunk, dragged, saved and
 * restored. Grids below 8 belong to the pack, and 8, 9 and 10 are the slots. Tests fill grids
 * directly with Put, act by pointer or through the window's methods, and let Expect compare what a
 * grid records with the potion object inside it, since the two have to agree. Drops are aimed at
 * screen positions, so the panel must have finished sliding before a position is read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/level/Drug.h"
#include "tests/game/knapsack/KnapsackFixture.h"

namespace {

class PackTest : public KnapsackFixture {
protected:
    void SetUp() override {
        KnapsackFixture::SetUp();
        Build();
        knapsack->OnTurnPackWindow();
        knapsack->OnOpenClick();
        // Long enough for the panel to slide in, so that grid positions hold still.
        Frames(40);
    }
    // Fills a grid as the restore at level start does.
    void Put(int gridId, int drugId, int count) { pack->AddItem(drugId, count, gridId); }
    eng::Vector2 GridCentre(int gridId) { return Centre(Grid(gridId)); }
    // A spot inside the grid but off its icon.
    eng::Vector2 GridEdge(int gridId) {
        eng::UiRect r = Grid(gridId)->GetComponent<eng::RectTransform>()->ScreenRect();
        return {r.x + 4, r.y + 4};
    }
    // An empty grid is written as potion 0, count 0, and must hold no object. The label is
    // compared just when there is a potion to label.
    void Expect(int gridId, int drugId, int count) {
        PackGrid* g = Grid(gridId);
        EXPECT_EQ(g->childId, drugId) << "grid " << gridId;
        EXPECT_EQ(g->itemCount, count) << "grid " << gridId;
        EXPECT_EQ(g->isNull, count == 0) << "grid " << gridId;
        EXPECT_EQ(ItemObjects(gridId), count > 0 ? 1 : 0) << "grid " << gridId;
        if (PackItem* item = ItemIn(gridId)) {
            EXPECT_EQ(item->id, drugId) << "grid " << gridId;
            EXPECT_EQ(g->text_number->text, std::to_string(count));
        }
    }
};

TEST_F(PackTest, PickupsFillTheFirstFreeOrMatchingGridAndCapAt99) {
    pack->PickItem(3001, 98);
    pack->PickItem(3004, 1);
    pack->PickItem(3001, 1);
    // Grid 0 is at 98 + 1 = 99 by now, so this potion is dropped and opens no new stack.
    pack->PickItem(3001, 1);
    Expect(0, 3001, 99);
    Expect(1, 3004, 1);
    // Grid 0 still holds 3001 afterwards, so the 3004 picked up next passes it by and joins grid
    // 1: 1 + 5 = 6.
    Grid(0)->RemoveAt();
    pack->PickItem(3004, 5);
    Expect(1, 3004, 6);
    EXPECT_EQ(ItemIn(0)->spriteImage->sprite->path, "Sprites/Knapsack/Potions/3001");
}

TEST_F(PackTest, EveryPotionTheHerosFeetPickUpLandsInThePack) {
    auto* drug = world().CreateObject("Potion")->AddComponent<Drug>();
    drug->id = 3002;
    Drug::onPicked().Raise(*drug);
    // Raised twice for the same potion, which counts as two pickups.
    Drug::onPicked().Raise(*drug);
    Expect(0, 3002, 2);
    world().Destroy(&pack->gameObject());
    Frames(1);
    Drug::onPicked().Raise(*drug); // a pack that went hears no more
}

TEST_F(PackTest, AnEmptyGridEarlierInTheOrderWinsOverAMatchingStack) {
    Put(1, 3002, 3);
    // The search goes by grid order and takes the first that is empty or matches. Grid 0 is empty,
    // so a second stack starts there and grid 1 keeps its 3.
    pack->PickItem(3002, 1);
    Expect(0, 3002, 1);
    Expect(1, 3002, 3);
}

TEST_F(PackTest, DrinkingTheLastPotionEmptiesTheGridAndStillHeals) {
    Put(2, 3001, 1);
    hero->_hp = 100;
    Tap(Centre(ItemIn(2)));
    // The potion's object goes away with the last one drunk, yet the heal of 100 has to arrive:
    // 100 + 100 = 200.
    Frames(1);
    EXPECT_FLOAT_EQ(hero->_hp, 200);
    Expect(2, 0, 0);
    EXPECT_FALSE(Grid(2)->text_number->enabled());
}

TEST_F(PackTest, TimeStaysStoppedInThePackAndRunsAfterASlot) {
    // Grid 3 is in the pack, where drinking leaves time at 0; grid 9 is a slot, where it sets time
    // to 1. Both give 50 mana and take one potion from two.
    struct Case {
        int grid;
        float scale;
    } cases[] = {{3, 0}, {9, 1}};
    for (const Case& c : cases) {
        Put(c.grid, 3004, 2);
        hero->_mp = 0;
        eng::Time::setTimeScale(0);
        Tap(Centre(ItemIn(c.grid)));
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.scale) << "grid " << c.grid;
        EXPECT_FLOAT_EQ(hero->_mp, 50);
        Expect(c.grid, 3004, 1);
    }
}

TEST_F(PackTest, DragIntoAnEmptyQuickSlot) {
    Put(0, 3001, 7);
    // The whole stack of 7 moves, not a single potion.
    Drag(GridCentre(0), GridCentre(9));
    Expect(0, 0, 0);
    Expect(9, 3001, 7);
    EXPECT_FALSE(knapsack->isShow) << "the panel slid away for the drag";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    // The potion reaches its slot size over some frames, so its scale is read after they have run.
    Frames(40);
    EXPECT_NEAR(ItemIn(9)->transform().localScale.x, ItemIn(9)->scaleWhenShortCut, 1e-3);
}

TEST_F(PackTest, DropRules) {
    // Each case lists the grids before and after one drag. In the case of the first fitting slot,
    // 5 of 3003 pass slot 8, which holds 3001, and join the 2 in slot 9 to make 7. Slot 10, though
    // empty, comes later and is not reached.
    struct Case {
        const char* what;
        // grid id -> potion, count before
        std::vector<std::array<int, 3>> before;
        int from;
        int onto;    // grid id, or -1: empty space
        bool onEdge; // beside the target's icon, on the grid itself
        std::vector<std::array<int, 3>> after;
    } cases[] = {
        {"merge onto the same potion in a slot",
         {{0, 3001, 5}, {8, 3001, 4}},
         0,
         8,
         false,
         {{0, 0, 0}, {8, 3001, 9}}},
        {"merge onto a slot of the same potion",
         {{0, 3001, 5}, {8, 3001, 4}},
         0,
         8,
         true,
         {{0, 0, 0}, {8, 3001, 9}}},
        {"same potion in the pack goes back",
         {{8, 3002, 4}, {1, 3002, 6}},
         8,
         1,
         false,
         {{8, 3002, 4}, {1, 3002, 6}}},
        {"two stacks swap", {{0, 3001, 5}, {1, 3004, 2}}, 0, 1, false, {{0, 3004, 2}, {1, 3001, 5}}},
        {"another potion in a slot swaps",
         {{0, 3001, 5}, {8, 3005, 3}},
         0,
         8,
         true,
         {{0, 3005, 3}, {8, 3001, 5}}},
        {"let go in empty space: first fitting slot",
         {{0, 3003, 5}, {8, 3001, 1}, {9, 3003, 2}},
         0,
         -1,
         false,
         {{0, 0, 0}, {8, 3001, 1}, {9, 3003, 7}}},
        {"on a pack grid: first empty slot",
         {{0, 3006, 5}},
         0,
         4,
         true,
         {{0, 0, 0}, {4, 0, 0}, {8, 3006, 5}}},
        {"every slot full of others: back home",
         {{2, 3001, 5}, {8, 3004, 1}, {9, 3005, 1}, {10, 3006, 1}},
         2,
         -1,
         false,
         {{2, 3001, 5}, {8, 3004, 1}, {9, 3005, 1}, {10, 3006, 1}}},
        {"a slot stack moves to an earlier empty slot",
         {{10, 3002, 3}},
         10,
         -1,
         false,
         {{8, 3002, 3}, {10, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears both halves of each grid, the potion object and the grid's own record, because
        // Expect checks both. The frame after the loop lets the destroyed objects go.
        for (PackGrid* g : pack->AllGrids()) {
            if (PackItem* item = ItemIn(g->id)) world().Destroy(&item->gameObject());
            g->Remove();
        }
        Frames(1);
        for (const auto& b : c.before)
            Put(b[0], b[1], b[2]);
        // A drag slides the panel away, so it is opened again before the next case reads its
        // positions.
        knapsack->OnOpenClick();
        Frames(40);
        // Negative means a point away from the grids, at x 640, half of the 1280-wide screen.
        const eng::Vector2 to = c.onto < 0 ? eng::Vector2{640, 40}
                                : c.onEdge ? GridEdge(c.onto)
                                           : GridCentre(c.onto);
        Drag(GridCentre(c.from), to);
        // The contents must be right straight after the drop. Size and place are checked later,
        // once the potion has had 40 frames to settle.
        for (const auto& a : c.after)
            Expect(a[0], a[1], a[2]);
        Frames(40);
        for (const auto& a : c.after)
            if (PackItem* item = ItemIn(a[0])) {
                // Potions in slots are drawn at a scale of their own, so the expected size follows
                // the grid where the stack ended up, not the one it left.
                const bool slot = a[0] >= 8;
                EXPECT_NEAR(item->transform().localScale.x,
                            slot ? item->scaleWhenShortCut : item->originalScale, 1e-3)
                    << "grid " << a[0];
                EXPECT_NEAR(item->transform().localPosition.x, 0, 1e-3) << "grid " << a[0];
            }
    }
}

TEST_F(PackTest, SavingWritesEveryGridAndTheTutorialNeverSaves) {
    Put(0, 3001, 12);
    Put(9, 3005, 4);
    pack->SetAllItemToXml();
    const std::string saved = Saved("KnapsackInfo");
    EXPECT_NE(saved.find("id=\"0\" childId=\"3001\" count=\"12\""), std::string::npos);
    EXPECT_NE(saved.find("id=\"9\" childId=\"3005\" count=\"4\""), std::string::npos);
    // Makes the pack differ from the saved document, so a save during the destruction below would
    // show as a change.
    Grid(0)->RemoveAt();
    manager->isCourse = true;
    world().Destroy(panel);
    Frames(1);
    EXPECT_EQ(Saved("KnapsackInfo"), saved) << "the tutorial's pack is not the player's";
}

TEST_F(PackTest, TheNextLevelRestoresPackAndSlots) {
    Put(3, 3002, 8);
    Put(10, 3006, 2);
    // Nothing here saves by name: clearing the world outside the tutorial has to write the pack,
    // and the second Build has to read it back.
    manager->isCourse = false;
    world().Clear();
    Build();
    Expect(3, 3002, 8);
    Expect(10, 3006, 2);
    EXPECT_NEAR(ItemIn(10)->transform().localScale.x, ItemIn(10)->scaleWhenShortCut, 1e-3);
}

} // namespace
