/*
 * Drives a boss's health display. ShowBar picks the portrait by enemy id and plays the tween that
 * Awake fetched, SetValue moves the two fills, and IsAngly shows the fire object that Awake hid.
 * Each scene reference is tested before use, so a bar with a part unassigned skips that part.
 */
#include "game/actors/mBossBar.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace {
const auto registration = eng::Register<mBossBar>("mBossBar")
                              .Field("_icon", &mBossBar::_icon)
                              .Field("hp", &mBossBar::hp)
                              .Field("hp_real", &mBossBar::hp_real)
                              .Field("fireObject", &mBossBar::fireObject)
                              .Field("bossSprite", &mBossBar::bossSprite)
                              .Op("ShowBar", &mBossBar::ShowBar)
                              .Op("IsAngly", &mBossBar::IsAngly);
constexpr int kFirstBoss = 2001;
constexpr int kLastBoss = 2004;
constexpr float kTrailDelay = 0.3f;
constexpr float kTrailTime = 0.3f;
} // namespace

void mBossBar::Awake() {
    tweenBoss = GetComponent<eng::TweenAnimation>();
    if (fireObject) fireObject->SetActive(false);
}

// Ids 2001 to 2004 give 0 to 3, so 2003 gives 2. Every other id falls back to the first portrait.
int mBossBar::PortraitIndex(int enemyId) {
    return enemyId >= kFirstBoss && enemyId <= kLastBoss ? enemyId - kFirstBoss : 0;
}

void mBossBar::ShowBar(int enemyId) {
    const auto index = static_cast<size_t>(PortraitIndex(enemyId));
    if (_icon && index < bossSprite.size()) _icon->sprite = bossSprite[index];
    if (tweenBoss) tweenBoss->PlayForward();
}

void mBossBar::SetValue(int value, float startHp) {
    // A start value of zero or less gives an empty bar instead of a division by zero; 30 of 120
    // gives 0.25.
    const float part = startHp > 0 ? static_cast<float>(value) / startHp : 0.0f;
    if (hp_real) hp_real->SetFillAmount(part);
    // Each loss gets its own trail, so two quick losses are both followed.
    if (hp)
        eng::Tweens::Fill(eng::FloatTarget::Field(hp.get(), &eng::Image::fillAmount), part, kTrailTime)
            ->SetDelay(kTrailDelay);
}

void mBossBar::IsAngly() {
    if (fireObject) fireObject->SetActive(true);
}
