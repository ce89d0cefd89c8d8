/*
 * Prepares the visiting bosses and wakes the one that belongs to the current level. Init creates
 * them inactive and starts ShowBoss, which waits for the tutorial to end, brings the boss into
 * view if needed, announces it and activates it. The position in bosses is the link between a
 * level and its boss, so bossNames must keep the order that BossIndexOfLevel expects.
 */
#include "game/level/BossChanllengeManager.h"

#include "engine/core/EventLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/actors/FightGate.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameSetting.h"
#include "game/presentation/MainCamera.h"

namespace {
const auto registration = eng::Register<BossChanllengeManager>("BossChanllengeManager")
                              .Field("bossNames", &BossChanllengeManager::bossNames)
                              .Field("BossShow", &BossChanllengeManager::BossShow)
                              .Op("Init", &BossChanllengeManager::Init);
const eng::Vector3 kBossPlace{0.6f, -1, 0};
constexpr float kCourseLook = 0.2f;
constexpr float kCatchUp = 2.6f;

} // namespace

// Only these four levels have a visitor: level 6 gives element 2, while level 7 or 12 gives -1.
int BossChanllengeManager::BossIndexOfLevel(int levelId) {
    switch (levelId) {
    case 0:
        return 0;
    case 3:
        return 1;
    case 6:
        return 2;
    case 9:
        return 3;
    default:
        return -1;
    }
}

void BossChanllengeManager::Init() {
    bosses.clear();
    for (const std::string& name : bossNames) {
        eng::SceneObject* boss = nullptr;
        if (auto prefab = AssetManager::TryGetTemplate(name)) {
            boss = eng::Instantiate(*prefab, kBossPlace);
            boss->transform().SetParent(&transform());
            boss->SetActive(false);
        }
        // A missing template still takes its place as a null entry; skipping it would shift the
        // later bosses to the wrong levels.
        bosses.emplace_back(boss);
    }
    BossShow = true;
    StartCoroutine(ShowBoss());
}

// Counts an inactive boss as visiting too, so this holds from Init until the boss object is being
// destroyed.
bool BossChanllengeManager::BossVisiting() const {
    const int index = BossIndexOfLevel(GameSetting::curLevelId);
    if (index < 0 || index >= static_cast<int>(bosses.size())) return false;
    eng::SceneObject* boss = bosses[static_cast<size_t>(index)].get();
    return boss && !boss->IsDestroying();
}

eng::Routine BossChanllengeManager::ShowBoss() {
    while (FightGate::InCourse())
        co_await eng::Wait(kCourseLook);
    // A level without a boss, or a bossNames list too short for it, ends the routine without
    // raising the event.
    const int index = BossIndexOfLevel(GameSetting::curLevelId);
    if (index < 0 || index >= static_cast<int>(bosses.size())) co_return;
    if (eng::SceneObject* boss = bosses[static_cast<size_t>(index)].get()) {
        // The hero may have walked on during the tutorial: a boss left behind the view
        // comes in from just right of the middle instead, so it is seen and walks a step.
        if (MainCamera* camera = MainCamera::share(); camera && !camera->isCameraShot(&boss->transform())) {
            eng::Vector3 p = boss->transform().position();
            // Only x changes: with the camera at 10 the boss starts at 12.6, at its own height.
            p.x = camera->currentPos().x + kCatchUp;
            boss->transform().SetPosition(p);
        }
        // Held from this frame on; the boss keeps holding play until it has left.
        onBossArrives().Raise();
        boss->SetActive(true);
        eng::EventLog::Record("boss_visit", {{"level", GameSetting::curLevelId}, {"name", boss->name}});
    }
}

eng::Event<>& BossChanllengeManager::onBossArrives() {
    static eng::Event<> event;
    return event;
}
