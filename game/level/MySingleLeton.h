#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

// Generic singleton base of a component type T: Instance finds the first live T of
// the loaded scenes when none is known yet.
template <class T> class MySingleLeton : public eng::Component {
public:
    static T* Instance() {
        if (!_instance) _instance = eng::World::Get().FindObjectOfType<T>();
        return _instance.get();
    }
    void Awake() override {
        if (!_instance) _instance = eng::World::Get().FindObjectOfType<T>();
    }

protected:
    static inline eng::Ref<T> _instance;
};
