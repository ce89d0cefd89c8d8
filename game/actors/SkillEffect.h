#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/common/SharedEnums.h"

// A damaging trigger shared by the hero's and the enemies' skills: it stands or travels
// and hits every actor of one tag that enters it, or breaks a barrel.
class SkillEffect : public eng::Component {
public:
    using OnTriggerEvent = eng::Event<eng::SceneObject*>;

    ObseverObject obseverObject = ObseverObject::Enemy;
    eng::Transform* mTransform = nullptr;
    EffectType type = EffectType::Static;
    ActorDriction driction = ActorDriction::Right;
    bool isTakeBigDamage = false;
    bool isBreakInvicible = false;
    bool useDestroy = true;
    float speed = 6;
    int atkPoint = 10;
    std::vector<eng::Binding> event_comepele;
    // Raised after every hit with the effect's own object, so sparks show at the effect.
    OnTriggerEvent OnTriggerEventHandle;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    void SetAtkPoint(int val) { atkPoint = val; }
    void SetDriction(ActorDriction d);

    static std::string_view TagOf(ObseverObject o);
    // The operation a barrel answers when something breaks it.
    static constexpr const char* kBreakCask = "Breake";
    // Sends the break to the barrel object, or to its parent when a child collider was hit.
    static bool BreakCask(eng::SceneObject& cask);
};
