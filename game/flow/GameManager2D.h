#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/common/SharedEnums.h"
#include "game/data/HeroInfo.h"

namespace eng {
class AudioClip;
class AudioSource;
class Joystick;
class Text;
class Transform;
class TweenAnimation;
} // namespace eng

class ACTHero;
class BossChanllengeManager;
class CharacterManager;
class Coin;
class EnemyManager;
class LoadLevelXml;
class Map;
class SpawnManager;
class TimeManager;

// Runs one level of the play scene: sets up hero and enemies, starts the level from
// "MapInfo", decides win and loss, offers one revive, keeps and saves the coins, serves
// the pause and knapsack buttons and plays music; its effect sounds go through the
// SoundEffects beside it, handed its sound source.
class GameManager2D : public eng::Component {
public:
    static GameManager2D* share() { return eng::World::Service<GameManager2D>(); }

    eng::Ref<SpawnManager> mSpawnManager;
    eng::Ref<CharacterManager> mCharacterManager;
    eng::Ref<EnemyManager> mEnemyManager;
    eng::Ref<LoadLevelXml> loadXmlManager;
    eng::Ref<Map> mapHerlper;
    eng::Ref<eng::Joystick> myJoystick;
    GameState gameState = GameState::Gaming;
    bool isTest = false;
    bool isCourse = false;
    int curLevelId = 0;
    int myMapId = 0;
    int myBgmId = 0;
    std::vector<std::shared_ptr<eng::AudioClip>> bgms;
    std::shared_ptr<eng::AudioClip> _gameing;
    std::shared_ptr<eng::AudioClip> _gameWin;
    std::shared_ptr<eng::AudioClip> _gameLose;
    eng::Ref<eng::Transform> mEnemyParent;
    eng::Ref<eng::Transform> mCamera;
    std::vector<eng::Ref<eng::SceneObject>> goTips;
    HeroInfo heroInfo;
    eng::Ref<eng::AudioSource> _soundSource;
    eng::Ref<eng::AudioSource> _bgmSource;
    int myMoney = 0;
    eng::Ref<eng::Text> myMoney_text;
    eng::Ref<eng::Text> myMoney_UI_text;
    bool isVedio = false;
    eng::Ref<eng::SceneObject> showVedioWindow;
    eng::Ref<eng::SceneObject> courseWindow;
    eng::Ref<eng::SceneObject> courseBg;
    eng::Ref<eng::SceneObject> fightObject;
    eng::Ref<BossChanllengeManager> bossChanllengeManager;
    eng::Ref<eng::TweenAnimation> GameUI;
    // The pause panel, shown by the pause button and hidden by its close button.
    eng::Ref<eng::SceneObject> pausePanel;
    bool isBug = false;
    // The level has ended, won or lost: the results panel shows.
    eng::Event<> onResult;
    // The revive was taken: the hero stands up again.
    eng::Event<> onRelive;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGame() { SetGame(true); }
    void BUG_StartGame() { Invoke("StartGame", 1); }
    void SetGame(bool isGame);
    void OnGameWinOrLose();
    void OnHeroDie();
    void AddMoney(int value);
    void CostMoney(int value);
    void SaveMyMoneyToXml();
    bool SetLevelState(int levelId, bool isLock); // false when the lock could not be saved
    void SaveData();
    void OnOpenKnapsackClick();
    void OnCloseKnapsackClick();
    void OnPauseClick();
    void OnPauseCloseClick();
    void OnPasueRestartClick();
    void OnPauseMenuClick();
    void OnGaemResultContinueClick();
    void OnReliveClick();
    void PlayBGM(const std::shared_ptr<eng::AudioClip>& _clip, bool isLoop);

    void OnCheckGoTips();
    void OnCheckEnemyKill();
    void OnGameWin();
    void OnGameLose();
    void SetGoTips(int i);

private:
    // The pause panel's, the video window's and the results' buttons are this manager's.
    void BindPanelButtons();
    void BindButton(eng::SceneObject* panel, const char* path, void (GameManager2D::*handler)());
    void RefreshMoney();
    // Whether this level's "MapInfo" element asks for the tutorial.
    bool ReadCourse() const;
    // This level's time, map and music from "MapInfo"; raises XmlDataError without one.
    void ReadLevelInfo();
    void SetJoystick(bool on);
    void PlayGameUI(bool forward);
    void SaveHeroInfo();
    // The level's clock, subscribed to once it is found (in Awake or, placed later, in Start).
    void WatchClock();
    void OnClockTick(const std::shared_ptr<eng::AudioClip>& tick);
    void OnCoinCollected(const Coin& coin);
    // The hero takes the stick and the revive from this manager while it lives.
    void OnHeroStarted(ACTHero& hero);
    void OnHeroGone(ACTHero& hero);
    void OnHeroDead(ACTHero& hero);
    void OnBossHoldsFight();
    // What the rooms below tell the play-scene manager; only the service acts on it.
    void OnBossArrives();
    void OnHostPause();
    void OnHostSaveCoins();
    void OnReviveDeclined();
    eng::Ref<TimeManager> clock_;
    // Why the level ends, for the events file.
    std::string endReason_ = "all_dead";
    // Why this level cannot be played (its enemies or its "MapInfo" element).
    std::string levelError_;
    int levelTime_ = 0;
};
