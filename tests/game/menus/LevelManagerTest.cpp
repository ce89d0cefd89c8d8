/*
 * Checks how LevelManager turns the saved level_01 document into button faces, tap permission and
 * the flash on the newest open level. Levels writes the document, Make builds the buttons, the
 * sprites and the manager, and FaceOf reads back which face a button received. Levels has to come
 * before Make, because the manager is switched on at the end of Make and works from what is saved
 * by then. The boss numbering is tested directly, without any scene.
 */
#include "game/menus/LevelManager.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "game/menus/LevelEvent.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// The plain level list: buttons made in code, faces told apart by their names.
class LevelManagerTest : public MenuFixture {
protected:
    // The picture is the same for every face; only the name, which FaceOf reads back as the
    // sprite's path, tells them apart.
    static std::shared_ptr<eng::Sprite> Face(const std::string& name) {
        return eng::Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>",
                                    name);
    }
    // Ids count from 0 and the first levels are the open ones: Levels(13, 4) opens 0 to 3 and
    // locks 4 to 12.
    void Levels(int count, int playable) {
        std::string s = "<?xml version=\"1.0\"?><levels>";
        for (int i = 0; i < count; ++i)
            s += "<level id=\"" + std::to_string(i) + "\" name=\"L\" unlock=\"" + (i < playable ? "1" : "0") +
                 "\"/>";
        WriteSave("level_01", s + "</levels>");
    }
    LevelManager* Make(int buttons) {
        eng::SceneObject* canvas = &eng::UiFactory::CreateCanvas()->gameObject();
        eng::SceneObject* holder = world().CreateObject("Levels", canvas);
        holder->SetActive(false); // wired up before it wakes, as a scene would be
        auto* m = holder->AddComponent<LevelManager>();
        for (int i = 0; i < buttons; ++i) {
            eng::Button* b = eng::UiFactory::CreateButton(canvas, "level_" + std::to_string(i),
                                                          {i * 40.0f, 0}, {32, 32}, "");
            b->gameObject().AddComponent<LevelEvent>();
            b->GetComponent<eng::Image>()->color = eng::Color::White();
            m->levelItems.emplace_back(b);
        }
        m->LockSprite = Face("lock");
        m->UnLockSprite = Face("open");
        // Four pairs cover the bosses of a 13-level list, which sit at indexes 2, 5, 8 and 11.
        for (int i = 0; i < 4; ++i) {
            m->bossLockSprie.push_back(Face("bossLock" + std::to_string(i)));
            m->bossUnLockSprie.push_back(Face("bossOpen" + std::to_string(i)));
        }
        holder->SetActive(true);
        return m;
    }
    // A button without a sprite gives an empty string, so a missing face shows up as a failed
    // comparison instead of a null access.
    static std::string FaceOf(const eng::Ref<eng::Button>& b) {
        auto s = b->GetComponent<eng::Image>()->sprite;
        return s ? s->path : "";
    }
};

TEST_F(LevelManagerTest, FacesLocksAndTheFlashOnTheNextLevel) {
    Levels(13, 4);
    LevelManager* m = Make(13);
    ASSERT_EQ(m->m_levels.size(), 13u);
    // With levels 0 to 3 open, the boss at index 2 is the only one with an open face. Index 5 is
    // the second boss and locked, hence bossLock1.
    const char* faces[] = {"open", "open",      "bossOpen0", "open", "lock",      "bossLock1", "lock",
                           "lock", "bossLock2", "lock",      "lock", "bossLock3", "lock"};
    for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        EXPECT_EQ(FaceOf(m->levelItems[k]), faces[k]);
        EXPECT_EQ(m->levelItems[k]->interactable, k < 4);
        EXPECT_EQ(m->levelItems[k]->GetComponent<LevelEvent>()->level.ID, std::to_string(k));
    }
    Seconds(0.25f);
    // The next level is the last open one, index 3 of the four; the open level before it must keep
    // its full colour.
    EXPECT_LT(m->levelItems[3]->GetComponent<eng::Image>()->color.r, 0.9f) << "the next level flashes grey";
    EXPECT_FLOAT_EQ(m->levelItems[2]->GetComponent<eng::Image>()->color.r, 1.0f);
}

TEST_F(LevelManagerTest, TheLastLevelPlayableHasNothingToFlash) {
    // The flash marks an open level that has a locked one after it, and with 13 of 13 open there
    // is none.
    Levels(13, 13);
    LevelManager* m = Make(13);
    Seconds(0.25f);
    for (auto& b : m->levelItems)
        EXPECT_FLOAT_EQ(b->GetComponent<eng::Image>()->color.r, 1.0f);
    EXPECT_EQ(FaceOf(m->levelItems[11]), "bossOpen3");
}

TEST_F(LevelManagerTest, MoreLevelsThanButtonsFillWhatThereIs) {
    Levels(13, 2);
    // Only levels 0 to 4 find a button. The mismatch is logged and the rest of the levels are
    // passed over without an out-of-range access.
    LevelManager* m = Make(5);
    EXPECT_EQ(FaceOf(m->levelItems[4]), "lock");
    EXPECT_TRUE(Logged("13 levels for 5 buttons"));
}

TEST_F(LevelManagerTest, BossLevelsAreEveryThirdFromTheThird) {
    // From index 2 on, every third level is a boss numbered (k - 2) / 3, so 11 gives 3. Index 14
    // would give 4 by that sum but is no boss, as the numbers end at 3.
    const std::pair<size_t, int> cases[] = {{0, -1}, {1, -1}, {2, 0},   {3, -1}, {5, 1},
                                            {8, 2},  {11, 3}, {12, -1}, {14, -1}};
    for (auto [k, boss] : cases)
        EXPECT_EQ(LevelManager::BossIndex(k), boss) << k;
}

} // namespace
