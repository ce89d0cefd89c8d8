/*
 * Switches the panel between its pages, slides it in and out, and keeps its HP and MP texts
 * current from the record manager's OnChangeBarInfo. A page turn rescales the pages, recolours the
 * tabs, swaps the title and, for three of the pages, reports a tutorial step. Opening and closing
 * move the tween here, while GameManager2D is told through its click handlers; without a manager
 * the panel pauses the game and sets isShow itself.
 */
#include "game/knapsack/Knapsack.h"

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/HeroInfoManager2D.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/Course2D.h"

namespace {
const auto registration = eng::Register<Knapsack>("Knapsack")
                              .Field("tweenKanpsack", &Knapsack::tweenKanpsack)
                              .Field("skillWindow", &Knapsack::skillWindow)
                              .Field("shopWindow", &Knapsack::shopWindow)
                              .Field("attrWindow", &Knapsack::attrWindow)
                              .Field("packWindow", &Knapsack::packWindow)
                              .Field("title", &Knapsack::title)
                              .Field("sprite_shop", &Knapsack::sprite_shop)
                              .Field("sprite_skill", &Knapsack::sprite_skill)
                              .Field("sprite_pack", &Knapsack::sprite_pack)
                              .Field("sprite_attr", &Knapsack::sprite_attr)
                              .Field("mHp_text", &Knapsack::mHp_text)
                              .Field("mMp_text", &Knapsack::mMp_text)
                              .Field("btn_open", &Knapsack::btn_open)
                              .Field("btn_close", &Knapsack::btn_close)
                              .Field("tab_shop", &Knapsack::tab_shop)
                              .Field("tab_skill", &Knapsack::tab_skill)
                              .Field("tab_attr", &Knapsack::tab_attr)
                              .Field("tab_pack", &Knapsack::tab_pack)
                              .Op("OnTurnSkillWindow", &Knapsack::OnTurnSkillWindow)
                              .Op("OnTurnShopWindow", &Knapsack::OnTurnShopWindow)
                              .Op("OnTurnAttrWindow", &Knapsack::OnTurnAttrWindow)
                              .Op("OnTurnPackWindow", &Knapsack::OnTurnPackWindow)
                              .Op("CloseKnapsack", &Knapsack::CloseKnapsack)
                              .Op("OnOpenClick", &Knapsack::OnOpenClick)
                              .Op("OnCloseClick", &Knapsack::OnCloseClick);

constexpr const char* kShopButtonPath = "Canvas/UI/btn_Shop";
constexpr eng::Color kTabOn{1, 0.86f, 0.35f, 1};
constexpr eng::Color kTabOff{0.55f, 0.58f, 0.7f, 1};

// False without a play-scene manager, so the pages still turn where none exists.
bool InCourse() {
    GameManager2D* manager = GameManager2D::share();
    return manager && manager->isCourse;
}

// Pages are hidden by scale 0, not by disabling them, so their objects stay active while out of
// sight.
void SetScale(eng::SceneObject* page, float s) {
    if (page) page->transform().localScale = {s, s, s};
}
} // namespace

void Knapsack::Awake() {
    // Waits past the right edge of the widest phone screens (21:9 is 840 units either side of
    // the centre at the canvas's height of 720); at 1000 it peeked in on 19.5:9.
    transform().localPosition = {1600, 0, 0};
    ShowPage(shopWindow.get());
    SetTitle(sprite_shop);
}

// Runs again from Start, so the flag keeps the panel from listening twice. It stays false while
// there is no record manager, which leaves the later call free to try again.
void Knapsack::OnEnable() {
    if (subscribed_) return;
    if (HeroInfoManager2D* records = HeroInfoManager2D::share()) {
        records->OnChangeBarInfo.Add(this, &Knapsack::OnChangeBarInfo);
        subscribed_ = true;
    }
}

void Knapsack::Start() {
    if (!tweenKanpsack) tweenKanpsack = GetComponent<eng::TweenAnimation>();
    // The record manager may wake after the panel.
    OnEnable();
    if (!btn_open)
        if (eng::SceneObject* o = eng::World::Get().Find(kShopButtonPath))
            btn_open = o->GetComponent<eng::Button>();
    if (btn_open) btn_open->onClick.Add(this, &Knapsack::OnOpenClick);
    if (btn_close) btn_close->onClick.Add(this, &Knapsack::OnCloseClick);
}

// The manager and the HUD button are separate objects that may outlive the panel, so its listeners
// are removed from each one that still exists.
void Knapsack::OnDestroy() {
    if (HeroInfoManager2D* records = HeroInfoManager2D::share())
        records->OnChangeBarInfo.Remove(this, &Knapsack::OnChangeBarInfo);
    if (btn_open) btn_open->onClick.RemoveAll(this);
    if (btn_close) btn_close->onClick.RemoveAll(this);
}

eng::SceneObject* Knapsack::CloseButton() const {
    return btn_close ? &btn_close->gameObject() : nullptr;
}

// Looks the tween up on demand, so opening or closing also works before Start has filled the
// field. The result may still be null, and callers test for it.
eng::TweenAnimation* Knapsack::Tween() {
    if (!tweenKanpsack) tweenKanpsack = GetComponent<eng::TweenAnimation>();
    return tweenKanpsack.get();
}

// Leaves at most one page visible: given the skill window, that one gets scale 1 and the other
// three 0. A null page hides them all and dims every tab.
void Knapsack::ShowPage(eng::SceneObject* page) {
    for (eng::SceneObject* p : {shopWindow.get(), skillWindow.get(), attrWindow.get(), packWindow.get()})
        SetScale(p, p == page ? 1.0f : 0.0f);
    auto light = [page](const eng::Ref<eng::Image>& tab, const eng::Ref<eng::SceneObject>& of) {
        // Without the test of the window itself, a missing window would equal a null page and its
        // tab would light up.
        if (tab) tab->color = (of && of.get() == page) ? kTabOn : kTabOff;
    };
    light(tab_shop, shopWindow);
    light(tab_skill, skillWindow);
    light(tab_attr, attrWindow);
    light(tab_pack, packWindow);
}

// With no sprite the previous title stays. The sprite is set before SetNativeSize because the size
// is taken from it.
void Knapsack::SetTitle(const std::shared_ptr<eng::Sprite>& sprite) {
    if (!title || !sprite) return;
    title->sprite = sprite;
    title->SetNativeSize();
}

// Turning here again is harmless in the tutorial, since a step completes once.
void Knapsack::OnTurnSkillWindow() {
    ShowPage(skillWindow.get());
    if (InCourse())
        if (Course2D* course = Course2D::share()) course->Compele_Skill_Toggle();
    SetTitle(sprite_skill);
}

// The one page turn that reports no tutorial step.
void Knapsack::OnTurnShopWindow() {
    ShowPage(shopWindow.get());
    SetTitle(sprite_shop);
}

void Knapsack::OnTurnAttrWindow() {
    ShowPage(attrWindow.get());
    if (InCourse())
        if (Course2D* course = Course2D::share()) course->Compele_Attr();
    SetTitle(sprite_attr);
}

void Knapsack::OnTurnPackWindow() {
    ShowPage(packWindow.get());
    if (InCourse())
        if (Course2D* course = Course2D::share()) course->Compele_Packer();
    SetTitle(sprite_pack);
}

// Doesn't tell the manager, so it also serves PackItem when a drag starts. It sets time running; a
// caller that wants the game to stay paused has to stop time after this call, as
// PackItem::OnBeginDrag does.
void Knapsack::CloseKnapsack() {
    if (eng::TweenAnimation* t = Tween()) t->PlayBackwards();
    isShow = false;
    eng::Time::setTimeScale(1);
}

void Knapsack::OnOpenClick() {
    // Only one side does the pausing: the manager if there is one, else the branch below. The
    // slide is started here in both cases.
    if (GameManager2D* manager = GameManager2D::share())
        manager->OnOpenKnapsackClick();
    else {
        eng::Time::setTimeScale(0);
        isShow = true;
    }
    if (eng::TweenAnimation* t = Tween()) t->PlayForward();
}

void Knapsack::OnCloseClick() {
    // The manager comes second, so whatever it decides about the time scale and state stands over
    // what CloseKnapsack set.
    CloseKnapsack();
    if (GameManager2D* manager = GameManager2D::share()) manager->OnCloseKnapsackClick();
}

void Knapsack::OnChangeBarInfo(std::string hp, std::string mp) {
    if (mHp_text) mHp_text->SetText(hp);
    if (mMp_text) mMp_text->SetText(mp);
}
