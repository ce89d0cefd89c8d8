#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

class ACTHeroData;

// One skill button's slot: the loaded skill's icon, the cooldown mask and number, and
// the full cover while the hero lacks the mana.
class SkillShortcut2D : public eng::Component {
public:
    int id = 0;
    eng::Ref<eng::Image> mask;
    bool isOn = false;
    bool canNextUse = true;
    bool isEmpty = true;
    float timer = 0;
    float CdRate = 2;
    float costMp = 0;
    eng::Ref<ACTHeroData> heroData;
    eng::Ref<eng::Image> skillIcon;
    eng::Ref<eng::Text> ctText;
    eng::Ref<eng::Button> button;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Load();
    void UnLoad();
    void OnClick();
    void Refresh(int remainMp);

private:
    void SetMaskFill(float amount);
    void SetButtonOn(bool on);
};
