#include "game/knapsack/ShortCutController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/knapsack/PackGrid.h"
#include "game/knapsack/PackItem.h"

namespace {
const auto registration = eng::Register<ShortCutController>("ShortCutController")
                              .Field("packGrids", &ShortCutController::packGrids);

constexpr float kMoveTime = 0.5f;

void MoveIn(PackItem* item, PackGrid* slot) {
    eng::Transform& t = item->transform();
    item->SetParentKeepingPlace(slot->transform());
    t.SetAsFirstSibling();
    eng::Tweens::LocalMove(t, {0, 0, 0}, kMoveTime);
}
} // namespace

void ShortCutController::Awake() {
    _share = this;
}

void ShortCutController::OnDestroy() {
    if (_share.get() == this) _share = nullptr;
}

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
