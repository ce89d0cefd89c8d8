#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"

namespace eng {
class Button;
class Joystick;
class SceneObject;
} // namespace eng

// The tutorial: fifteen steps, each a tip box that waits for one player action. An
// action completes its own step whenever its box still exists, so steps may come out
// of order and each completes once.
class Course2D : public eng::Component {
public:
    static Course2D* share() { return eng::World::Service<Course2D>(); }

    // Step k shows box k; box k + 1 follows it, so there is one more box than steps.
    std::vector<eng::Ref<eng::SceneObject>> _tipBoxs;
    // Shown when the step of the same index completes.
    std::vector<eng::Ref<eng::SceneObject>> _courseObj;
    // Hidden while the tutorial runs.
    std::vector<eng::Ref<eng::SceneObject>> _otherObj;
    eng::Ref<eng::Button> btn_shop;

    void Start() override;
    // The keys and a controller do the first four steps as the stick and buttons do.
    void Update() override;
    // The tip on show keeps clear of the hero.
    void LateUpdate() override;
    void OnDestroy() override;

    void OnCompele(int courseIndex, float druation);

    void Compele_Joystick() { Complete(0, 0); }
    void Compele_Atk() { Complete(1, 0.5f); }
    void Compele_Skill() { Complete(2, 0.5f); }
    void Compele_Dodge() { Complete(3, 0.1f); }
    void Compele_Shop() { Complete(4, 0.1f); }
    void Compele_Buy() { Complete(5, 0.1f); }
    void Compele_Skill_Toggle() { Complete(6, 0.1f); }
    void Compele_Skill_Load() { Complete(7, 0.1f); }
    void Compele_Attr() { Complete(8, 0.1f); }
    void Compele_Attr_AddHP() { Complete(9, 0.1f); }
    void Compele_Attr_OK() { Complete(10, 0.1f); }
    void Compele_Packer() { Complete(11, 0.1f); }
    void Compele_Draing() { Complete(12, 0); }
    void Compele_DragOut() { Complete(13, 0); }
    void Compele_UseDrug() { Complete(14, 0); }

private:
    // Only while the play scene runs the tutorial.
    void Complete(int courseIndex, float druation);
    eng::Routine ShowNext(int courseIndex, float druation);
    void KeepClearOfHero(eng::SceneObject& box);
    // Walking with the keys or a controller's stick: the walk step is done when the player
    // lets go after walking, as with the on-screen stick.
    bool walkedByKeys_ = false;
    // The tip on show and where it was authored (its arrows stay there).
    eng::Ref<eng::SceneObject> placedBox_;
    eng::Vector3 boxHome_;
    std::vector<std::pair<eng::Ref<eng::SceneObject>, eng::Vector3>> arrowHomes_;
    // Listeners are removed from the controls they were added to, even if the hero's
    // buttons or the joystick were swapped meanwhile.
    std::vector<eng::Ref<eng::Button>> listenedButtons_;
    eng::Ref<eng::Joystick> listenedJoystick_;
};
