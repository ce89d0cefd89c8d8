/*
 * Registers, for the shared enumerations, the text that stands for each listed value, so that data
 * can name a value instead of giving its integer. The work is done while the constants below are
 * initialised; nothing here reads them afterwards, and no function has to be called. A text must
 * stay as the data spells it, even where the enumerator itself is renamed.
 */
#include "game/common/SharedEnums.h"

#include "engine/core/TypeRegistry.h"

// The names prefabs and scenes write these values by.
namespace {
// The values behind these names are -1 and 1, not 0 and 1, because ToSign() turns a facing
// straight into the sign of x.
const auto drictionNames = eng::RegisterEnum<ActorDriction>("ActorDriction")
                               .Value("Left", ActorDriction::Left)
                               .Value("Right", ActorDriction::Right);
const auto flyStateNames = eng::RegisterEnum<ActorFlyState>("ActorFlyState")
                               .Value("Fly", ActorFlyState::Fly)
                               .Value("FlyBegin", ActorFlyState::FlyBegin)
                               .Value("Fall", ActorFlyState::Fall)
                               .Value("Ground", ActorFlyState::Ground);
// These names are not the animation tags: the name here is "Attack", while the tag for the same
// state is "atk".
const auto animaStateNames = eng::RegisterEnum<ActorAnimaState>("ActorAnimaState")
                                 .Value("Idle", ActorAnimaState::Idle)
                                 .Value("Run", ActorAnimaState::Run)
                                 .Value("Attack", ActorAnimaState::Attack)
                                 .Value("Skill", ActorAnimaState::Skill)
                                 .Value("Damage", ActorAnimaState::Damage)
                                 .Value("BigDamage", ActorAnimaState::BigDamage)
                                 .Value("Dodge", ActorAnimaState::Dodge);
const auto enemyTypeNames = eng::RegisterEnum<ACTEnemyType>("ACTEnemyType")
                                .Value("Enemy_Low", ACTEnemyType::Enemy_Low)
                                .Value("Enemy_Middle", ACTEnemyType::Enemy_Middle)
                                .Value("Enemy_Advanced", ACTEnemyType::Enemy_Advanced)
                                .Value("Boss", ACTEnemyType::Boss);
const auto bossStateNames = eng::RegisterEnum<ACTBossState>("ACTBossState")
                                .Value("Normal", ACTBossState::Normal)
                                .Value("Angry", ACTBossState::Angry)
                                .Value("Anxious", ACTBossState::Anxious);
// "Wined" is the exact text to write; "Won" or "Win" names nothing here.
const auto gameStateNames = eng::RegisterEnum<GameState>("GameState")
                                .Value("Gaming", GameState::Gaming)
                                .Value("Wined", GameState::Wined)
                                .Value("Failed", GameState::Failed);
// ScoreGrade is declared with the data, yet its names are registered here alongside the others.
const auto gradeNames = eng::RegisterEnum<ScoreGrade>("ScoreGrade")
                            .Value("S", ScoreGrade::S)
                            .Value("A", ScoreGrade::A)
                            .Value("B", ScoreGrade::B)
                            .Value("C", ScoreGrade::C)
                            .Value("D", ScoreGrade::D);
const auto tweenTypeNames = eng::RegisterEnum<TweenType>("TweenType")
                                .Value("ToScale", TweenType::ToScale)
                                .Value("ToUp", TweenType::ToUp)
                                .Value("ToJump", TweenType::ToJump)
                                .Value("ToTarget", TweenType::ToTarget);
// The four names match, letter for letter, the tags in Tags.h of the objects an effect hits.
const auto obseverNames = eng::RegisterEnum<ObseverObject>("ObseverObject")
                              .Value("Hero", ObseverObject::Hero)
                              .Value("Enemy", ObseverObject::Enemy)
                              .Value("EnemyLeg", ObseverObject::EnemyLeg)
                              .Value("HeroLeg", ObseverObject::HeroLeg);
// A new enumerator needs its own Value line here, or it has no name to be written by.
const auto effectTypeNames = eng::RegisterEnum<EffectType>("EffectType")
                                 .Value("Move", EffectType::Move)
                                 .Value("Static", EffectType::Static)
                                 .Value("Rotate", EffectType::Rotate);
} // namespace
