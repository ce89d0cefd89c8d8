#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Actor;

// A trigger that tells its subscribers which actor of one tag touched it.
class ColliderCallBack : public eng::Component {
public:
    enum class ColliderObject : int { Hreo = 0, HeroPick = 1, Enemy = 2 };
    using CallBack = eng::Event<Actor*>;

    ColliderObject colliderType = ColliderObject::HeroPick;
    CallBack CallBackEventHandle;
    std::vector<eng::Binding> OnComepele;

    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static std::string_view TagOf(ColliderObject o);
};
