/*
 * Builds the level select and turns taps on it into scene changes. Awake subscribes to the level
 * buttons, then Start reads the two documents, hands every button its level and pulses the one to
 * play next. A chosen button raises isSelect and a locked one sends its text to ShowHint. The
 * start button reads isSelect to tell whether the level in GameSetting::curLevelId stands or the
 * newest playable one has to be put there. The choice leaves this scene through GameSetting, not
 * through this object.
 */
#include "game/menus/UISelectManager.h"

#include <algorithm>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/data/LevelProgress.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/host/MessageToJava.h"
#include "game/menus/LevelEvent.h"

namespace {
// The strings are the names by which scene data and timers reach these members. Start passes
// "StartButtonToJava" to Invoke as text, so renaming that op means changing both places.
const auto registration = eng::Register<UISelectManager>("UISelectManager")
                              .Field("_audioSource", &UISelectManager::_audioSource)
                              .Field("myLevelEvents", &UISelectManager::myLevelEvents)
                              .Field("btn_lockSprite", &UISelectManager::btn_lockSprite)
                              .Field("btn_unLockSprite", &UISelectManager::btn_unLockSprite)
                              .Field("sprite_s", &UISelectManager::sprite_s)
                              .Field("sprite_a", &UISelectManager::sprite_a)
                              .Field("sprite_b", &UISelectManager::sprite_b)
                              .Field("sprite_c", &UISelectManager::sprite_c)
                              .Field("sprite_d", &UISelectManager::sprite_d)
                              .Field("btn_challenge", &UISelectManager::btn_challenge)
                              .Op("ResetSelect", &UISelectManager::ResetSelect)
                              .Op("OnMenuClick", &UISelectManager::OnMenuClick)
                              .Op("OnMoreClick", &UISelectManager::OnMoreClick)
                              .Op("OnChallengeClick", &UISelectManager::OnChallengeClick)
                              .Op("StartButtonToJava", &UISelectManager::StartButtonToJava);
// Outside S..D: the grade picture stays empty.
constexpr auto kNoGrade = static_cast<ScoreGrade>(-1);
} // namespace

void UISelectManager::Awake() {
    // UISelectMap reaches the manager through this reference when a card is closed, to drop the
    // choice made on it.
    share = this;
    if (btn_challenge) {
        auto pulse = eng::Tweens::NewSequence();
        pulse->Append(eng::Tweens::Scale(btn_challenge->transform(), 1.1f, 0.5f));
        pulse->SetLoops(eng::Tween::kInfinite, eng::LoopType::Yoyo);
        // The loop has no end of its own, so the tween is tied to the life of the button it
        // scales.
        pulse->SetLink(btn_challenge->Life(), btn_challenge.get());
    }
    // Slots in the list may be empty and are skipped, here and in every other walk over the
    // buttons.
    for (const auto& e : myLevelEvents) {
        if (!e) continue;
        e->onChosen.Add(this, &UISelectManager::OnLevelChosen);
        e->onLocked.Add(this, &UISelectManager::ShowHint);
    }
}

void UISelectManager::OnDestroy() {
    // Mirrors the subscriptions made in Awake pair by pair; a handler added there needs its
    // removal here, or a button could call into a destroyed manager.
    for (const auto& e : myLevelEvents) {
        if (!e) continue;
        e->onChosen.Remove(this, &UISelectManager::OnLevelChosen);
        e->onLocked.Remove(this, &UISelectManager::ShowHint);
    }
}

void UISelectManager::OnLevelChosen() {
    // The order matters: ResetSelect also lowers isSelect. Raised before it, the flag would be
    // lost and the start button would replace the player's level with the newest one.
    ResetSelect();
    isSelect = true;
}

void UISelectManager::Start() {
    // The time scale is global and would otherwise keep whatever value the previous scene left in
    // it.
    eng::Time::setTimeScale(1);
    GameSetting::ClearTestMode();
    // UISelectMenu assigns the clip after it has spawned this object, so playing waits for Start;
    // in Awake it could come too early. With music off, Stop also silences a source that is
    // already playing.
    if (_audioSource) {
        if (GameSetting::isMusic)
            _audioSource->Play();
        else
            _audioSource->Stop();
    }
    InitLevelInfo();
    ShowDifficulty();
    Invoke("StartButtonToJava", 0.2f);
}

void UISelectManager::Update() {
    if (eng::Input::GetBackKeyDown()) OnMenuClick();
}

// Callers get null for a grade without a picture, so null is a normal answer here and not an
// error.
std::shared_ptr<eng::Sprite> UISelectManager::GetSprite(ScoreGrade scoreGrade) const {
    switch (scoreGrade) {
    case ScoreGrade::S:
        return sprite_s;
    case ScoreGrade::A:
        return sprite_a;
    case ScoreGrade::B:
        return sprite_b;
    case ScoreGrade::C:
        return sprite_c;
    case ScoreGrade::D:
        return sprite_d;
    }
    // Reached by kNoGrade and by a number in "MapInfo" outside S..D, which InitLevelInfo casts as
    // it stands.
    return nullptr;
}

void UISelectManager::InitLevelInfo() {
    myXmlList = XmlManager::GetXml("levelLock", "/Infos/Info", false);
    myXmlList_map = XmlManager::GetXml("MapInfo", "/Infos/Info", false);
    // Emptied first, so a second call rebuilds the lists instead of appending to them and shifting
    // the pairing by position.
    levelList.clear();
    scoreList.clear();
    pulsing_.clear();
    for (const pugi::xml_node& info : myXmlList) {
        Level l;
        l.ID = XmlField::Text(info, "id");
        l.Name = XmlField::Text(info, "name");
        l.UnLock = LevelProgress::IsUnlocked(info);
        levelList.push_back(std::move(l));
    }
    for (const pugi::xml_node& info : myXmlList_map) {
        int score = 0;
        if (!XmlField::TryParseInt(XmlField::Text(info, "score"), score)) {
            eng::Log::Error("UISelectManager: \"score\" of " + XmlField::PathOf(info) +
                            " in \"MapInfo\" is not a number; shown as no grade");
            // The entry is still pushed below. Dropping it would move every later grade one level
            // down: with scores 0, "x", 2 the third level would lose its 2 and the second would
            // take it.
            score = static_cast<int>(kNoGrade);
        }
        scoreList.push_back(static_cast<ScoreGrade>(score));
    }

    // The two documents pair by position; a mismatch must not leave the screen half built.
    if (scoreList.size() > levelList.size())
        eng::Log::Error("UISelectManager: \"MapInfo\" has " + std::to_string(scoreList.size()) +
                        " elements but \"levelLock\" only " + std::to_string(levelList.size()) +
                        "; the extra grades are ignored");
    // A level without a "MapInfo" element has no grade, not the record's default S.
    if (scoreList.size() < levelList.size())
        eng::Log::Error("UISelectManager: \"MapInfo\" has " + std::to_string(scoreList.size()) +
                        " elements for " + std::to_string(levelList.size()) +
                        " levels; the levels without one show no grade");
    // With five levels and three scores, levels 0 to 2 take their own grade and levels 3 and 4 get
    // kNoGrade. Scores past the last level are not read.
    for (size_t k = 0; k < levelList.size(); ++k)
        levelList[k].scoreGrade = k < scoreList.size() ? scoreList[k] : kNoGrade;
    if (levelList.size() < myLevelEvents.size())
        eng::Log::Error("UISelectManager: \"levelLock\" has " + std::to_string(levelList.size()) +
                        " elements for " + std::to_string(myLevelEvents.size()) +
                        " level buttons; the buttons without a level are hidden");

    for (size_t k = 0; k < myLevelEvents.size(); ++k) {
        LevelEvent* button = myLevelEvents[k].get();
        if (!button) continue;
        // Must come before levelList is indexed. With ten buttons and eight levels, buttons 8 and
        // 9 are hidden and the loop goes on without touching the list.
        if (k >= levelList.size()) {
            button->gameObject().SetActive(false);
            continue;
        }
        const Level& l = levelList[k];
        // A locked level gets no grade picture, even when "MapInfo" holds a grade for it.
        button->SetLevelData(l, l.UnLock ? btn_unLockSprite : btn_lockSprite,
                             l.UnLock ? GetSprite(l.scoreGrade) : nullptr);
        // The first button has no predecessor to pulse, locked or not.
        if (k == 0 || levelList[k].UnLock) continue;
        LevelEvent* previous = myLevelEvents[k - 1].get();
        // The pulse goes to an unlocked button that is directly followed by a locked one. For
        // unlocked, unlocked, locked, locked, the turn k = 2 pulses button 1, and k = 3 does
        // nothing because button 2 is locked. When every level is unlocked no button pulses.
        if (previous && previous->level.UnLock) Pulse(k - 1);
    }
}

// The index must name a button that exists: there is no null test here, and InitLevelInfo makes it
// before calling.
void UISelectManager::Pulse(size_t index) {
    LevelEvent* button = myLevelEvents[index].get();
    auto tween = eng::Tweens::Scale(button->transform(), 1.2f, 0.5f);
    // Yoyo runs the scale back the way it came, so the button takes half a second to grow to 1.2
    // and half a second to shrink again.
    tween->SetLoops(eng::Tween::kInfinite, eng::LoopType::Yoyo);
    // A glow ring, where the button has one, makes the next level easy to spot.
    if (eng::Transform* ring = button->transform().Find("pulse")) ring->gameObject().SetActive(true);
    pulsing_.push_back(index);
}

// Used both before a new choice is recorded and when a map card is closed. After it the start
// button falls back to NextPlayableLevel.
void UISelectManager::ResetSelect() {
    for (const auto& e : myLevelEvents)
        if (e) e->Reset();
    isSelect = false;
}

// Shared by the menu button and, through Update, the back key.
void UISelectManager::OnMenuClick() {
    eng::SceneManager::LoadScene(GameSetting::level_mainMenu);
}

void UISelectManager::OnMoreClick() {
    MessageToJava::MoreGame2ToJava();
}

void UISelectManager::OnChallengeClick() {
    // With a level already chosen, curLevelId is left untouched and only the scene change below
    // remains.
    if (!isSelect) {
        const int next = NextPlayableLevel();
        // Nothing playable: the player stays on this screen, and neither curLevelId nor isSelect
        // changes.
        if (next < 0) return;
        GameSetting::curLevelId = next;
        isSelect = true;
        eng::EventLog::Record("level_pick", {{"level", next}, {"by", "start"}});
    }
    // The scene loaded here is the loading one; the play scene is only noted in NextSceneId, which
    // therefore has to be set before the load.
    GameSetting::NextSceneId = GameSetting::level_play;
    eng::SceneManager::LoadScene(GameSetting::level_loading);
}

// Takes the highest id among the unlocked buttons, whatever their order: ids 1, 3 and 2 give 3.
// Levels without a button do not count, an id that is not a number is skipped, and -1 means none
// was found.
int UISelectManager::NextPlayableLevel() const {
    int next = -1;
    for (const auto& e : myLevelEvents) {
        if (!e || !e->level.UnLock) continue;
        int id = 0;
        if (XmlField::TryParseInt(e->level.ID, id)) next = std::max(next, id);
    }
    return next;
}

void UISelectManager::ShowHint(const std::string& text) {
    // Over a card that is open.
    if (eng::Transform* hint = transform().Find("Hint")) hint->SetAsLastSibling();
    // The text is drawn twice, as label and as shadow, so both must get the same string. A missing
    // child or one without a Text is passed over.
    for (const char* path : {"Hint/label", "Hint/shadow"})
        if (eng::Transform* t = transform().Find(path))
            if (auto* line = t->gameObject().GetComponent<eng::Text>()) line->SetText(text);
}

// Reads the difficulty at the moment of the call, so a later change shows only after another call.
void UISelectManager::ShowDifficulty() {
    const std::string text = std::string("Difficulty: ") + GameDifficulty::Label(GameDifficulty::Current());
    for (const char* path : {"Difficulty/label", "Difficulty/shadow"})
        if (eng::Transform* t = transform().Find(path))
            if (auto* line = t->gameObject().GetComponent<eng::Text>()) line->SetText(text);
}

// Start delays this by 0.2 seconds through Invoke.
void UISelectManager::StartButtonToJava() {
    MessageToJava::StartButtonToJava();
}
