#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class LevelEvent;

// A map panel's zoom button (the panel is its parent): zooms the panel in to make its
// level buttons tappable, and out again with the panel's back button. A tap anywhere on the
// closed card opens it, on a level's medallion too.
class UISelectMap : public eng::Component {
public:
    eng::Ref<eng::Button> myButton;
    eng::Ref<eng::RectTransform> myRectTransform;
    eng::Vector2 myOrignalScale;
    eng::Vector2 myOrignalPos;
    eng::Vector2 toScale{2, 2};
    eng::Ref<eng::Button> my_btn_back;
    std::vector<eng::Ref<LevelEvent>> myLevelEvents;

    void Awake() override;
    void Start() override;

    void OnClick();
    void Btn_Back_Click();
    void SetLevelButton(bool val);
    void CallBack_Open();
    void CallBack_Close();

private:
    void TweenPanel(eng::Vector2 scale, eng::Vector2 position, void (UISelectMap::*done)());
};
