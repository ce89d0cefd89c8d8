/*
 * Lets a potion stack be drunk by a tap or dragged to another grid. Pressing stops time and starts
 * a frame count; a release without a drag drinks, while a drag takes the stack out of its grid and
 * OnEndDrag hands it to Drop, which places, merges, swaps or returns it. During a drag the source
 * grid is empty, and the count lives only in tempItemCount, with oldParent naming the grid to go
 * back to. Every way out of Drop therefore has to hand that count on. The tweens run unscaled
 * because time is stopped for much of this.
 */
#include "game/knapsack/PackItem.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/ACTHeroData.h"
#include "game/actors/CharacterManager.h"
#include "game/common/GameDifficulty.h"
#include "game/common/GameSetting.h"
#include "game/common/Tags.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/Course2D.h"
#include "game/knapsack/Knapsack.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/ShortCutController.h"
#include "game/presentation/SoundEffects.h"

namespace {
const auto registration = eng::Register<PackItem>("PackItem")
                              .Field("spriteImage", &PackItem::spriteImage)
                              .Field("drinkSound", &PackItem::drinkSound)
                              .Field("originalScale", &PackItem::originalScale)
                              .Field("scaleWhenDrag", &PackItem::scaleWhenDrag)
                              .Field("scaleWhenShortCut", &PackItem::scaleWhenShortCut)
                              .Op("ReBack", &PackItem::ReBack);

// The holder of a dragged stack; it lies outside the sliding panel.
constexpr const char* kDragHolder = "ShortCut";
// Pack grids have ids below this; quick slots from it up.
constexpr int kFirstQuickSlotId = 8;
// Tutorial boxes still waiting beyond the drink step.
constexpr int kCourseBoxesBeforeDrink = 3;

GameManager2D* Manager() {
    return GameManager2D::share();
}

// Null outside the tutorial, so callers need just one test before reporting a step.
Course2D* RunningCourse() {
    GameManager2D* manager = Manager();
    return manager && manager->isCourse ? Course2D::share() : nullptr;
}

// The part after the last slash: "icons/12" gives "12", and a path without a slash comes back
// whole.
std::string SpriteName(const eng::Sprite& sprite) {
    const size_t slash = sprite.path.find_last_of('/');
    return slash == std::string::npos ? sprite.path : sprite.path.substr(slash + 1);
}

// The sprite's size in canvas units. Set on the layout itself: while the pack page is
// scaled away, sizes measured on screen are undefined.
void NativeSize(eng::Image& image) {
    auto* rect = image.rectTransform();
    if (!rect || !image.sprite) return;
    // With both anchors at one point, sizeDelta is the size itself; with stretched anchors it is
    // only a difference from the parent's size, so the image works that case out.
    if (rect->anchorMin == rect->anchorMax)
        rect->sizeDelta = {image.sprite->width, image.sprite->height};
    else
        image.SetNativeSize();
}

// Goes by the tag, while Drink picks the time scale by grid id, so a quick slot needs both the tag
// and an id of 8 or more.
bool IsQuickSlot(const PackGrid& grid) {
    return grid.gameObject().CompareTag(Tags::ShortCut);
}
} // namespace

void PackItem::Awake() {
    if (!spriteImage) spriteImage = GetComponent<eng::Image>();
}

void PackItem::Start() {
    oldParent = gameObject().parent();
    // Built up front so that OnEndDrag has a tween to play backwards even if no long press
    // replaced it.
    tweenScale = eng::Tweens::Scale(transform(), scaleWhenDrag, kTweenTime);
    tweenScale->SetUnscaled().SetAutoKill(false);
    tweenScale->Prime();
    tweenScale->Pause();
}

void PackItem::SetItemInfo(const DrugInfo& record, const std::vector<std::shared_ptr<eng::Sprite>>& sprites) {
    id = record.id;
    const std::string name = std::to_string(id);
    // The picture is the sprite whose file name equals the id. If none matches, the old picture
    // stays; type and value are set either way.
    if (spriteImage)
        for (const auto& sprite : sprites)
            if (sprite && SpriteName(*sprite) == name) {
                spriteImage->sprite = sprite;
                NativeSize(*spriteImage);
            }
    type = record.type;
    value = record.value;
}

PackItem* PackItem::OtherItemIn(const PackGrid& grid, const PackItem* self) {
    for (eng::SceneObject* child : grid.gameObject().children()) {
        // A destroyed child can still be listed under its parent for a while and must not be taken
        // for the slot's potion.
        if (child->IsDestroying()) continue;
        if (auto* item = child->GetComponent<PackItem>(); item && item != self) return item;
    }
    return nullptr;
}

PackGrid* PackItem::OldGrid() const {
    return oldParent ? oldParent->GetComponent<PackGrid>() : nullptr;
}

void PackItem::Update() {
    if (!isCountPress) return;
    // Counts frames, not seconds, because pressing has set the time scale to 0. Until the count
    // reaches kLongPressFrames the stack won't follow the pointer.
    timerCount += 1;
    if (timerCount < kLongPressFrames) {
        canDrag = false;
        return;
    }
    canDrag = true;
    // Grow from whatever scale the stack has where it lies.
    if (tweenScale) tweenScale->Kill();
    tweenScale = eng::Tweens::Scale(transform(), scaleWhenDrag, kTweenTime);
    tweenScale->SetUnscaled().SetAutoKill(false);
    eng::Time::setTimeScale(0);
    isCountPress = false;
}

void PackItem::OnPointerDown(eng::PointerEventData&) {
    eng::Time::setTimeScale(0);
    isCountPress = true;
    timerCount = 0;
    isDraged = false;
}

void PackItem::OnPointerExit(eng::PointerEventData&) {
    isCountPress = false;
    timerCount = 0;
}

void PackItem::OnPointerUp(eng::PointerEventData&) {
    GameManager2D* manager = Manager();
    Knapsack* knapsack = Knapsack::share();
    // The joystick comes back only if the panel is not showing.
    if (manager && manager->myJoystick) manager->myJoystick->SetEnable(!(knapsack && knapsack->isShow));
    isCountPress = false;
    timerCount = 0;
    eng::Time::setTimeScale(1);
    // A release after a drag is no tap; OnEndDrag deals with the stack.
    if (isDraged) return;
    Drink();
}

void PackItem::Drink() {
    GameManager2D* manager = Manager();
    if (manager && manager->isCourse) {
        if (Course2D* course = Course2D::share()) {
            // Returns before anything is used up: with 4 boxes left the tap does nothing, with 3
            // the step completes and the potion is drunk.
            if (course->transform().childCount() > kCourseBoxesBeforeDrink) return;
            course->Compele_UseDrug();
        }
    }
    eng::SceneObject* parent = gameObject().parent();
    PackGrid* grid = parent ? parent->GetComponent<PackGrid>() : nullptr;
    if (!grid) return;
    grid->RemoveAt();
    if (CharacterManager* characters = CharacterManager::share())
        if (ACTHeroData* vitals = characters->currentHeroData.get()) {
            // Healing is adjusted for the level's difficulty, mana is added as it stands. Any
            // other type is used up without effect.
            if (type == "hp")
                vitals->AddHP(GameDifficulty::Heal(value, GameSetting::curLevelId));
            else if (type == "mp")
                vitals->AddMP(value);
        }
    eng::EventLog::Record("drink", {{"id", id}, {"grid", grid->id}, {"type", type}, {"value", value}});
    SoundEffects::Play(drinkSound);
    // OnPointerUp has just set time running; a drink from a pack grid, ids 0 to 7, stops it again,
    // while one from a quick slot lets the fight go on.
    eng::Time::setTimeScale(grid->id < kFirstQuickSlotId ? 0.0f : 1.0f);
    ScaleTween(IsQuickSlot(*grid) ? scaleWhenShortCut : originalScale);
}

void PackItem::OnBeginDrag(eng::PointerEventData&) {
    eng::SceneObject* parent = gameObject().parent();
    PackGrid* source = parent ? parent->GetComponent<PackGrid>() : nullptr;
    if (!source) return;
    // Read before source->Remove() below, which zeroes the grid's count.
    tempItemCount = source->itemCount;
    oldParent = parent;
    if (eng::SceneObject* holder = eng::World::Get().Find(kDragHolder))
        SetParentKeepingPlace(holder->transform());
    source->Remove();
    if (Knapsack* knapsack = Knapsack::share()) knapsack->CloseKnapsack();
    isRaycastLocationValid = false;
    // Has to follow CloseKnapsack, which sets the time scale to 1.
    eng::Time::setTimeScale(0);
    isDraged = true;
    if (Course2D* course = RunningCourse()) course->Compele_Draing();
}

void PackItem::OnDrag(eng::PointerEventData& e) {
    // Both are needed: a drag has begun and the long press was held to its end.
    if (!isDraged || !canDrag) return;
    if (auto* rect = GetComponent<eng::RectTransform>()) rect->SetScreenPosition(e.position);
    eng::Time::setTimeScale(0);
}

void PackItem::OnEndDrag(eng::PointerEventData& e) {
    if (!isDraged) return;
    if (Course2D* course = RunningCourse()) course->Compele_DragOut();
    timerCount = 0;
    isCountPress = false;
    canDrag = false;
    if (tweenScale) tweenScale->PlayBackwards();
    isRaycastLocationValid = true;
    eng::Time::setTimeScale(1);
    Drop(e.pointerCurrentHit.get());
}

void PackItem::Drop(eng::SceneObject* under) {
    PackItem* other = nullptr;
    PackGrid* grid = nullptr;
    // The hit may be a decoration inside a grid or an item; the nearest one counts.
    for (eng::SceneObject* o = under; o && !other && !grid; o = o->parent()) {
        if (o->CompareTag(Tags::packItem)) other = o->GetComponent<PackItem>();
        if (!other) grid = o->GetComponent<PackGrid>();
    }
    // A hit on the dragged stack itself counts as no target, and it ends in AutoPlace like a drop
    // on empty screen.
    if (other == this) other = nullptr;
    if (!other && grid && IsQuickSlot(*grid)) {
        if (grid->isNull) {
            MoveInto(*grid);
            ScaleTween(scaleWhenShortCut);
            grid->Add(id, tempItemCount);
            return;
        }
        // Same potion: the counts merge, up to the grid's cap, and the dragged object goes because
        // the slot already has one.
        if (grid->childId == id) {
            grid->Add(id, tempItemCount);
            eng::Destroy(&gameObject());
            return;
        }
        // Another potion in the slot: the two stacks change places, as on its item.
        other = OtherItemIn(*grid, this);
        if (!other) {
            ReBack();
            return;
        }
    }
    if (!other) {
        AutoPlace();
        return;
    }
    eng::SceneObject* targetObject = other->gameObject().parent();
    PackGrid* target = targetObject ? targetObject->GetComponent<PackGrid>() : nullptr;
    if (!target) {
        ReBack();
        return;
    }
    if (other->id == id) {
        // Stacks merge only in a quick slot; over the same potion in a pack grid the dragged one
        // goes home.
        if (IsQuickSlot(*target)) {
            target->Add(id, tempItemCount);
            eng::Destroy(&gameObject());
        } else {
            ReBack();
        }
        return;
    }
    PackGrid* source = OldGrid();
    if (!source) {
        ReBack();
        return;
    }
    // Swap, for 3 dragged onto 5: k keeps the 5, and zeroing makes Add give 3 instead of 8. The
    // source was emptied when the drag began, so adding k there gives 5.
    const int k = target->itemCount;
    target->itemCount = 0;
    MoveInto(*target);
    target->Add(id, tempItemCount);
    other->MoveInto(*source);
    source->Add(other->id, k);
    // Both stacks take their new grid as home, or a later ReBack could return one to the other's
    // grid.
    oldParent = targetObject;
    other->oldParent = &source->gameObject();
    // Each stack takes the size of the grid it now lies in.
    ScaleTween(IsQuickSlot(*target) ? scaleWhenShortCut : originalScale);
    other->ScaleTween(IsQuickSlot(*source) ? other->scaleWhenShortCut : other->originalScale);
}

// Relies on the count and home grid recorded by OnBeginDrag. The grid is zeroed first so that Add
// restores that count instead of adding to it.
void PackItem::ReBack() {
    PackGrid* grid = OldGrid();
    if (!grid) return;
    MoveInto(*grid);
    grid->itemCount = 0;
    grid->Add(id, tempItemCount);
    if (tweenScale) tweenScale->Pause();
    if (scaleTween_) scaleTween_->Kill();
    // Back in a quick slot the stack keeps the slot's size.
    const float s = IsQuickSlot(*grid) ? scaleWhenShortCut : originalScale;
    transform().localScale = {s, s, 1};
}

void PackItem::AutoPlace() {
    ShortCutController* bar = ShortCutController::share();
    if (!bar) {
        ReBack();
        return;
    }
    // The bar chooses the slot; the stack is resized only if it reports success.
    if (bar->AddItem(this, tempItemCount)) ScaleTween(scaleWhenShortCut);
}

void PackItem::SetParentKeepingPlace(eng::Transform& parent) {
    auto* rect = GetComponent<eng::RectTransform>();
    // Taken before the parent changes, since the same layout values mean another place on screen
    // under a new parent.
    const eng::Vector2 at = rect ? rect->ScreenPivot() : eng::Vector2{};
    transform().SetParent(&parent, false);
    if (rect) rect->SetScreenPosition(at);
}

void PackItem::MoveInto(PackGrid& grid) {
    transform().SetParent(&grid.transform(), true);
    // The item goes first and PackGrid::Add puts the count last, so the number is not covered by
    // the picture.
    transform().SetAsFirstSibling();
    transform().localPosition = {0, 0, 0};
}

// Stops both earlier tweens first, because they drive the same scale and would fight the new one.
// tweenScale is only paused, as it is kept for reuse.
void PackItem::ScaleTween(float to) {
    if (tweenScale) tweenScale->Pause();
    if (scaleTween_) scaleTween_->Kill();
    scaleTween_ = eng::Tweens::Scale(transform(), to, kTweenTime);
    scaleTween_->SetUnscaled();
}
