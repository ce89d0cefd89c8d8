#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/data/HeroInfo.h"

namespace eng {
class Text;
}

// The attribute page: coins buy pending points of health, mana, attack and defence;
// OK applies and saves them, Cancel refunds them. Defence stops at 50.
class AttrWindow2D : public eng::Component {
public:
    static constexpr int kMaxDefend = 50;
    static constexpr int kRepeatFrames = 20;

    static AttrWindow2D* share() { return eng::World::Service<AttrWindow2D>(); }

    eng::Ref<eng::Text> _hp, _mp, _atk, _def;
    eng::Ref<eng::Text> addHp, addMp, addAtk, addDef;
    int hpPoint = 0, mpPoint = 0, atkPoint = 0, defPoint = 0;
    eng::Ref<eng::Text> costHPCoin, costMpCoin, costAtkCoin, costDefCoin;
    bool isPress = false;
    int count = 0;
    int btnNumber = 0;
    int costedMoney = 0;
    std::shared_ptr<eng::AudioClip> levelUpSound;
    // The record being edited; the record manager's own, shared with the hero's vitals.
    HeroInfo* info = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitShare() { eng::World::Get().PublishService(*this); }
    void SetAttr(HeroInfo& record);
    void AddHPClick();
    void AddMPClick();
    void AddAtkClick();
    void AddDefClick();
    void ExitBtn();
    void OkClick();
    void CancelClick();
    bool CostMoney(int costMoney);

private:
    void Buy(int number);
    void ShowValues();
    void ClearPending();
    // The vitals report every bar update; the page follows the record then.
    void OnBarsChanged(std::string hp, std::string mp);
    bool subscribed_ = false;
};
