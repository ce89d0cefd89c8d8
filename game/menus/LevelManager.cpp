/*
 * Fills a fixed row of buttons from the loaded level list in a single pass during Awake. Levels
 * and buttons are matched by position, so the order of levelItems in the scene decides which level
 * a button stands for. The position also decides whether a boss face is used, and the lock flag
 * decides which set of faces, whether the button reacts and whether it flashes.
 */
#include "game/menus/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/LevelSystem.h"
#include "game/menus/LevelEvent.h"

namespace {
const auto registration = eng::Register<LevelManager>("LevelManager")
                              .Field("levelItems", &LevelManager::levelItems)
                              .Field("LockSprite", &LevelManager::LockSprite)
                              .Field("UnLockSprite", &LevelManager::UnLockSprite)
                              .Field("bossLockSprie", &LevelManager::bossLockSprie)
                              .Field("bossUnLockSprie", &LevelManager::bossUnLockSprie);

std::shared_ptr<eng::Sprite> Pick(const std::vector<std::shared_ptr<eng::Sprite>>& bossFaces, int boss,
                                  const std::shared_ptr<eng::Sprite>& ordinary) {
    // A boss level whose list is too short gets no sprite at all rather than the ordinary face.
    if (boss < 0) return ordinary;
    return static_cast<size_t>(boss) < bossFaces.size() ? bossFaces[boss] : nullptr;
}
} // namespace

// k counts from 0, so 2, 5, 8 and 11 are the third, sixth, ninth and twelfth levels. Later
// positions are ordinary: k = 14 gives -1.
int LevelManager::BossIndex(size_t k) {
    switch (k) {
    case 2:
        return 0;
    case 5:
        return 1;
    case 8:
        return 2;
    case 11:
        return 3;
    default:
        return -1;
    }
}

void LevelManager::Awake() {
    m_levels = LevelSystem::LoadLevels();
    if (m_levels.size() > levelItems.size())
        eng::Log::Error("LevelManager: " + std::to_string(m_levels.size()) + " levels for " +
                        std::to_string(levelItems.size()) + " buttons; the extra levels are not shown");
    // Bounded by both lists, so surplus buttons keep the look they have in the scene.
    for (size_t k = 0; k < m_levels.size() && k < levelItems.size(); ++k) {
        eng::Button* button = levelItems[k].get();
        if (!button) continue;
        // The level is handed over even when the button has no Image, since the face is handled
        // separately.
        if (LevelEvent* e = button->GetComponent<LevelEvent>()) e->SetLevelInfo(m_levels[k]);
        eng::Image* face = button->GetComponent<eng::Image>();
        const int boss = BossIndex(k);
        if (m_levels[k].UnLock) {
            if (face) face->sprite = Pick(bossUnLockSprie, boss, UnLockSprite);
            button->SetInteractable(true);
            // Only an open level directly followed by a locked one flashes: with open, open,
            // locked it is the second. The size test must come first, as it guards the read of k +
            // 1; it also means the last level never flashes.
            if (face && k + 1 < m_levels.size() && !m_levels[k + 1].UnLock) {
                auto flash =
                    eng::Tweens::ColorTo(eng::ColorTarget::Field<eng::Graphic>(face, &eng::Graphic::color),
                                         eng::Color{0.5f, 0.5f, 0.5f, 1}, 0.5f);
                // Yoyo runs the colour to grey and back, without end.
                flash->SetLoops(eng::Tween::kInfinite, eng::LoopType::Yoyo);
            }
        } else {
            if (face) face->sprite = Pick(bossLockSprie, boss, LockSprite);
            button->SetInteractable(false);
        }
    }
}
