/*
 * Runs one level from loading to its result. Awake subscribes to hero, coin, boss, host and clock
 * events and collects read errors; Start gives up on such an error or builds the level and begins
 * two repeating checks. Handlers then hold, resume, win or lose the fight. GameSetting::isGame
 * says whether it runs, the time scale freezes it, and gameState says whether it has ended. Coins
 * are counted in memory and written to the hero's record at the end, on a death, on leaving or
 * when the host asks.
 */
#include "game/flow/GameManager2D.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHero.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/Combo.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/data/LevelProgress.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/flow/FightWindow.h"
#include "game/flow/LevelFault.h"
#include "game/flow/TimeManager.h"
#include "game/flow/UIPauseManager.h"
#include "game/host/AppLifecycleHandler.h"
#include "game/host/MessageToJava.h"
#include "game/host/ShowVedioWindow.h"
#include "game/level/BossChanllengeManager.h"
#include "game/level/Coin.h"
#include "game/level/EnemyManager.h"
#include "game/level/LoadLevelXml.h"
#include "game/level/Map.h"
#include "game/level/SpawnManager.h"
#include "game/presentation/BgmManager.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/SoundEffects.h"

namespace {
// The strings are separate from the C++ names, so renaming a member does not rename its entry.
// OnCheckGoTips, OnCheckEnemyKill and OnGameWin are also started by name further down; keep those
// spellings alike.
const auto registration = eng::Register<GameManager2D>("GameManager2D")
                              .Field("mSpawnManager", &GameManager2D::mSpawnManager)
                              .Field("mCharacterManager", &GameManager2D::mCharacterManager)
                              .Field("mEnemyManager", &GameManager2D::mEnemyManager)
                              .Field("loadXmlManager", &GameManager2D::loadXmlManager)
                              .Field("myJoystick", &GameManager2D::myJoystick)
                              .Field("isTest", &GameManager2D::isTest)
                              .Field("isCourse", &GameManager2D::isCourse)
                              .Field("goTips", &GameManager2D::goTips)
                              .Field("_soundSource", &GameManager2D::_soundSource)
                              .Field("_bgmSource", &GameManager2D::_bgmSource)
                              .Field("myMoney_text", &GameManager2D::myMoney_text)
                              .Field("myMoney_UI_text", &GameManager2D::myMoney_UI_text)
                              .Field("showVedioWindow", &GameManager2D::showVedioWindow)
                              .Field("courseWindow", &GameManager2D::courseWindow)
                              .Field("courseBg", &GameManager2D::courseBg)
                              .Field("fightObject", &GameManager2D::fightObject)
                              .Field("bossChanllengeManager", &GameManager2D::bossChanllengeManager)
                              .Field("GameUI", &GameManager2D::GameUI)
                              .Field("pausePanel", &GameManager2D::pausePanel)
                              .Op("StartGame", &GameManager2D::StartGame)
                              .Op("BUG_StartGame", &GameManager2D::BUG_StartGame)
                              .Op("AddMoney", &GameManager2D::AddMoney)
                              .Op("OnOpenKnapsackClick", &GameManager2D::OnOpenKnapsackClick)
                              .Op("OnCloseKnapsackClick", &GameManager2D::OnCloseKnapsackClick)
                              .Op("OnPauseClick", &GameManager2D::OnPauseClick)
                              .Op("OnPauseCloseClick", &GameManager2D::OnPauseCloseClick)
                              .Op("OnPasueRestartClick", &GameManager2D::OnPasueRestartClick)
                              .Op("OnPauseMenuClick", &GameManager2D::OnPauseMenuClick)
                              .Op("OnGaemResultContinueClick", &GameManager2D::OnGaemResultContinueClick)
                              .Op("OnReliveClick", &GameManager2D::OnReliveClick)
                              .Op("OnCheckGoTips", &GameManager2D::OnCheckGoTips)
                              .Op("OnCheckEnemyKill", &GameManager2D::OnCheckEnemyKill)
                              .Op("OnGameWin", &GameManager2D::OnGameWin)
                              .Op("OnGameLose", &GameManager2D::OnGameLose);
constexpr const char* kMapInfo = "MapInfo";
// An enemy less than this far from the camera in x needs no arrow: with the camera at 10, that is
// between 6 and 14, both ends excluded.
constexpr float kTipReach = 4;
// From this camera x on, an enemy ahead no longer brings up the forward arrow.
constexpr float kTipAheadLimitX = 17;

// Accepts null, so callers can pass optional scene objects straight in.
void Show(eng::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

// Subscribes before SpawnHero, so that a hero announcing itself at any moment after its creation
// is heard. Read errors are kept in levelError_ rather than acted on here; Start decides what
// becomes of the level.
void GameManager2D::Awake() {
    // Everyone's one-shot effects play on this manager's sound source.
    SoundEffects* effects = GetComponent<SoundEffects>();
    if (!effects) effects = gameObject().AddComponent<SoundEffects>();
    effects->source = _soundSource;
    Coin::onCollected().Add(this, &GameManager2D::OnCoinCollected);
    ACTHero::onStarted().Add(this, &GameManager2D::OnHeroStarted);
    ACTHero::onGone().Add(this, &GameManager2D::OnHeroGone);
    ACTHero::onDead().Add(this, &GameManager2D::OnHeroDead);
    ACTEnemy::onHoldsFight().Add(this, &GameManager2D::OnBossHoldsFight);
    BossChanllengeManager::onBossArrives().Add(this, &GameManager2D::OnBossArrives);
    AppLifecycleHandler::onPauseFight().Add(this, &GameManager2D::OnHostPause);
    AppLifecycleHandler::onSaveCoins().Add(this, &GameManager2D::OnHostSaveCoins);
    ShowVedioWindow::onDeclined().Add(this, &GameManager2D::OnReviveDeclined);
    // A copy for this level's lifetime: results, unlocking and record lookups use it rather than
    // the shared setting.
    curLevelId = GameSetting::curLevelId;
    // Opened straight from the command line, the start menu never filled the templates.
    if (AssetManager::assetDict.empty()) AssetManager::LoadTemplates();
    // References set in the scene win; the lookups only fill those left empty.
    if (!mSpawnManager) mSpawnManager = eng::World::Get().FindObjectOfType<SpawnManager>();
    if (!mCharacterManager) mCharacterManager = CharacterManager::share();
    if (!mEnemyManager) mEnemyManager = EnemyManager::share();
    if (mSpawnManager) mSpawnManager->InitShare();
    if (mCharacterManager) {
        mCharacterManager->InitShare();
        mCharacterManager->SpawnHero();
    }
    if (mEnemyManager) {
        mEnemyManager->InitEnemy();
        mEnemyParent = &mEnemyManager->transform();
        // An error from loading the enemies comes first and is not replaced by a later one.
        levelError_ = mEnemyManager->loadError;
    }
    if (MainCamera* camera = MainCamera::share()) mCamera = &camera->transform();
    // The clock may not exist yet at this point, so Start tries once more.
    WatchClock();
    // The clips are copied out here, before Start removes surplus music holders.
    if (BgmManager* music = BgmManager::share()) {
        bgms = music->bgmClips;
        _gameWin = music->winMusic;
        _gameLose = music->loseMusic;
    }
    // The level's end writes the next lock; opened straight from the command line on a
    // fresh save, no screen before has made its saved copy yet.
    try {
        XmlManager::GetXml("levelLock", "/Infos/Info", false);
    } catch (const XmlDataError&) {
        // Logged where it was found; the level still plays and its results still save.
    }
    // "1" on this level's element runs the tutorial; its window stays up only then.
    try {
        isCourse = ReadCourse();
    } catch (const XmlDataError& e) {
        // Only the first error is kept, so the one reported is the earliest found.
        if (levelError_.empty()) levelError_ = e.what();
    }
    if (!isCourse) Show(courseWindow.get(), false);
}

// The first element with this level's id decides, and any text but "1" means no tutorial. A level
// without an element has none either; its absence is reported later by ReadLevelInfo.
bool GameManager2D::ReadCourse() const {
    // The temporary list lives until the loop ends and keeps the parsed document alive for the
    // nodes being read.
    for (const pugi::xml_node& e : XmlManager::GetXml(kMapInfo, "/Infos/Info", false))
        if (XmlField::Int(e, "levelId", kMapInfo) == curLevelId) return XmlField::Text(e, "course") == "1";
    return false;
}

// Connects the panels' buttons by their path inside each panel. The close and resume buttons share
// one handler, so both ways out of the pause do the same.
void GameManager2D::BindPanelButtons() {
    eng::SceneObject* pause = pausePanel.get();
    BindButton(pause, "Frame/btn_close", &GameManager2D::OnPauseCloseClick);
    BindButton(pause, "Frame/btn_resume", &GameManager2D::OnPauseCloseClick);
    BindButton(pause, "Frame/btn_restart", &GameManager2D::OnPasueRestartClick);
    BindButton(pause, "Frame/btn_menu", &GameManager2D::OnPauseMenuClick);
    // The pause panel works on the same music source as this manager.
    if (pause)
        if (auto* panel = pause->GetComponent<UIPauseManager>()) panel->bgmSource = _bgmSource;
    BindButton(showVedioWindow.get(), "Frame/btn_revive", &GameManager2D::OnReliveClick);
}

// A missing panel, path or button component is passed over without a message, so a scene may leave
// any of them out.
void GameManager2D::BindButton(eng::SceneObject* panel, const char* path, void (GameManager2D::*handler)()) {
    if (!panel) return;
    eng::Transform* t = panel->transform().Find(path);
    if (eng::Button* button = t ? t->gameObject().GetComponent<eng::Button>() : nullptr)
        button->onClick.Add(this, handler);
}

// Fills levelTime_, myMapId and myBgmId from the first element whose levelId matches. Start calls
// it before anything is spawned, so a raise leaves no half-built level behind.
void GameManager2D::ReadLevelInfo() {
    // The list must stay in scope while its elements are read, since it owns the document they
    // point into.
    const XmlNodeList infos = XmlManager::GetXml(kMapInfo, "/Infos/Info", false);
    for (const pugi::xml_node& e : infos) {
        if (XmlField::Int(e, "levelId", kMapInfo) != curLevelId) continue;
        // All read before anything starts: a bad value stops the level, not half of it.
        levelTime_ = XmlField::Int(e, "time", kMapInfo);
        myMapId = XmlField::Int(e, "mapId", kMapInfo);
        myBgmId = XmlField::Int(e, "music", kMapInfo);
        return;
    }
    // Reached only when no element matched; without one there is no time limit to play against.
    XmlDataError::Raise(kMapInfo, "/Infos/Info", "levelId",
                        "no element for level " + std::to_string(curLevelId) +
                            ": the level has no time limit");
}

// May be called repeatedly: once a clock is found, later calls return at once, so the handlers are
// added a single time.
void GameManager2D::WatchClock() {
    if (clock_) return;
    clock_ = TimeManager::share();
    if (!clock_) return;
    clock_->onTimeUp.Add(this, &GameManager2D::OnGameWinOrLose);
    clock_->onWarnTick.Add(this, &GameManager2D::OnClockTick);
}

void GameManager2D::OnClockTick(const std::shared_ptr<eng::AudioClip>& tick) {
    SoundEffects::Play(tick);
}

void GameManager2D::OnCoinCollected(const Coin& coin) {
    AddMoney(coin.addValue);
    SoundEffects::Play(coin.sound);
}

void GameManager2D::OnBossArrives() {
    // The event is shared by all managers, so one that is no longer the current manager ignores
    // it.
    if (share() == this) SetGame(false);
}

void GameManager2D::OnHostPause() {
    // After a win or a loss the results are up, and a pause panel must not open over them.
    if (share() != this || gameState != GameState::Gaming) return;
    // The knapsack, the pause panel or a window holds the fight already.
    if (eng::Time::timeScale() == 0) return;
    // Covers a panel that is open while time is running.
    if (pausePanel && pausePanel->activeSelf()) return;
    OnPauseClick();
}

void GameManager2D::OnHostSaveCoins() {
    if (share() == this) SaveMyMoneyToXml();
}

void GameManager2D::OnReviveDeclined() {
    // Declining the revive ends the level by the hero's death, though no results show.
    if (share() == this)
        eng::EventLog::Record("lose",
                              {{"level", GameSetting::curLevelId}, {"reason", "death"}, {"exit", "menu"}});
}

// Gives the new hero the stick and lets it hear onRelive, which OnReliveClick raises. OnHeroGone
// undoes the second part, so the event does not keep calling a hero that has left.
void GameManager2D::OnHeroStarted(ACTHero& hero) {
    hero.myJoystick = myJoystick;
    onRelive.Add(&hero, &ACTHero::Relive);
}

void GameManager2D::OnHeroGone(ACTHero& hero) {
    onRelive.Remove(&hero, &ACTHero::Relive);
}

void GameManager2D::OnHeroDead(ACTHero& /*hero*/) {
    OnHeroDie();
}

// Holds the fight by the flag alone: time goes on and the stick stays enabled.
void GameManager2D::OnBossHoldsFight() {
    SetGame(false);
}

// Mirrors the subscriptions of Awake and WatchClock. The events are reached through static
// functions and can outlive this manager, so one left attached would call into a destroyed object.
// A new subscription needs its removal here.
void GameManager2D::OnDestroy() {
    Coin::onCollected().Remove(this, &GameManager2D::OnCoinCollected);
    ACTHero::onStarted().Remove(this, &GameManager2D::OnHeroStarted);
    ACTHero::onGone().Remove(this, &GameManager2D::OnHeroGone);
    ACTHero::onDead().Remove(this, &GameManager2D::OnHeroDead);
    ACTEnemy::onHoldsFight().Remove(this, &GameManager2D::OnBossHoldsFight);
    BossChanllengeManager::onBossArrives().Remove(this, &GameManager2D::OnBossArrives);
    AppLifecycleHandler::onPauseFight().Remove(this, &GameManager2D::OnHostPause);
    AppLifecycleHandler::onSaveCoins().Remove(this, &GameManager2D::OnHostSaveCoins);
    ShowVedioWindow::onDeclined().Remove(this, &GameManager2D::OnReviveDeclined);
    // Without a clock WatchClock added nothing, so there is nothing to take back.
    if (!clock_) return;
    clock_->onTimeUp.Remove(this, &GameManager2D::OnGameWinOrLose);
    clock_->onWarnTick.Remove(this, &GameManager2D::OnClockTick);
}

// Settles all errors first, then starts clock, map, boss, music, props and money, and begins the
// repeating checks last. The order matters for the early return: nothing before it has started the
// level.
void GameManager2D::Start() {
    WatchClock();
    BindPanelButtons();
    try {
        // An error from Awake already decides the outcome, so the level's values are not read on
        // top of it.
        if (levelError_.empty()) ReadLevelInfo();
    } catch (const XmlDataError& e) {
        levelError_ = e.what();
    }
    if (!levelError_.empty()) {
        // Never a level without enemies or a timer: back to the level select instead.
        SetGame(false);
        LevelFault::Raise(curLevelId, levelError_);
        // Leaving here also means that neither repeating check is scheduled, so a level without
        // enemies cannot be counted as won.
        return;
    }
    // Without a spawned map mapHerlper is not set here, which is why it is tested before
    // CreateMap.
    if (eng::SceneObject* map = AssetManager::Spawn("Map")) mapHerlper = map->GetComponent<Map>();
    {
        const int time = levelTime_;
        if (TimeManager* timer = TimeManager::share()) timer->SetTime(time);
        eng::EventLog::Record("level_start",
                              {{"level", curLevelId},
                               {"time", time},
                               {"difficulty", GameDifficulty::Name(GameDifficulty::Current())}});
        // The tutorial holds the fight until the knapsack closes; the controls still work.
        SetGame(!isCourse);
        Show(fightObject.get(), true);
        Show(courseWindow.get(), isCourse);
        Show(courseBg.get(), isCourse);
        if (isCourse) eng::EventLog::Record("course_start", {{"level", curLevelId}});
    }
    if (mapHerlper) mapHerlper->CreateMap(myMapId);
    if (!bossChanllengeManager) bossChanllengeManager = BossChanllengeManager::share();
    if (bossChanllengeManager) bossChanllengeManager->Init();
    // Guards the pick below, which needs at least one clip.
    if (!bgms.empty()) {
        // The size is the excluded upper bound: three clips give index 0, 1 or 2. The choice is
        // kept so that a revive can start the same music again.
        _gameing = bgms[eng::Random::Range(0, static_cast<int>(bgms.size()))];
        PlayBGM(_gameing, true);
    }
    try {
        if (loadXmlManager) loadXmlManager->LoadXML();
    } catch (const XmlDataError&) {
        // Logged where found; the props ahead of the fault stand and the fight goes on.
    }
    // Coins carry on from the saved record; without a record holder the count stays as it was.
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) {
        heroInfo = records->GetHeroInfo();
        myMoney = heroInfo.money;
    }
    RefreshMoney();
    // Both arrows start hidden, until the first check finds an enemy out of reach.
    SetGoTips(0);
    GameSetting::isTest = isTest || GameSetting::keepTestMode;
    InvokeRepeating("OnCheckGoTips", 1, 1);
    InvokeRepeating("OnCheckEnemyKill", 1, 1);
    const std::vector<BgmManager*> holders = eng::World::Get().FindObjectsOfType<BgmManager>();
    // Removes every music holder except the last one found. Writing the test as i + 1 keeps it
    // right for an empty list, where size() - 1 would wrap around to a huge number.
    for (size_t i = 0; i + 1 < holders.size(); ++i)
        eng::World::Get().Destroy(&holders[i]->gameObject());
}

// Sets whether the fight runs, but enables the stick for both values. A caller that wants the
// stick off must call SetJoystick(false) afterwards, as OnHeroDie does.
void GameManager2D::SetGame(bool isGame) {
    GameSetting::isGame = isGame;
    SetJoystick(true);
}

// Compares each enemy's x with the camera's. One within reach hides both arrows and ends the
// search; one out of reach does not end it, because a later enemy may be near. When all are far,
// the last one that sets an arrow decides: with the camera at 10, enemies at 3 and then 20 leave
// the forward arrow showing.
void GameManager2D::OnCheckGoTips() {
    CharacterManager* characters = CharacterManager::share();
    // With no enemies, no running fight or nothing to measure from, there is no direction to point
    // in.
    if (!characters || characters->GetEnemyList().empty() || !GameSetting::isGame || !mEnemyParent ||
        !mCamera) {
        SetGoTips(0);
        return;
    }
    const float cx = mCamera->position().x;
    MainCamera* camera = MainCamera::share();
    for (int i = 0; i < mEnemyParent->childCount(); ++i) {
        const float ex = mEnemyParent->GetChild(i)->position().x;
        if (cx - kTipReach < ex && ex < cx + kTipReach) {
            SetGoTips(0);
            return;
        }
        if (ex < cx - kTipReach) {
            // An enemy left behind stops the camera from going on while the arrow points back to
            // it.
            if (camera) camera->canGo = false;
            SetGoTips(-1);
        } else if (ex > cx + kTipReach && cx < kTipAheadLimitX) {
            // Not reached once the camera is at 17 or beyond; an enemy ahead then changes neither
            // the arrow nor canGo.
            if (camera) camera->canGo = true;
            SetGoTips(1);
        }
    }
}

void GameManager2D::SetGoTips(int i) {
    // Takes 1 for ahead, -1 for behind and 0 for neither; other values leave the arrows as they
    // are. The first entry of goTips is the forward arrow, the second the backward one, and a
    // shorter list is accepted.
    if (i != 1 && i != -1 && i != 0) return;
    if (goTips.size() > 0) Show(goTips[0].get(), i == 1);
    if (goTips.size() > 1) Show(goTips[1].get(), i == -1);
}

// Polled for as long as the level lasts, so isBug marks that the win has been scheduled; without
// it each later check would schedule another.
void GameManager2D::OnCheckEnemyKill() {
    EnemyManager* enemies = EnemyManager::share();
    if (enemies && enemies->EnemyAllDead() && !isBug) {
        // Set ahead of the delayed call, because OnGameWin records whatever reason stands when it
        // runs.
        endReason_ = "all_dead";
        Invoke("OnGameWin", 2);
        isBug = true;
    }
}

void GameManager2D::OnGameWin() {
    // The first ending to get here clears the flag and later ones return. If the clock runs out
    // while the delayed win is pending, that win finds the flag cleared and the results do not
    // come up twice.
    if (!GameSetting::isGame) return;
    GameSetting::isGame = false;
    // OnHeroDie and OnHostPause look at this state, so from here on neither a revive nor a pause
    // is offered.
    gameState = GameState::Wined;
    eng::EventLog::Record("win", {{"level", curLevelId}, {"reason", endReason_}});
    // The win stands: the results show and the grade, combo and coins still save.
    if (!SetLevelState(curLevelId + 1, true))
        eng::Log::Error("level " + std::to_string(curLevelId + 1) + " stays locked: levelLock was not saved");
    // Runs whether or not the unlocking was saved.
    SaveData();
    PlayBGM(_gameWin, false);
    PlayGameUI(true);
    // Raised after the saves have been attempted, so a listener that reads the records finds this
    // level's values if they were written.
    onResult.Raise();
    MessageToJava::GamePassToJava();
}

// Unlike a win, a loss writes neither the lock nor the combo, only the coins. It has the same
// guard, so a loss cannot follow a win.
void GameManager2D::OnGameLose() {
    if (!GameSetting::isGame) return;
    GameSetting::isGame = false;
    gameState = GameState::Failed;
    eng::EventLog::Record("lose", {{"level", curLevelId}, {"reason", endReason_}});
    SaveMyMoneyToXml();
    PlayBGM(_gameLose, false);
    PlayGameUI(true);
    onResult.Raise();
    MessageToJava::GameOverToJava();
}

// Called when the clock runs out. An empty enemy parent means a win; a single remaining child, or
// no parent at all, leads to the other branch or this one by the test below: no parent counts as
// cleared.
void GameManager2D::OnGameWinOrLose() {
    SetJoystick(false);
    SaveHeroInfo();
    endReason_ = "time_out";
    if (!mEnemyParent || mEnemyParent->childCount() == 0)
        OnGameWin();
    else
        OnGameLose();
}

// Either offers a revive or ends the level. The offer is made once a level, since isVedio stays
// set after a revive and the next death is a loss.
void GameManager2D::OnHeroDie() {
    // A death after the level has ended must not offer a revive over the results.
    if (gameState != GameState::Gaming) return;
    // Nor once the street is cleared: that level is won, its win on its way.
    if (EnemyManager* enemies = EnemyManager::share(); enemies && enemies->EnemyAllDead()) return;
    if (isVedio || !ShowVedioWindow::CanOffer()) {
        endReason_ = "death";
        OnGameLose();
        // OnGameLose returns early when the fight is already held; the result screen is still
        // brought up in that case.
        PlayGameUI(true);
    } else {
        Show(showVedioWindow.get(), true);
        // Holds the fight by the flag while the offer is open; OnReliveClick sets it again.
        SetGame(false);
    }
    // Has to follow SetGame, which enables the stick.
    SetJoystick(false);
    // Saves in both branches, so the coins are kept even if the player leaves from the revive
    // window.
    SaveMyMoneyToXml();
}

// Brings the hero back through onRelive, which OnHeroStarted connected, then lets the fight run
// and restarts the level's music in place of whatever was playing.
void GameManager2D::OnReliveClick() {
    onRelive.Raise();
    GameSetting::isGame = true;
    PlayGameUI(false);
    Show(showVedioWindow.get(), false);
    PlayBGM(_gameing, true);
    // Uses up the one revive; OnHeroDie reads this at the next death.
    isVedio = true;
}

// Changes the count and the labels only; the saved record follows with SaveMyMoneyToXml.
void GameManager2D::AddMoney(int value) {
    myMoney += value;
    RefreshMoney();
}

void GameManager2D::CostMoney(int value) {
    myMoney -= value;
    RefreshMoney();
}

// Writes the total, not the difference, so calling it twice in a row stores the same amount.
void GameManager2D::SaveMyMoneyToXml() {
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) records->SetMoneyToXML(myMoney);
}

// Despite the parameter's name, true opens the level: it writes "1", and winning level 3 calls
// this with 4 and true. After the last level no element matches, yet the save still counts as
// done, so no error is logged.
bool GameManager2D::SetLevelState(int levelId, bool isLock) {
    return XmlManager::SetXml("levelLock", "/Infos/Info", levelId, "lock", isLock ? "1" : "0");
}

void GameManager2D::SaveData() {
    // A scene without a combo counter saves 0.
    const int maxCombo = Combo::share() ? Combo::share()->GetMaxCombo() : 0;
    // Matches on levelId, so only this level's element receives the combo.
    XmlManager::SetXml(kMapInfo, "/Infos/Info", std::string("levelId"), curLevelId, "combo",
                       std::to_string(maxCombo));
    SaveMyMoneyToXml();
}

// Freezes the fight by the time scale and leaves isGame alone, so closing needs no memory of the
// earlier state. The isShow mark makes FightInput::Open refuse as well.
void GameManager2D::OnOpenKnapsackClick() {
    eng::Time::setTimeScale(0);
    SetJoystick(false);
    if (!isCourse) MessageToJava::ShopToJava();
    if (FightWindow* knapsack = FightWindow::share()) knapsack->isShow = true;
}

void GameManager2D::OnCloseKnapsackClick() {
    eng::Time::setTimeScale(1);
    SetJoystick(true);
    if (FightWindow* knapsack = FightWindow::share()) knapsack->isShow = false;
    // Closing the knapsack is what ends the tutorial and releases the fight that Start held.
    if (isCourse) {
        // This form of SetXml takes no id, so "0" goes to every level's element and the tutorial
        // is over for all of them.
        XmlManager::SetXml(kMapInfo, "/Infos/Info", "course", "0");
        GameSetting::isGame = true;
        if (courseWindow) eng::World::Get().Destroy(courseWindow.get());
        if (courseBg) eng::World::Get().Destroy(courseBg.get());
        // From here FightInput::InCourse is false, and the fight goes on by isGame, set just
        // above.
        isCourse = false;
    }
    MessageToJava::ResumeToJava();
}

// Holds the fight through the time scale; OnPauseCloseClick reverses each step. OnHostPause comes
// here too, after checking that nothing else holds the fight.
void GameManager2D::OnPauseClick() {
    eng::Time::setTimeScale(0);
    SetJoystick(false);
    Show(pausePanel.get(), true);
    MessageToJava::PauseToJava();
}

void GameManager2D::OnPauseCloseClick() {
    eng::Time::setTimeScale(1);
    SetJoystick(true);
    Show(pausePanel.get(), false);
    MessageToJava::ResumeToJava();
}

// The saves follow the LoadScene call, so they rely on this manager still existing until the
// handler returns.
void GameManager2D::OnPasueRestartClick() {
    eng::SceneManager::LoadScene(GameSetting::level_play);
    // The pause set the scale to 0 and it is not tied to a scene; left there, the new level would
    // start frozen.
    eng::Time::setTimeScale(1);
    SaveMyMoneyToXml();
    SaveHeroInfo();
    MessageToJava::RestartToJava();
}

// Leaves the level the way a restart does, with the same saves, but sends the host no message.
void GameManager2D::OnPauseMenuClick() {
    eng::SceneManager::LoadScene(GameSetting::level_mainMenu);
    eng::Time::setTimeScale(1);
    SaveMyMoneyToXml();
    SaveHeroInfo();
}

void GameManager2D::OnGaemResultContinueClick() {
    // Both settings must be in place before the loading scene starts, since they outlive this
    // manager and carry the level and the destination over.
    GameSetting::passLevelId = curLevelId;
    GameSetting::NextSceneId = GameSetting::level_select;
    eng::SceneManager::LoadScene(GameSetting::level_loading);
    SaveMyMoneyToXml();
    SaveHeroInfo();
}

// With music switched off this returns before touching the source, so the current clip is neither
// replaced nor stopped.
void GameManager2D::PlayBGM(const std::shared_ptr<eng::AudioClip>& _clip, bool isLoop) {
    if (!GameSetting::isMusic || !_bgmSource) return;
    _bgmSource->clip = _clip;
    _bgmSource->Play();
    _bgmSource->loop = isLoop;
}

void GameManager2D::RefreshMoney() {
    if (myMoney_text) myMoney_text->SetText(std::to_string(myMoney));
    // The second label copies the first one's text when that exists, so the two show the same
    // amount.
    if (myMoney_UI_text)
        myMoney_UI_text->SetText(myMoney_text ? myMoney_text->text : std::to_string(myMoney));
}

void GameManager2D::SetJoystick(bool on) {
    if (myJoystick) myJoystick->SetEnable(on);
}

// Forward brings the result screen in, as both endings do; backward takes it away again after a
// revive.
void GameManager2D::PlayGameUI(bool forward) {
    if (!GameUI) return;
    if (forward)
        GameUI->PlayForward();
    else
        GameUI->PlayBackwards();
}

// Hands over to the record holder and does nothing without one, so the exits above can call it
// unconditionally.
void GameManager2D::SaveHeroInfo() {
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) records->SaveHeroInfoToXml();
}
