/*
 * Runs one level button: it shows the level's state, and a tap either chooses the level or
 * explains the lock. SetLevelData must supply the level before a tap means anything, because
 * OnClick goes by level.UnLock and level.ID. A valid choice is announced, marked on the button and
 * written to GameSetting::curLevelId, while a locked tap ends in onLocked and a log event. The
 * face colour doubles as the selection state, which Reset clears and IsSelected reads.
 */
#include "game/menus/LevelEvent.h"

#include <charconv>

#include "engine/core/Color.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<LevelEvent>("LevelEvent")
                              .Op("OnClick", &LevelEvent::OnClick)
                              .Op("Reset", &LevelEvent::Reset);

// IsSelected compares the face with this exact colour, so anything else that recolours the face
// also changes the answer.
const eng::Color kSelected{1, 0, 0, 1};
constexpr float kShakeTime = 0.4f;
constexpr float kShakeStrength = 8;
} // namespace

void LevelEvent::Awake() {
    myButton = GetComponent<eng::Button>();
    // Taps count only once the map panel is zoomed in.
    if (myButton) myButton->SetInteractable(false);
    // The parts are looked up by child name. A missing child leaves its reference null, and the
    // later code then skips that part.
    if (eng::Transform* t = transform().Find("lock")) myLock = &t->gameObject();
    if (eng::Transform* t = transform().Find("selected")) mySelected = &t->gameObject();
    if (eng::Transform* t = transform().Find("score")) myScore = t->gameObject().GetComponent<eng::Image>();
}

void LevelEvent::Start() {
    if (myButton) myButton->onClick.Add(this, &LevelEvent::OnClick);
}

void LevelEvent::SetLevelInfo(Level l) {
    level = std::move(l);
}

// The level is stored first because the branches below read its UnLock flag. For a locked level
// the grade is dropped and the score image hidden.
void LevelEvent::SetLevelData(Level _level, std::shared_ptr<eng::Sprite> face,
                              std::shared_ptr<eng::Sprite> grade) {
    level = std::move(_level);
    eng::Image* image = Face();
    if (image) image->sprite = std::move(face);
    if (level.UnLock) {
        if (myLock) myLock->SetActive(false);
        if (myScore) {
            myScore->gameObject().SetActive(true);
            myScore->sprite = std::move(grade);
            // No grade yet: nothing to show, not a blank rectangle.
            myScore->SetEnabled(myScore->sprite != nullptr);
        }
    } else {
        if (myLock) myLock->SetActive(true);
        if (myScore) myScore->gameObject().SetActive(false);
    }
}

void LevelEvent::OnClick() {
    if (!level.UnLock) {
        TellLocked();
        return;
    }
    int id = 0;
    const char* first = level.ID.data();
    const char* last = first + level.ID.size();
    auto [end, ec] = std::from_chars(first, last, id);
    // The whole id must be a number: "12" passes, while "12a" stops short of the end and is
    // refused before any selection changes.
    if (ec != std::errc() || end != last) {
        eng::Log::Error("LevelEvent: level id \"" + level.ID + "\" is not a number");
        return;
    }
    // Raised before this button is marked, so a listener that resets every button does not wipe
    // out the new choice.
    onChosen.Raise();
    if (eng::Image* face = Face()) face->color = kSelected;
    if (mySelected) mySelected->SetActive(true);
    GameSetting::curLevelId = id;
}

void LevelEvent::Reset() {
    if (eng::Image* face = Face()) face->color = eng::Color::White();
    if (mySelected) mySelected->SetActive(false);
}

void LevelEvent::TellLocked() {
    // A shake still running is ended first, so quick taps do not leave two tweens moving the same
    // transform.
    if (shake_ && shake_->IsActive()) shake_->Kill(true);
    shake_ = eng::Tweens::ShakePosition(transform(), kShakeTime, kShakeStrength, 20);
    int id = 0;
    std::string opener = "the level before it";
    if (auto [end, ec] = std::from_chars(level.ID.data(), level.ID.data() + level.ID.size(), id);
        ec == std::errc())
        opener = id - 1 <= 0 ? std::string("the training") : "level " + std::to_string(id - 1);
    const std::string text = "Level " + level.ID + " opens when you win " + opener;
    onLocked.Raise(text);
    eng::EventLog::Record("level_locked", {{"level", level.ID}, {"hint", text}});
}

bool LevelEvent::IsSelected() const {
    eng::Image* face = Face();
    return face && face->color == kSelected;
}

eng::Image* LevelEvent::Face() const {
    return GetComponent<eng::Image>();
}
