#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/data/HeroInfo.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class DisplayBlood;

// The hero's health and mana for the level: derived from the hero record, spent by hits
// through the defence, restored by potions, shown on the two bars.
class ACTHeroData : public eng::Component {
public:
    using ChangeMP = eng::Event<int>;
    using OnInitInfoComplete = eng::Event<>;

    eng::Transform* mTransform = nullptr;
    eng::Ref<DisplayBlood> displayBlood;
    // Reach of the normal blows; the third blow stretches it for a moment.
    float dis_atk_min = 2.5f;
    float dis_atk_min_y = 0.8f;
    float org_dis_atk_min = 2.5f;
    float org_dis_atk_min_y = 0.8f;
    ChangeMP EventChanageMPHandle;
    OnInitInfoComplete EventOnInitInfoComplete;
    // Each blow that leaves no health; the hero decides whether it was already down.
    eng::Event<> onDied;
    // Shared with the record manager and the attribute page; our own until the start.
    HeroInfo* heroInfo = &ownInfo_;
    int atkPoint = 0;
    float _hp = 0;
    float _mp = 0;
    int skill1Atk = 0, skill2Atk = 0, skill3Atk = 0;
    int skill1CostMp = 0, skill2CostMp = 0, skill3CostMp = 0;
    eng::Ref<eng::Image> hp_bar;
    eng::Ref<eng::Image> mp_bar;
    eng::Ref<eng::Image> hp_real_bar;
    eng::Ref<eng::Image> mp_real_bar;
    eng::Ref<eng::Text> hp_text;
    eng::Ref<eng::Text> mp_text;

    void Awake() override;
    void Start() override;

    void SetStartInfo(HeroInfo& info, bool updateCurrentValue);
    void CostHP(int value);
    void AddHP(int value);
    void AddMP(int value);
    void CostMP(int value);
    bool canSkill(int costMp) const { return _mp >= static_cast<float>(costMp); }
    int GetHP() const { return static_cast<int>(_hp); }
    int GetMP() const { return static_cast<int>(_mp); }
    void Relive();

    // The part of a hit that the defence absorbs, in single precision as the game always had it.
    static int Blocked(int value, int defend);
    // A health or mana value as the bar texts write it: "85", "85.5".
    static std::string FormatValue(float value);

private:
    void UpdateBars();
    void ShowGain(int value);

    HeroInfo ownInfo_;
    eng::TweenPtr hpTrail_, mpTrail_;
};
