#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/actors/ACTEnemyData.h"
#include "game/actors/Actor.h"
#include "game/common/SharedEnums.h"

class ACTHero;
class BarFollow;

// The actor of every enemy and boss: wanders, lines up with the hero and attacks at its
// think interval; a boss chases, changes mood with its health and summons help. Hits
// cost health, update the bars and, at zero, launch it for an explosion and coins.
class ACTEnemy : public Actor {
public:
    enum class BossChallengeState : int { Start = 0, Chat = 1, GoBack = 2, Complete = 3 };

    // For the level above. A dead boss at the top of its last flight tints the street's
    // scenery for this many seconds.
    static eng::Event<eng::Color, float>& onTintStreet();
    // A dead enemy drops a coin of this value here.
    static eng::Event<eng::Vector3, int>& onDropsCoin();
    // An anxious boss calls for help; none comes while more than this many helpers stand.
    static eng::Event<int>& onCallsHelp();
    // A visiting boss holds the fight, in every frame of its visit.
    static eng::Event<>& onHoldsFight();
    // A visiting boss asks for its dialogue; with no listener it leaves at once.
    static eng::Event<int>& onAsksChat();
    // A visiting boss starts (true) or stops (false) waiting for the end of a dialogue.
    static eng::Event<ACTEnemy&, bool>& onAwaitsChat();

    bool isChallenge = false;
    ACTEnemyType enemyType = ACTEnemyType::Enemy_Low;
    ACTBossState bossState = ACTBossState::Normal;
    eng::Ref<ACTHero> hero;
    eng::Vector3 runTarget;
    eng::Ref<BarFollow> myBar;
    ACTEnemyData mEnemyData;
    std::shared_ptr<eng::Prefab> deadExplosion;
    eng::Ref<eng::SceneObject> displayEffect;
    float dis_target = 0;
    float dis_atk = 1;
    float dis_skill = 2;
    float dis_atk_y = 0.3f;
    float dis_skill_y = 0.5f;
    int atkCount = 1;
    int skillCount = 1;
    float angryValue = 0.5f;
    float anxiousValue = 0.2f;
    float aiThankLastTime = 0;
    int hp = 0;
    BossChallengeState challengState = BossChallengeState::Start;
    int enemyId = 2001;
    bool isCalled = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTakeDamage(eng::SceneObject* attacker, int val) override;
    void OnTakeBigDamage(eng::SceneObject* attacker, int val) override;
    void FlyOnMaxHeight() override;
    void FlyOnEnd() override;

    virtual void EnemyAI();
    virtual void OnEnemy_LowAI();
    virtual void OnEnemy_MiddleAI();
    virtual void OnEnemy_AdvancedAI();
    virtual void OnBossAI();
    virtual void OnBossChanllgeAI();
    virtual bool MoveToTarget(eng::Vector3 target);
    virtual void MoveToTargetY(eng::Vector3 target);

    // The hero's current position; the own position when there is no hero.
    eng::Vector3 Target() const;
    const ACTEnemyData& EnemyData() const { return mEnemyData; }

    void SetData(const ACTEnemyData& data);
    void SetIdle();
    void SetRun();
    void SetAttack();
    void SetSkill();
    void CostHP(int val);
    void CoolDown();
    void CallEnemy();
    void share_EventChatCompleteHandle();

    bool isAIthank(float t);
    eng::Vector3 GetRandTarget(eng::Vector3 center, eng::Vector3 range) const;

private:
    // What a Hard enemy has made up its mind to do; kept while it waits for a turn or lies
    // on the ground.
    enum class Intent : int { None, Attack, Skill, Hold };

    bool HeroDead() const;
    // The record's think time, longer on Easy.
    float ThinkTime() const;
    // Hard: the crowd's share of the street, the boss's chase, and the turn to swing.
    void OnHardAI();
    void OnBossHardAI();
    void KeepIntentWhileDown();
    Intent Decide(float skillScale);
    void TrySwing(Intent intent);
    bool Swinging() const;
    bool InReach(eng::Vector3 me, eng::Vector3 hero) const;
    Intent intent_ = Intent::None;
    float swingSince_ = 0;
    void UpdateMood();
    void DropCoin(eng::Vector3 pos, int value) const;
    // The "enemy_gone" line: a dead enemy leaves the street.
    void RecordGone() const;
};
