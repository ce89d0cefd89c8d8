/*
 * Sells attribute points in two stages. A click goes through Buy, which takes the coins at once
 * but only counts the point as pending; holding the button repeats it from Update. OkClick adds
 * the pending points to the shared hero record, hands it to the vitals and saves, while
 * CancelClick gives back costedMoney. Both must leave the pending points and costedMoney at zero,
 * or the next round would apply or refund them again.
 */
#include "game/knapsack/AttrWindow2D.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/Course2D.h"
#include "game/presentation/Dialogue.h"
#include "game/presentation/SoundEffects.h"

namespace {
const auto registration = eng::Register<AttrWindow2D>("AttrWindow2D")
                              .Field("_hp", &AttrWindow2D::_hp)
                              .Field("levelUpSound", &AttrWindow2D::levelUpSound)
                              .Field("_mp", &AttrWindow2D::_mp)
                              .Field("_atk", &AttrWindow2D::_atk)
                              .Field("_def", &AttrWindow2D::_def)
                              .Field("addHp", &AttrWindow2D::addHp)
                              .Field("addMp", &AttrWindow2D::addMp)
                              .Field("addAtk", &AttrWindow2D::addAtk)
                              .Field("addDef", &AttrWindow2D::addDef)
                              .Field("costHPCoin", &AttrWindow2D::costHPCoin)
                              .Field("costMpCoin", &AttrWindow2D::costMpCoin)
                              .Field("costAtkCoin", &AttrWindow2D::costAtkCoin)
                              .Field("costDefCoin", &AttrWindow2D::costDefCoin)
                              .Op("InitShare", &AttrWindow2D::InitShare)
                              .Op("AddHPClick", &AttrWindow2D::AddHPClick)
                              .Op("AddMPClick", &AttrWindow2D::AddMPClick)
                              .Op("AddAtkClick", &AttrWindow2D::AddAtkClick)
                              .Op("AddDefClick", &AttrWindow2D::AddDefClick)
                              .Op("ExitBtn", &AttrWindow2D::ExitBtn)
                              .Op("OkClick", &AttrWindow2D::OkClick)
                              .Op("CancelClick", &AttrWindow2D::CancelClick);

// A price or pending count with its sign, e.g. "-25" or "+3".
std::string Signed(char sign, int value) {
    std::string text(1, sign);
    text += std::to_string(value);
    return text;
}

void Show(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

bool InCourse() {
    GameManager2D* manager = GameManager2D::share();
    return manager && manager->isCourse;
}
} // namespace

void AttrWindow2D::Awake() {
    InitShare();
}

void AttrWindow2D::Start() {
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) {
        SetAttr(records->GetHeroInfo());
        records->OnChangeBarInfo.Add(this, &AttrWindow2D::OnBarsChanged);
        // Remembered so that OnDestroy removes the handler only if it was added.
        subscribed_ = true;
    }
}

void AttrWindow2D::OnDestroy() {
    // The manager is looked up again because it may be gone by the time the page is destroyed.
    if (HeroInfoManager2D* records = HeroInfoManager2D::share(); records && subscribed_)
        records->OnChangeBarInfo.Remove(this, &AttrWindow2D::OnBarsChanged);
}

void AttrWindow2D::OnBarsChanged(std::string, std::string) {
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) SetAttr(records->GetHeroInfo());
}

void AttrWindow2D::SetAttr(HeroInfo& record) {
    // Keeps a pointer and not a copy, so the clamping below and the sums in OkClick change the
    // manager's own record, which must outlive its use here.
    info = &record;
    record.hp = std::max(record.hp, 0);
    record.mp = std::max(record.mp, 0);
    record.atk = std::max(record.atk, 0);
    record.defend = std::max(record.defend, 0);
    ShowValues();
    Show(costHPCoin, Signed('-', record.costHPMoney));
    Show(costMpCoin, Signed('-', record.costMPMoney));
    Show(costAtkCoin, Signed('-', record.costAtkMoney));
    Show(costDefCoin, Signed('-', record.costDefMoney));
}

void AttrWindow2D::ShowValues() {
    if (!info) return;
    Show(_hp, std::to_string(info->hp));
    Show(_mp, std::to_string(info->mp));
    Show(_atk, std::to_string(info->atk));
    Show(_def, std::to_string(info->defend));
}

bool AttrWindow2D::CostMoney(int costMoney) {
    GameManager2D* manager = GameManager2D::share();
    // Having exactly the price is enough: 25 coins pay a price of 25 and leave 0. Without a
    // manager the purchase is refused with the same message.
    if (!manager || manager->myMoney < costMoney) {
        if (Dialogue* box = Dialogue::share()) box->Show(eng::Color::Red(), "Coins Shortage!");
        return false;
    }
    manager->CostMoney(costMoney);
    // Summed over all purchases since the last OK or Cancel, as this is the amount Cancel returns.
    costedMoney += costMoney;
    return true;
}

void AttrWindow2D::Buy(int number) {
    if (!info) return;
    // Starts out as defence; the cases below redirect the counter, price and label together, so
    // the purchase itself is written once.
    int* points = &defPoint;
    int price = info->costDefMoney;
    eng::Ref<eng::Text>* text = &addDef;
    switch (number) {
    case 0:
        points = &hpPoint, price = info->costHPMoney, text = &addHp;
        break;
    case 1:
        points = &mpPoint, price = info->costMPMoney, text = &addMp;
        break;
    case 2:
        points = &atkPoint, price = info->costAtkMoney, text = &addAtk;
        break;
    default:
        // Any other number becomes 3, so the repeat in Update buys defence again.
        number = 3;
        // Pending points count towards the limit: with 47 defence and 2 pending, 2 + 47 + 1 = 50
        // is allowed, and with 3 pending the sum is 51 and no coins are taken.
        if (defPoint + info->defend + 1 > kMaxDefend) {
            if (Dialogue* box = Dialogue::share()) box->Show("DEF Points Max");
            return;
        }
        break;
    }
    if (CostMoney(price)) {
        *points += 1;
        Show(*text, Signed('+', *points));
        // Set only after a paid purchase, so a press whose first purchase is refused does not
        // start the repeat.
        btnNumber = number;
        isPress = true;
    }
}

void AttrWindow2D::AddHPClick() {
    Buy(0);
    // Reported after Buy whether or not the point was paid for.
    if (InCourse())
        if (Course2D* course = Course2D::share()) course->Compele_Attr_AddHP();
}

void AttrWindow2D::AddMPClick() {
    Buy(1);
}

void AttrWindow2D::AddAtkClick() {
    Buy(2);
}

void AttrWindow2D::AddDefClick() {
    Buy(3);
}

void AttrWindow2D::Update() {
    if (!isPress) return;
    ++count;
    // Counts frames, not seconds: while held, further points come at frames 20, 40 and so on.
    if (count % kRepeatFrames == 0) Buy(btnNumber);
}

void AttrWindow2D::ExitBtn() {
    isPress = false;
    // Starting from 0 gives the next press its full 20 frames before the first repeat.
    count = 0;
}

void AttrWindow2D::ClearPending() {
    hpPoint = mpPoint = atkPoint = defPoint = 0;
    // The list holds pointers so that the labels' references are not copied.
    for (const eng::Ref<eng::Text>* t : {&addHp, &addMp, &addAtk, &addDef})
        Show(*t, "0");
}

void AttrWindow2D::OkClick() {
    if (InCourse())
        if (Course2D* course = Course2D::share()) course->Compele_Attr_OK();
    GameManager2D* manager = GameManager2D::share();
    // The coins were taken on each click; this writes the reduced sum.
    if (manager) manager->SaveMyMoneyToXml();
    if (hpPoint + mpPoint + atkPoint + defPoint > 0) SoundEffects::Play(levelUpSound);
    if (info) {
        // The record must be raised before the vitals read it and before it is saved below, or
        // both would get the old values.
        info->hp += hpPoint;
        info->mp += mpPoint;
        info->atk += atkPoint;
        info->defend += defPoint;
        ShowValues();
        if (CharacterManager* characters = CharacterManager::share())
            if (ACTHeroData* vitals = characters->currentHeroData.get()) vitals->SetStartInfo(*info, false);
    }
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) records->SaveHeroInfoToXml();
    ClearPending();
    // The points are now paid for, so a later Cancel must not refund them.
    costedMoney = 0;
}

// The record was never touched by the pending points, so returning the coins is enough: three
// points at 25 give back 75.
void AttrWindow2D::CancelClick() {
    ClearPending();
    if (GameManager2D* manager = GameManager2D::share()) manager->AddMoney(costedMoney);
    costedMoney = 0;
}
