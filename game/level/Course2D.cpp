/*
 * Leads the player through the course as a row of tip boxes, one per step. Start gathers the
 * boxes, shows the first and listens to the joystick and buttons. Complete passes a finished step
 * to OnCompele, which removes its box and starts ShowNext; after a delay that reveals the step's
 * course object and the next box. The step index ties _tipBoxs and _courseObj together, so both
 * lists must keep the same order.
 */
#include "game/level/Course2D.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/HeroControl2D.h"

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

// A missing game manager counts as no course.
bool CourseRunning() {
    GameManager2D* manager = GameManager2D::share();
    return manager && manager->isCourse;
}

void Show(const eng::Ref<eng::SceneObject>& object, bool on) {
    if (object) object->SetActive(on);
}
} // namespace

void Course2D::Awake() {
    // The instance that woke last is the shared one.
    _share = this;
}

void Course2D::Start() {
    // The boxes come from their own prefab; the pack counts the boxes left as this
    // object's children, so they are moved under it (same full-screen rect).
    for (const auto& box : _tipBoxs) {
        eng::SceneObject* holder = box ? box->parent() : nullptr;
        // Boxes already under this object, or without any parent, stay where they are.
        if (!holder || holder == &gameObject()) continue;
        box->transform().SetParent(&transform(), false);
        // An emptied holder of ours would be counted as a box.
        if (holder->parent() == &gameObject() && holder->transform().childCount() == 0) eng::Destroy(holder);
    }
    if (CourseRunning()) {
        // During the course both groups start hidden. The course objects return one by one in
        // ShowNext, the other objects together in OnDestroy.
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
        // Remembered so that OnDestroy can unsubscribe from this very joystick without asking the
        // game manager again.
        listenedJoystick_ = manager->myJoystick.get();
    }
    // Subscribes a step to a button and notes the button for OnDestroy. A button that is not set
    // is skipped, so its step gets no click from here.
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
}

// Brings the other objects back and drops the subscriptions. The noted buttons and joystick may
// have gone first, hence the null checks.
void Course2D::OnDestroy() {
    for (const auto& o : _otherObj)
        Show(o, true);
    for (const auto& b : listenedButtons_)
        if (b) b->onClick.RemoveAll(this);
    if (listenedJoystick_) listenedJoystick_->onMoveEnd.RemoveAll(this);
    // Cleared only if it still points here; a newer Course2D may have taken the place in its
    // Awake.
    if (_share.get() == this) _share = nullptr;
}

void Course2D::Complete(int courseIndex, float druation) {
    if (CourseRunning()) OnCompele(courseIndex, druation);
}

void Course2D::OnCompele(int courseIndex, float druation) {
    // Comes before the checks, so normal speed returns even when the step is out of range or
    // already done.
    eng::Time::setTimeScale(1);
    if (courseIndex < 0 || courseIndex >= static_cast<int>(_tipBoxs.size())) return;
    eng::Ref<eng::SceneObject>& box = _tipBoxs[courseIndex];
    // The box doubles as the mark of an open step. The buttons keep firing on every press, but
    // once the box is gone further reports end here and the next tip is not scheduled twice.
    if (!box || box->IsDestroying()) return;
    box->SetActive(false);
    eng::Destroy(box.get());
    eng::EventLog::Record("course_step", {{"step", courseIndex}});
    StartCoroutine(ShowNext(courseIndex, druation));
}

// Finishing step 2 shows _courseObj[2] and then _tipBoxs[3]. The course object comes first, so the
// last step still reveals its own even though no box follows. courseIndex is not negative, as
// OnCompele has checked it.
eng::Routine Course2D::ShowNext(int courseIndex, float druation) {
    co_await eng::Wait(druation);
    // _courseObj may be shorter than _tipBoxs; steps beyond its end reveal nothing but the next
    // box.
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
