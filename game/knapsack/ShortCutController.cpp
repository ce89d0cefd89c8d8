/*
 * Turns key and pad presses into drinks from the quick slots, and takes in stacks dragged to the
 * bar. Update refreshes the key labels when the input device changes and passes each press to
 * UseSlot, which finds the slot's icon and lets PackItem do the drinking. AddItem raises the
 * slot's count and moves the icon over.
 */
#include "game/knapsack/ShortCutController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/DebugKeys.h"
#include "game/flow/FightInput.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackItem.h"

namespace {
const auto registration = eng::Register<ShortCutController>("ShortCutController")
                              .Field("packGrids", &ShortCutController::packGrids)
                              .Field("keyLabels", &ShortCutController::keyLabels);

// These three arrays run in parallel by slot index, so a new slot needs an entry in each.
constexpr const char* kSlotKeys[] = {"1", "2", "3"};
constexpr const char* kSlotButtons[] = {"Quick1", "Quick2", "Quick3"};
// The d-pad's directions, as drawn on the slots.
constexpr const char* kSlotPadLabels[] = {"\u25C0", "\u25B2", "\u25B6"};

constexpr float kMoveTime = 0.5f;

void MoveIn(PackItem* item, PackGrid* slot) {
    eng::Transform& t = item->transform();
    // Reparenting comes first because the tween's target, zero, is local to the slot; the icon
    // then glides in from where it was on screen.
    item->SetParentKeepingPlace(slot->transform());
    t.SetAsFirstSibling();
    eng::Tweens::LocalMove(t, {0, 0, 0}, kMoveTime);
}
} // namespace

void ShortCutController::Update() {
    // Done before the input check, so the labels follow the device even while fight input is
    // closed.
    if (labelsShownFor_ != eng::Input::DeviceChanges()) ShowKeyLabels();
    if (!FightInput::Open()) return;
    for (size_t i = 0; i < std::size(kSlotKeys); ++i) {
        // In a --debug run 1 and 2 are the debug hits.
        const bool key = !(DebugKeys::On() && i < 2) && eng::Input::GetKeyDown(kSlotKeys[i]);
        if (key || eng::Input::GetButtonDown(kSlotButtons[i])) UseSlot(i);
    }
}

bool ShortCutController::UseSlot(size_t index) {
    PackGrid* slot = index < packGrids.size() ? packGrids[index].get() : nullptr;
    if (!slot || slot->isNull) return false;
    // Passing nullptr excludes no item, so this returns whichever icon lies in the slot.
    PackItem* item = PackItem::OtherItemIn(*slot, nullptr);
    if (!item) return false;
    item->Drink();
    return true;
}

void ShortCutController::ShowKeyLabels() {
    labelsShownFor_ = eng::Input::DeviceChanges();
    const eng::InputDevice device = eng::Input::LastDevice();
    for (size_t i = 0; i < keyLabels.size() && i < std::size(kSlotKeys); ++i) {
        eng::Text* label = keyLabels[i].get();
        if (!label) continue;
        // The label's backing is its parent.
        if (eng::SceneObject* cap = label->gameObject().parent())
            cap->SetActive(device != eng::InputDevice::Touch);
        label->SetText(device == eng::InputDevice::Controller ? kSlotPadLabels[i] : kSlotKeys[i]);
    }
}

// Slots are tried in bar order, so an empty one ahead of a matching stack wins. Only the new
// slot's count changes here; the old grid's is left to the caller.
bool ShortCutController::AddItem(PackItem* item, int count) {
    if (!item) return false;
    for (size_t i = 0; i < packGrids.size(); ++i) {
        PackGrid* slot = packGrids[i].get();
        if (!slot) continue;
        if (slot->isNull) {
            slot->Add(item->id, count);
            MoveIn(item, slot);
            return true;
        }
        if (slot->childId == item->id) {
            slot->Add(item->id, count);
            MoveIn(item, slot);
            // The stacks merge: the item object already there stays.
            if (PackItem::OtherItemIn(*slot, item)) eng::Destroy(&item->gameObject());
            return true;
        }
    }
    item->ReBack();
    return false;
}
