#include "game/level/FightHelper.h"

#include "engine/core/EventLog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "game/common/GameSetting.h"
#include "game/level/BossChanllengeManager.h"

namespace {
const auto registration = eng::Register<FightHelper>("FightHelper").Field("tween", &FightHelper::tween);
constexpr float kLook = 0.02f;
constexpr float kHold = 1.4f;
} // namespace

void FightHelper::Start() {
    StartCoroutine(WaitForFight());
}

eng::Routine FightHelper::WaitForFight() {
    // The visiting boss is set up in the play-scene manager's first frame, which may come
    // after this one: look once every first-frame step of the scene has run.
    co_await eng::NextFrame();
    for (;;) {
        BossChanllengeManager* bosses = BossChanllengeManager::share();
        if (!bosses || !bosses->BossShow) break;
        co_await eng::Wait(kLook);
        bosses = BossChanllengeManager::share();
        // Play may run for a moment before the visiting boss holds it: wait for it to leave.
        if (bosses && GameSetting::isGame && !bosses->BossVisiting()) bosses->BossShow = false;
    }
    if (!tween) co_return;
    tween->PlayForward();
    eng::EventLog::Record("fight_banner");
    // The banner has its moment, then goes the way it came.
    co_await eng::Wait(kHold);
    if (tween) tween->PlayBackwards();
}
