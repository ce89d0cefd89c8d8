/*
 * Leads the player through the tutorial one tip box at a time. Start gathers the boxes, shows the
 * first and listens to the joystick, the buttons and the dialogue; Update reports the same steps
 * for keys and controllers. A finished step passes from Complete to OnCompele, which destroys its
 * box, and ShowNext brings up the next after a pause. Each LateUpdate places the visible box again
 * from its remembered home so that it does not cover the hero. The step number indexes both
 * _tipBoxs and _courseObj, so their order matters.
 */
#include "game/knapsack/Course2D.h"

#include <algorithm>
#include <optional>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Actor.h"
#include "game/actors/CharacterManager.h"
#include "game/flow/FightInput.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/knapsack/Knapsack.h"
#include "game/knapsack/ShortCutController.h"
#include "game/presentation/Dialogue.h"

namespace {
const auto registration = eng::Register<Course2D>("Course2D")
                              .Field("_tipBoxs", &Course2D::_tipBoxs)
                              .Field("_courseObj", &Course2D::_courseObj)
                              .Field("_otherObj", &Course2D::_otherObj)
                              .Field("btn_shop", &Course2D::btn_shop)
                              .Op("Compele_Joystick", &Course2D::Compele_Joystick)
                              .Op("Compele_Atk", &Course2D::Compele_Atk)
                              .Op("Compele_Skill", &Course2D::Compele_Skill)
                              .Op("Compele_Dodge", &Course2D::Compele_Dodge)
                              .Op("Compele_Shop", &Course2D::Compele_Shop)
                              .Op("Compele_Buy", &Course2D::Compele_Buy)
                              .Op("Compele_Skill_Toggle", &Course2D::Compele_Skill_Toggle)
                              .Op("Compele_Skill_Load", &Course2D::Compele_Skill_Load)
                              .Op("Compele_Attr", &Course2D::Compele_Attr)
                              .Op("Compele_Attr_AddHP", &Course2D::Compele_Attr_AddHP)
                              .Op("Compele_Attr_OK", &Course2D::Compele_Attr_OK)
                              .Op("Compele_Packer", &Course2D::Compele_Packer)
                              .Op("Compele_Draing", &Course2D::Compele_Draing)
                              .Op("Compele_DragOut", &Course2D::Compele_DragOut)
                              .Op("Compele_UseDrug", &Course2D::Compele_UseDrug);

bool CourseRunning() {
    GameManager2D* manager = GameManager2D::share();
    return manager && manager->isCourse;
}

void Show(const eng::Ref<eng::SceneObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The hero as drawn, in screen pixels: about 1.3 units wide and 2.2 tall above his feet,
// or above his body when he is in the air.
constexpr float kHeroHalfWidth = 0.65f;
constexpr float kHeroHeight = 2.2f;
// Between a tip and the hero, and a tip and the screen's edge.
constexpr float kClearance = 8;

// Gives the rect by its upper left corner, with y growing downwards. Empty when there is no hero
// or no main camera.
std::optional<eng::UiRect> HeroOnScreen() {
    CharacterManager* characters = CharacterManager::share();
    eng::Camera* camera = eng::Camera::main();
    if (!characters || !characters->currentHero || !camera) return std::nullopt;
    eng::SceneObject& hero = *characters->currentHero;
    const eng::Vector3 feet = hero.transform().position();
    float top = feet.y + kHeroHeight;
    // Only the top follows the body: feet at 0 and a body at 1.5 give a top of 3.7, while the rect
    // still reaches down to the feet.
    if (Actor* actor = hero.GetComponent<Actor>(); actor && actor->mBodySprite)
        top = std::max(top, actor->mBodySprite->transform().position().y + kHeroHeight);
    // Opposite corners: feet at (3, 1) give (2.35, 3.2) and (3.65, 1) in the world, and their
    // screen difference is the width and height.
    const eng::Vector3 a = camera->WorldToScreenPoint({feet.x - kHeroHalfWidth, top, 0});
    const eng::Vector3 b = camera->WorldToScreenPoint({feet.x + kHeroHalfWidth, feet.y, 0});
    return eng::UiRect{a.x, a.y, b.x - a.x, b.y - a.y};
}

// Strict comparisons, so rects that only share an edge do not overlap: one from 0 to 10 and one
// starting at 10 are apart.
bool Overlap(const eng::UiRect& p, const eng::UiRect& q) {
    return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
}
} // namespace

void Course2D::Start() {
    // The boxes come from their own prefab; the pack counts the boxes left as this
    // object's children, so they are moved under it (same full-screen rect).
    for (const auto& box : _tipBoxs) {
        eng::SceneObject* holder = box ? box->parent() : nullptr;
        // A box without a parent, or already under this object, stays where it is.
        if (!holder || holder == &gameObject()) continue;
        box->transform().SetParent(&transform(), false);
        // An emptied holder of ours would be counted as a box.
        if (holder->parent() == &gameObject() && holder->transform().childCount() == 0) eng::Destroy(holder);
    }
    if (CourseRunning()) {
        for (const auto& o : _otherObj)
            Show(o, false);
        for (const auto& o : _courseObj)
            Show(o, false);
    }
    for (size_t i = 1; i < _tipBoxs.size(); ++i)
        Show(_tipBoxs[i], false);
    if (!_tipBoxs.empty()) Show(_tipBoxs[0], true);

    if (GameManager2D* manager = GameManager2D::share(); manager && manager->myJoystick) {
        manager->myJoystick->onMoveEnd.Add(this, &Course2D::Compele_Joystick);
        // The joystick and buttons are remembered as they were at this moment, so OnDestroy
        // unsubscribes from the same ones even if the manager or controls have changed.
        listenedJoystick_ = manager->myJoystick.get();
    }
    // Skips a missing button, and notes each one it subscribes to for OnDestroy.
    auto listen = [this](eng::Button* button, void (Course2D::*step)()) {
        if (!button) return;
        button->onClick.Add(this, step);
        listenedButtons_.emplace_back(button);
    };
    if (HeroControl2D* control = HeroControl2D::share()) {
        listen(control->btn_attack.get(), &Course2D::Compele_Atk);
        listen(control->btn_skill1.get(), &Course2D::Compele_Skill);
        listen(control->btn_dodge.get(), &Course2D::Compele_Dodge);
    }
    listen(btn_shop.get(), &Course2D::Compele_Shop);
    // The purchase step ends when its message is put away.
    Dialogue::onHidden().Add(this, &Course2D::Compele_Buy);
}

void Course2D::Update() {
    // Nothing is reported while fight input is closed, so a key pressed then does not finish a
    // step.
    if (!CourseRunning() || !FightInput::Open()) return;
    using eng::Input;
    const bool walking = Input::GetAxisRaw("Horizontal") != 0 || Input::GetAxisRaw("Vertical") != 0 ||
                         Input::ControllerStick() != eng::Vector2{};
    // The walking step ends on release: frames of walking only set the flag, and the first still
    // frame after them reports the step once.
    if (walking) walkedByKeys_ = true;
    if (!walking && walkedByKeys_) {
        walkedByKeys_ = false;
        Compele_Joystick();
    }
    if (Input::GetKeyDown("J") || Input::GetButtonDown("Attack")) Compele_Atk();
    if (Input::GetKeyDown("U") || Input::GetButtonDown("Skill1")) Compele_Skill();
    if (Input::GetKeyDown("H") || Input::GetButtonDown("Dodge")) Compele_Dodge();
}

void Course2D::LateUpdate() {
    eng::SceneObject* shown = nullptr;
    // The first active box in list order is taken as the one to place.
    for (const auto& box : _tipBoxs)
        if (box && !box->IsDestroying() && box->activeInHierarchy()) {
            shown = box.get();
            break;
        }
    // The homes are read only when the box changes, before it is first moved; read later, they
    // would include the shift.
    if (shown != placedBox_.get()) {
        placedBox_ = shown;
        arrowHomes_.clear();
        if (!shown) return;
        boxHome_ = shown->transform().localPosition;
        // Only direct children whose names begin with "Arrow" are tracked; one named "BigArrow"
        // would not be.
        for (eng::SceneObject* child : shown->children())
            if (child->name.rfind("Arrow", 0) == 0)
                arrowHomes_.emplace_back(eng::Ref<eng::SceneObject>(child), child->transform().localPosition);
    }
    if (shown) KeepClearOfHero(*shown);
}

void Course2D::KeepClearOfHero(eng::SceneObject& box) {
    auto* rect = box.GetComponent<eng::RectTransform>();
    if (!rect) return;
    // Every frame starts from home, so shifts do not add up and the box returns by itself once the
    // hero has walked away.
    box.transform().localPosition = boxHome_;
    for (auto& [arrow, home] : arrowHomes_)
        if (arrow) arrow->transform().localPosition = home;
    std::optional<eng::UiRect> hero = HeroOnScreen();
    if (!hero) return;
    // Over the open knapsack only the part of him beside the panel shows, and the tips
    // keep off the panel as well.
    std::optional<eng::UiRect> panel;
    if (Knapsack* knapsack = Knapsack::share(); knapsack && knapsack->isShow)
        if (auto* r = knapsack->GetComponent<eng::RectTransform>()) panel = r->ScreenRect();
    if (panel) {
        // Cuts the hero down to his visible side. With the hero from 100 to 160, a panel starting
        // at 140 leaves a width of 40, and a panel ending at 130 leaves x 130 and width 30.
        const float left = std::max(hero->x, panel->x + panel->w);
        const float right = std::min(hero->x + hero->w, panel->x);
        if (hero->x < panel->x)
            hero->w = right - hero->x; // he shows left of the panel
        else if (hero->x + hero->w > panel->x + panel->w) {
            // The width needs the old x, so it is worked out before x moves.
            hero->w = hero->x + hero->w - left; // right of it
            hero->x = left;
        } else
            return; // wholly behind it
    }
    const eng::UiRect home = rect->ScreenRect();
    // Grown by the clearance on each side: x 100 and width 60 become x 92 and width 76.
    eng::UiRect clear{hero->x - kClearance, hero->y - kClearance, hero->w + 2 * kClearance,
                      hero->h + 2 * kClearance};
    if (!Overlap(home, clear)) return;
    // The smallest move above, below, left or right of him that stays on the screen, and
    // off the battle buttons and the quick slots when it can.
    const eng::Vector2 screen = eng::Canvas::ScreenSize();
    std::vector<eng::UiRect> controls;
    // Takes the screen rects of controls that are present and active; hidden ones do not limit the
    // tip.
    auto keepOff = [&controls](const eng::SceneObject* o) {
        if (!o || !o->activeInHierarchy()) return;
        if (auto* r = o->GetComponent<eng::RectTransform>()) controls.push_back(r->ScreenRect());
    };
    if (HeroControl2D* hud = HeroControl2D::share())
        for (const eng::Ref<eng::Button>* b :
             {&hud->btn_attack, &hud->btn_dodge, &hud->btn_skill1, &hud->btn_skill2, &hud->btn_skill3})
            if (*b) keepOff(&(*b)->gameObject());
    if (ShortCutController* bar = ShortCutController::share()) keepOff(&bar->gameObject());
    if (panel) controls.push_back(*panel);
    // Each move brings the box just up to one edge of the cleared area. With a home from 200 to
    // 250 and an area from 220 to 320, up is 220 - 250 = -30 and down is 320 - 200 = 120.
    const eng::Vector2 moves[] = {{0, clear.y - (home.y + home.h)},
                                  {0, clear.y + clear.h - home.y},
                                  {clear.x - (home.x + home.w), 0},
                                  {clear.x + clear.w - home.x, 0}};
    std::optional<eng::Vector2> best;
    // The first pass rejects places over a control. The second accepts them, but runs only if the
    // first found none.
    for (const bool offControls : {true, false}) {
        for (const eng::Vector2& m : moves) {
            const eng::UiRect moved{home.x + m.x, home.y + m.y, home.w, home.h};
            // The clearance is kept from all four screen edges, so a short move that would leave
            // the screen loses to a longer one that fits.
            if (moved.x < kClearance || moved.y < kClearance || moved.x + moved.w > screen.x - kClearance ||
                moved.y + moved.h > screen.y - kClearance)
                continue;
            if (offControls && std::any_of(controls.begin(), controls.end(),
                                           [&moved](const eng::UiRect& r) { return Overlap(moved, r); }))
                continue;
            // On a tie the earlier move stays, in the order above, below, left, right.
            if (!best || m.Magnitude() < best->Magnitude()) best = m;
        }
        if (best) break;
    }
    // With no place that fits, the box stays at home, even over the hero.
    if (!best) return;
    // The position set is that of the pivot, so the move is added to the pivot and not to the
    // rect's corner.
    rect->SetScreenPosition(rect->ScreenPivot() + *best);
    // The arrows keep pointing where they were put.
    const eng::Vector3 shift = box.transform().localPosition - boxHome_;
    // The arrows are children and have moved with the box, so the shift is taken off again: a
    // local shift of (0, 30) turns an arrow's home of (10, -40) into (10, -70).
    for (auto& [arrow, home] : arrowHomes_)
        if (arrow) arrow->transform().localPosition = home - shift;
}

// Shows what Start hid for the tutorial and removes the handlers, which would otherwise still
// point to this object. References are checked first, as the controls may already be gone.
void Course2D::OnDestroy() {
    for (const auto& o : _otherObj)
        Show(o, true);
    for (const auto& b : listenedButtons_)
        if (b) b->onClick.RemoveAll(this);
    if (listenedJoystick_) listenedJoystick_->onMoveEnd.RemoveAll(this);
    Dialogue::onHidden().Remove(this, &Course2D::Compele_Buy);
}

void Course2D::Complete(int courseIndex, float druation) {
    if (CourseRunning()) OnCompele(courseIndex, druation);
}

void Course2D::OnCompele(int courseIndex, float druation) {
    // Comes before the checks, so time runs again even when the step turns out to be finished
    // already.
    eng::Time::setTimeScale(1);
    if (courseIndex < 0 || courseIndex >= static_cast<int>(_tipBoxs.size())) return;
    eng::Ref<eng::SceneObject>& box = _tipBoxs[courseIndex];
    // A finished step has no box left, so pressing attack again does not record it twice or start
    // another ShowNext.
    if (!box || box->IsDestroying()) return;
    box->SetActive(false);
    // Destroyed and not just hidden, because the pack counts the boxes still under this object.
    eng::Destroy(box.get());
    eng::EventLog::Record("course_step", {{"step", courseIndex}});
    // The wait runs in a coroutine on this object, so the caller's click handler returns at once.
    StartCoroutine(ShowNext(courseIndex, druation));
}

eng::Routine Course2D::ShowNext(int courseIndex, float druation) {
    co_await eng::Wait(druation);
    // The objects belonging to a step appear after it is done, together with the next tip: step 2
    // shows _courseObj[2] and then _tipBoxs[3]. The list may be shorter than the boxes.
    if (courseIndex < static_cast<int>(_courseObj.size())) Show(_courseObj[courseIndex], true);
    const size_t next = static_cast<size_t>(courseIndex) + 1;
    if (next >= _tipBoxs.size()) {
        // The content owes one box after the last step.
        eng::Log::Error("Course2D: no tip box " + std::to_string(next) + " after step " +
                        std::to_string(courseIndex));
        co_return;
    }
    Show(_tipBoxs[next], true);
}
