/*
 * Keeps the hero's current health and mana as floats next to a HeroInfo record that holds their
 * maximums, the attack and the defence. Awake looks up the bars and texts, then Start switches to
 * the shared record, fills the current values and raises the event that says they are ready. From
 * then on each hit, potion or skill cost changes one value, clamps it and redraws through
 * UpdateBars. Nothing polls the values, so a change that skips UpdateBars stays off the screen.
 */
#include "game/actors/ACTHeroData.h"
#include "game/data/SafeInt.h"

#include <algorithm>
#include <sstream>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/DisplayBlood.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/data/SkillManager2D.h"
#include "game/presentation/Tips.h"

namespace {
const auto registration = eng::Register<ACTHeroData>("ACTHeroData")
                              .Field("dis_atk_min", &ACTHeroData::dis_atk_min)
                              .Field("dis_atk_min_y", &ACTHeroData::dis_atk_min_y)
                              .Op("AddHP", &ACTHeroData::AddHP)
                              .Op("AddMP", &ACTHeroData::AddMP)
                              .Op("CostHP", &ACTHeroData::CostHP)
                              .Op("CostMP", &ACTHeroData::CostMP)
                              .Op("Relive", &ACTHeroData::Relive);

constexpr int kSkill1 = 2001, kSkill2 = 2002, kSkill3 = 2003;
constexpr float kTrailDelay = 0.2f;
constexpr float kTrailTime = 1.0f;

// Gives an empty Ref when the path is not in the scene, which is why UpdateBars tests each bar and
// text before using it.
template <class T> eng::Ref<T> FindUi(const char* path) {
    eng::SceneObject* o = eng::World::Get().Find(path);
    return o ? eng::Ref<T>(o->GetComponent<T>()) : eng::Ref<T>();
}

SkillInfo2D* Skill(int id) {
    SkillManager2D* skills = SkillManager2D::share();
    return skills ? skills->GetSkillInfoById(id) : nullptr;
}

std::string Signed(char sign, int value) {
    std::string out(1, sign);
    out += std::to_string(value);
    return out;
}

// A maximum of 0 gives an empty bar instead of a division by zero; 30 of 120 gives 0.25.
float Fraction(float value, int max) {
    return max > 0 ? value / static_cast<float>(max) : 0.0f;
}
} // namespace

void ACTHeroData::Awake() {
    mTransform = &transform();
    if (eng::SceneObject* o = eng::World::Get().Find("Canvas/UI/DisplayBlood"))
        displayBlood = o->GetComponent<DisplayBlood>();
    hp_bar = FindUi<eng::Image>("Canvas/UI/HeroBarBg/hp");
    mp_bar = FindUi<eng::Image>("Canvas/UI/HeroBarBg/mp");
    hp_real_bar = FindUi<eng::Image>("Canvas/UI/HeroBarBg/hp/hp_real");
    mp_real_bar = FindUi<eng::Image>("Canvas/UI/HeroBarBg/mp/mp_real");
    hp_text = FindUi<eng::Text>("Canvas/UI/HeroBarBg/hp_text");
    mp_text = FindUi<eng::Text>("Canvas/UI/HeroBarBg/mp_text");
}

void ACTHeroData::Start() {
    // Without a record manager heroInfo stays on ownInfo_, so the pointer is valid either way.
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) heroInfo = &records->GetHeroInfo();
    if (SkillInfo2D* s = Skill(kSkill1)) skill1CostMp = s->CMV;
    if (SkillInfo2D* s = Skill(kSkill2)) skill2CostMp = s->CMV;
    if (SkillInfo2D* s = Skill(kSkill3)) skill3CostMp = s->CMV;
    SetStartInfo(*heroInfo, true);
    // Raised last, so listeners already find the skill costs, attack values and bars filled in.
    EventOnInitInfoComplete.Raise();
}

void ACTHeroData::SetStartInfo(HeroInfo& info, bool updateCurrentValue) {
    if (updateCurrentValue) {
        _hp = static_cast<float>(heroInfo->hp);
        _mp = static_cast<float>(heroInfo->mp);
    }
    heroInfo = &info;
    // The record's present health and mana become the maximums: AddHP and AddMP cap at them,
    // Relive refills to them and the bars divide by them.
    info.startHp = info.hp;
    info.startMp = info.mp;
    atkPoint = info.atk;
    SkillInfo2D* s1 = Skill(kSkill1);
    SkillInfo2D* s2 = Skill(kSkill2);
    SkillInfo2D* s3 = Skill(kSkill3);
    // A skill's atkPoint multiplies the hero's own: 3 with a hero attack of 20 gives 60. A skill
    // that is not found hits for 0.
    skill1Atk = s1 ? SafeInt::Mul(s1->atkPoint, atkPoint) : 0;
    skill2Atk = s2 ? SafeInt::Mul(s2->atkPoint, atkPoint) : 0;
    skill3Atk = s3 ? SafeInt::Mul(s3->atkPoint, atkPoint) : 0;
    // Keeps the normal reach, so that it can be put back after a temporary stretch.
    org_dis_atk_min = dis_atk_min;
    org_dis_atk_min_y = dis_atk_min_y;
    UpdateBars();
}

int ACTHeroData::Blocked(int value, int defend) {
    // Each step is stored in single precision (volatile keeps a fused or wider
    // evaluation out), so 10 defence against 10 absorbs 0, not 1.
    volatile float share = static_cast<float>(defend) * 0.01f;
    volatile float absorbed = static_cast<float>(value) * share;
    return SafeInt::FromFloat(absorbed);
}

std::string ACTHeroData::FormatValue(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void ACTHeroData::CostHP(int value) {
    if (displayBlood) displayBlood->Show();
    const int blocked = Blocked(value, heroInfo->defend);
    // Only the part the defence lets through is lost: a hit of 10 with 3 absorbed takes 7 and
    // shows "-7". When all of it is absorbed, health stays as it was and the tip reads "Miss".
    _hp -= static_cast<float>(SafeInt::Sub(value, blocked));
    if (_hp <= 0) _hp = 0;
    const std::string tip =
        blocked == value ? std::string("Miss") : Signed('-', SafeInt::Sub(value, blocked));
    const eng::Vector3 p = mTransform->position();
    Tips::DrawHeroCostHP(tip, {p.x, p.y + 0.5f}, TweenType::ToUp);
    // Raised before the bars are redrawn, so health that a listener changes here is what
    // UpdateBars shows.
    if (_hp <= 0) onDied.Raise();
    UpdateBars();
}

void ACTHeroData::ShowGain(int value) {
    const eng::Vector3 p = mTransform->position();
    Tips::DrawHeroAddHP(Signed('+', value), {p.x, p.y}, TweenType::ToUp);
}

void ACTHeroData::AddHP(int value) {
    // Capped at the maximum, while the tip shows the full amount: 95 of 100 plus 20 ends at 100
    // and still reads "+20".
    _hp = std::min(_hp + static_cast<float>(value), static_cast<float>(heroInfo->startHp));
    ShowGain(value);
    UpdateBars();
}

void ACTHeroData::AddMP(int value) {
    _mp = std::min(_mp + static_cast<float>(value), static_cast<float>(heroInfo->startMp));
    ShowGain(value);
    UpdateBars();
    // Sent after the cap is applied, so listeners get the final mana, cut to a whole number by
    // GetMP.
    EventChanageMPHandle.Raise(GetMP());
}

void ACTHeroData::CostMP(int value) {
    _mp = std::max(_mp - static_cast<float>(value), 0.0f);
    UpdateBars();
    EventChanageMPHandle.Raise(GetMP());
}

void ACTHeroData::Relive() {
    _hp = static_cast<float>(heroInfo->startHp);
    _mp = static_cast<float>(heroInfo->startMp);
    UpdateBars();
}

void ACTHeroData::UpdateBars() {
    const float hpPart = Fraction(_hp, heroInfo->startHp);
    const float mpPart = Fraction(_mp, heroInfo->startMp);
    // The real bars jump to the new share at once; the trailing ones follow through trail below.
    if (hp_real_bar) hp_real_bar->SetFillAmount(hpPart);
    if (mp_real_bar) mp_real_bar->SetFillAmount(mpPart);
    const std::string hpLine = FormatValue(_hp) + "/" + std::to_string(heroInfo->startHp);
    const std::string mpLine = FormatValue(_mp) + "/" + std::to_string(heroInfo->startMp);
    if (hp_text) hp_text->SetText(hpLine);
    if (mp_text) mp_text->SetText(mpLine);
    // The trailing bars show what was just lost, a moment later.
    auto trail = [](eng::TweenPtr& running, eng::Image* bar, float part) {
        // The earlier tween must go first, or two tweens would write the same fillAmount. A second
        // hit within the delay therefore restarts the wait, and the bar then slides from wherever
        // it stands.
        if (running) running->Kill();
        running.reset();
        if (!bar) return;
        running = eng::Tweens::Fill(eng::FloatTarget::Field(bar, &eng::Image::fillAmount), part, kTrailTime);
        running->SetDelay(kTrailDelay);
    };
    trail(hpTrail_, hp_bar.get(), hpPart);
    trail(mpTrail_, mp_bar.get(), mpPart);
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) records->UpdateBarInfoShow(hpLine, mpLine);
}
