/*
 * Shows how a run ended, grades it and pays the reward. Awake reads the level's standards, and the
 * manager's onResult later starts OnRelut, which gathers the run's figures, has ScoreRule grade
 * them and fills the panel. Control then passes through tweens: the panel's completion leads to
 * ShowScore, and the grade's completion leads to OnScoreShown and AddCoin. The manager's gameState
 * is read again at each of these stages, so it must already hold the outcome when onResult is
 * raised and keep it until the reward is paid.
 */
#include "game/menus/UIGameReslut.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/actors/Combo.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/data/LevelProgress.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/TimeManager.h"
#include "game/menus/ScoreRule.h"
#include "game/menus/UIResultItem.h"

namespace {
const auto registration = eng::Register<UIGameReslut>("UIGameReslut")
                              .Field("myShowTween", &UIGameReslut::myShowTween)
                              .Field("scoreTween", &UIGameReslut::scoreTween)
                              .Field("img_title", &UIGameReslut::img_title)
                              .Field("txt_title", &UIGameReslut::txt_title)
                              .Field("winTitle", &UIGameReslut::winTitle)
                              .Field("faildTitle", &UIGameReslut::faildTitle)
                              .Field("winSprite", &UIGameReslut::winSprite)
                              .Field("faildSprite", &UIGameReslut::faildSprite)
                              .Field("img_score", &UIGameReslut::img_score)
                              .Field("img_score_bg", &UIGameReslut::img_score_bg)
                              .Field("scoreSprites", &UIGameReslut::scoreSprites)
                              .Field("comboItem", &UIGameReslut::comboItem)
                              .Field("timeItem", &UIGameReslut::timeItem)
                              .Field("hpItem", &UIGameReslut::hpItem)
                              .Field("text_coin", &UIGameReslut::text_coin)
                              .Field("rewardCoin", &UIGameReslut::rewardCoin)
                              .Field("txt_continue", &UIGameReslut::txt_continue)
                              .Field("continueText", &UIGameReslut::continueText)
                              .Field("selectText", &UIGameReslut::selectText)
                              .Field("btn_retry", &UIGameReslut::btn_retry)
                              .Field("txt_difficulty", &UIGameReslut::txt_difficulty)
                              .Field("txt_difficulty_shadow", &UIGameReslut::txt_difficulty_shadow)
                              .Op("OnRetryClick", &UIGameReslut::OnRetryClick)
                              .Op("OnRelut", &UIGameReslut::OnRelut)
                              .Op("ShowScore", &UIGameReslut::ShowScore)
                              .Op("AddCoin", &UIGameReslut::AddCoin);
constexpr const char* kMapInfo = "MapInfo";
// How far the continue button moves aside, in local units, when Retry stands beside it.
constexpr float kPairOffset = 150;
// Indexed by the numeric grade, so the order must follow ScoreGrade.
constexpr const char* kGradeNames[] = {"S", "A", "B", "C", "D"};

void SetImageEnabled(eng::Image* image, bool on) {
    if (image) image->SetEnabled(on);
}
} // namespace

void UIGameReslut::Awake() {
    ReadScoreData();
    // The panel's tweens chain the grade and the reward after the panel has shown.
    if (myShowTween) myShowTween->onComplete.Add(this, &UIGameReslut::OnPanelShown);
    // The reward hangs on this tween: without a scoreTween, OnScoreShown is not called from here
    // and no coins are paid by it.
    if (scoreTween) scoreTween->onComplete.Add(this, &UIGameReslut::OnScoreShown);
    if (btn_retry) {
        btn_retry->onClick.Add(this, &UIGameReslut::OnRetryClick);
        // Hidden until OnRelut finds a defeat.
        btn_retry->gameObject().SetActive(false);
    }
    WatchManager();
}

void UIGameReslut::Start() {
    // The manager may wake after this panel; by the first frame it has.
    WatchManager();
}

void UIGameReslut::WatchManager() {
    // Awake and Start both call this; the early return keeps the handlers from being added twice
    // once a manager is found.
    if (manager_) return;
    manager_ = GameManager2D::share();
    if (!manager_) return;
    manager_->onResult.Add(this, &UIGameReslut::OnRelut);
    // The continue button is found by its path under this panel, so renaming either object in the
    // scene leaves it unbound. The click goes straight to the manager, not through this class.
    if (eng::Transform* t = transform().Find("Frame/btn_continue"))
        if (auto* button = t->gameObject().GetComponent<eng::Button>())
            button->onClick.Add(manager_.get(), &GameManager2D::OnGaemResultContinueClick);
}

void UIGameReslut::OnDestroy() {
    // Uses the stored reference rather than share(), so the handler is taken off the same manager
    // it was added to.
    if (manager_) manager_->onResult.Remove(this, &UIGameReslut::OnRelut);
}

void UIGameReslut::OnRetryClick() {
    // The pause panel's restart: the same level from its start, coins and record kept.
    if (GameManager2D* manager = GameManager2D::share()) manager->OnPasueRestartClick();
}

void UIGameReslut::OnScoreShown() {
    GameManager2D* manager = GameManager2D::share();
    // Hard pays more, Easy less; a reward of 0 or less is the default 100.
    if (manager && manager->gameState == GameState::Wined)
        AddCoin(GameDifficulty::Pay(rewardCoin > 0 ? rewardCoin : 100));
}

// Takes the standards from the entry whose levelId is the current level, so curLevelId must be set
// before this panel wakes. If several entries match, the last one counts. If none does, the
// standards stay 0 and figures of 0 or more pass every criterion.
void UIGameReslut::ReadScoreData() {
    for (const pugi::xml_node& e : XmlManager::GetXml(kMapInfo, "/Infos/Info", false)) {
        if (XmlField::Int(e, "levelId", kMapInfo) != GameSetting::curLevelId) continue;
        // Clears figures of the run as well, so this belongs before OnRelut gathers them.
        scoreInfo = ScoreInfo();
        scoreInfo.standardCombo = XmlField::Int(e, "combo", kMapInfo);
        scoreInfo.startTime = XmlField::Int(e, "time", kMapInfo);
        scoreInfo.pctTime = XmlField::Int(e, "pctTime", kMapInfo);
        scoreInfo.pctHP = XmlField::Int(e, "pctHp", kMapInfo);
        orignalScore = static_cast<ScoreGrade>(XmlField::Int(e, "score", kMapInfo));
    }
}

// Handles the end of a run. The figures must be collected before grading, and the grade must be
// known before the flames, the log event and the saved record use it. The missing parts of a scene
// are skipped one by one, so a partly wired panel still shows the rest.
void UIGameReslut::OnRelut() {
    GameManager2D* manager = GameManager2D::share();
    if (manager && manager->myJoystick) manager->myJoystick->SetEnable(false);
    if (myShowTween) myShowTween->PlayForward();

    // Each source is optional; when one is absent, its figure keeps the value it had, which is 0
    // after a fresh read.
    if (Combo* combo = Combo::share()) scoreInfo.myCombo = combo->GetMaxCombo();
    if (TimeManager* timer = TimeManager::share()) scoreInfo.remainTime = timer->time;
    CharacterManager* characters = CharacterManager::share();
    if (characters && characters->currentHeroData) {
        scoreInfo.remainHP = characters->currentHeroData->GetHP();
        // The starting HP is the base for the percentage in the HP criterion; at 200 with a pctHP
        // of 50, the hero needs 100 left.
        if (characters->currentHeroData->heroInfo)
            scoreInfo.startHP = characters->currentHeroData->heroInfo->startHp;
    }
    if (comboItem) comboItem->SetValue(scoreInfo.myCombo);
    // The time left reads as the clock did.
    if (timeItem && timeItem->myValue)
        timeItem->myValue->SetText(TimeManager::FormatClock(scoreInfo.remainTime));
    // What the hero has left: 0 after a death, the bar's value after a time-out or a win.
    if (hpItem) hpItem->SetValue(scoreInfo.remainHP);
    for (eng::Text* text : {txt_difficulty.get(), txt_difficulty_shadow.get()})
        if (text) text->SetText(GameDifficulty::Label(GameDifficulty::Current()));

    // The result carries only flags and a grade, so the raw figures below still come from
    // scoreInfo.
    accountScoreInfo = ScoreRule::Account(scoreInfo);
    const int grade = static_cast<int>(accountScoreInfo.scoreGrade);
    // A sprite list shorter than the grade leaves the current picture in place.
    if (img_score && grade < static_cast<int>(scoreSprites.size())) img_score->sprite = scoreSprites[grade];

    // Without a manager the state counts as still gaming, which leads to neither the defeat nor
    // the win branch.
    const GameState state = manager ? manager->gameState : GameState::Gaming;
    const bool failed = state == GameState::Failed;
    if (btn_retry) btn_retry->gameObject().SetActive(failed);
    if (txt_continue) {
        txt_continue->SetText(failed ? selectText : continueText);
        // Alone in the middle on a win; beside Retry on a defeat.
        if (eng::Transform* button = txt_continue->transform().parent())
            button->localPosition.x = failed && btn_retry ? kPairOffset : 0;
    }
    if (failed) {
        if (img_title) img_title->sprite = faildSprite;
        if (txt_title) txt_title->SetText(faildTitle);
        // A defeat shows no flames even for criteria that were met, and the return keeps it out of
        // the grade log and the saved progress.
        for (UIResultItem* item : {comboItem.get(), timeItem.get(), hpItem.get()})
            if (item) item->ShowFlame(false);
        return;
    }
    if (state != GameState::Wined) return;
    if (img_title) img_title->sprite = winSprite;
    if (txt_title) txt_title->SetText(winTitle);
    if (comboItem) comboItem->ShowFlame(accountScoreInfo.isComboPass);
    if (timeItem) timeItem->ShowFlame(accountScoreInfo.isTimePass);
    if (hpItem) hpItem->ShowFlame(accountScoreInfo.isHPPass);
    eng::EventLog::Record("grade", {{"level", GameSetting::curLevelId},
                                    {"grade", kGradeNames[grade]},
                                    {"combo", scoreInfo.myCombo},
                                    {"time_left", scoreInfo.remainTime},
                                    {"hp_left", scoreInfo.remainHP}});
    // The grade read from the level document goes along as the one to beat, so the comparison is
    // left to LevelProgress.
    LevelProgress::SaveScoreIfBetter(GameSetting::curLevelId, static_cast<int>(orignalScore),
                                     accountScoreInfo.scoreGrade);
}

// The grade and its backdrop appear only on a win. In any other state than won or lost, both
// images stay as they are.
void UIGameReslut::ShowScore() {
    if (scoreTween) scoreTween->PlayForward();
    GameManager2D* manager = GameManager2D::share();
    if (!manager) return;
    if (manager->gameState == GameState::Wined) {
        SetImageEnabled(img_score.get(), true);
        SetImageEnabled(img_score_bg.get(), true);
    } else if (manager->gameState == GameState::Failed) {
        SetImageEnabled(img_score.get(), false);
        SetImageEnabled(img_score_bg.get(), false);
    }
}

void UIGameReslut::AddCoin(int coinCount) {
    // The default is repeated here because AddCoin is also registered as an operation and can be
    // called without going through OnScoreShown.
    if (coinCount <= 0) coinCount = 100;
    // A display that is no integer stops the reward before anything is credited.
    startCount = text_coin ? std::stoi(text_coin->text) : 0;
    StartCoroutine(CountUp(coinCount));
    // The whole amount is credited at once, while the number on screen climbs separately; the
    // count is display only and does not affect what is paid.
    if (GameManager2D* manager = GameManager2D::share()) manager->AddMoney(coinCount);
}

// Each run adds one coin to the display and starts the next, until curCount reaches count. From a
// display of 250 and a first reward of 100, the text goes from 251 up to 350.
eng::Routine UIGameReslut::CountUp(int count) {
    co_await eng::Wait(static_cast<float>(1 / count));
    if (curCount < count) {
        ++curCount;
        if (text_coin) text_coin->SetText(std::to_string(startCount + curCount));
        StartCoroutine(CountUp(count));
    }
}
