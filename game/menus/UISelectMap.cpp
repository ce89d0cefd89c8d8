/*
 * Zooms a map panel in and out and decides which taps reach its level buttons. Awake records the
 * panel's resting scale and position, and Start puts the card in its closed state. A tap on the
 * card starts the zoom, and CallBack_Open hands input over to the level buttons when the move
 * ends. The back button runs the same path in reverse and ends in CallBack_Close.
 */
#include "game/menus/UISelectMap.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/menus/LevelEvent.h"
#include "game/menus/UISelectManager.h"

namespace {
const auto registration = eng::Register<UISelectMap>("UISelectMap")
                              .Field("toScale", &UISelectMap::toScale)
                              .Op("OnClick", &UISelectMap::OnClick)
                              .Op("Btn_Back_Click", &UISelectMap::Btn_Back_Click)
                              .Op("SetLevelButton", &UISelectMap::SetLevelButton)
                              .Op("CallBack_Open", &UISelectMap::CallBack_Open)
                              .Op("CallBack_Close", &UISelectMap::CallBack_Close);
} // namespace

void UISelectMap::Awake() {
    myButton = GetComponent<eng::Button>();
    if (eng::Transform* panel = transform().parent()) {
        myRectTransform = panel->gameObject().GetComponent<eng::RectTransform>();
        // Taken before any zoom, since Btn_Back_Click returns the panel to exactly these values.
        myOrignalScale = {panel->localScale.x, panel->localScale.y};
        myOrignalPos = {panel->localPosition.x, panel->localPosition.y};
        if (eng::Transform* back = panel->Find("btn_back")) {
            my_btn_back = back->gameObject().GetComponent<eng::Button>();
            back->gameObject().SetActive(false);
        }
    }
    myLevelEvents.clear();
    // Looks at direct children only; a level button nested deeper would not be switched with the
    // card.
    for (eng::SceneObject* child : gameObject().children())
        if (LevelEvent* e = child->GetComponent<LevelEvent>()) myLevelEvents.emplace_back(e);
}

void UISelectMap::Start() {
    SetLevelButton(false);
    if (myButton) myButton->onClick.Add(this, &UISelectMap::OnClick);
    if (my_btn_back) my_btn_back->onClick.Add(this, &UISelectMap::Btn_Back_Click);
}

// Scales and moves the panel together over 0.3 seconds, keeping its z values, and calls done when
// the move completes. Without a panel it returns at once and done is not called.
void UISelectMap::TweenPanel(eng::Vector2 scale, eng::Vector2 position, void (UISelectMap::*done)()) {
    if (!myRectTransform) return;
    eng::Transform& panel = myRectTransform->transform();
    eng::Tweens::Scale(panel, eng::Vector3(scale.x, scale.y, panel.localScale.z), 0.3f);
    // The tween may outlive this component, so the callback holds a reference it can test instead
    // of a bare this.
    eng::Ref<UISelectMap> self(this);
    eng::Tweens::LocalMove(panel, eng::Vector3(position.x, position.y, panel.localPosition.z), 0.3f)
        ->OnComplete([self, done] {
            if (self) (self.get()->*done)();
        });
}

void UISelectMap::OnClick() {
    // The card's frame answers too; once open, the card stays open until its back button.
    if (myButton && !myButton->IsInteractable()) return;
    // Zooms to toScale, twice the size by default, and moves the panel to its parent's local
    // origin.
    TweenPanel(toScale, {0, 0}, &UISelectMap::CallBack_Open);
    // Drawn over the other panels while zoomed.
    if (myRectTransform) myRectTransform->transform().SetAsLastSibling();
}

void UISelectMap::CallBack_Open() {
    if (my_btn_back) my_btn_back->gameObject().SetActive(true);
    SetLevelButton(true);
    // From here OnClick returns early, until CallBack_Close makes the button interactable again.
    if (myButton) myButton->SetInteractable(false);
}

void UISelectMap::Btn_Back_Click() {
    TweenPanel(myOrignalScale, myOrignalPos, &UISelectMap::CallBack_Close);
    // Hidden as soon as the zoom out starts, so it cannot be tapped a second time on the way.
    if (my_btn_back) my_btn_back->gameObject().SetActive(false);
    // A level chosen on this card does not stay chosen once the card is closed.
    if (UISelectManager* manager = UISelectManager::share.get()) manager->ResetSelect();
}

void UISelectMap::CallBack_Close() {
    if (my_btn_back) my_btn_back->gameObject().SetActive(false);
    SetLevelButton(false);
    if (myButton) myButton->SetInteractable(true);
}

void UISelectMap::SetLevelButton(bool val) {
    // While the card is closed its medallions let a tap through to the card, which opens.
    for (const auto& e : myLevelEvents) {
        if (!e) continue;
        // Both switches are needed: the first stops the button from acting, the second stops its
        // image from catching the tap meant for the card.
        if (e->myButton) e->myButton->SetInteractable(val);
        if (auto* face = e->GetComponent<eng::Image>()) face->raycastTarget = val;
    }
}
