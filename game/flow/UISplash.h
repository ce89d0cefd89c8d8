#pragma once

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"

// The first picture of the app: after `time` seconds the start menu loads behind it and
// replaces it once ready.
class UISplash : public eng::Component {
public:
    float time = 4;

    void Start() override;
    void LoadStartMenu();

private:
    std::shared_ptr<eng::AsyncOperation> async_;
};
