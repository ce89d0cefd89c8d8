#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

enum class ResultItemType : int { Combo = 0, Time = 1, HP = 2 };

// One row of the results: its figure and the frame lit when its criterion is met.
class UIResultItem : public eng::Component {
public:
    ResultItemType itemType = ResultItemType::Combo;
    eng::Ref<eng::SceneObject> flame;
    eng::Ref<eng::Text> myValue;

    void Awake() override;

    void SetValue(int value);
    void ShowFlame(bool show);
};
