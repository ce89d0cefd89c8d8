/*
 * Keeps one stack's potion id and count and shows the count. The potion's picture is a separate
 * child object that PackItem moves between grids, so the count and the child have to be changed
 * together.
 */
#include "game/knapsack/PackGrid.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace {
const auto registration = eng::Register<PackGrid>("PackGrid")
                              .Field("id", &PackGrid::id)
                              .Op("RemoveAt", &PackGrid::RemoveAt)
                              .Op("Remove", &PackGrid::Remove)
                              .Op("InitGridInfo", &PackGrid::InitGridInfo);
}

void PackGrid::Awake() {
    if (eng::Transform* t = transform().Find("num")) text_number = t->gameObject().GetComponent<eng::Text>();
    if (isNull && text_number) text_number->SetEnabled(false);
}

void PackGrid::Start() {
    InitGridInfo();
}

void PackGrid::InitGridInfo() {
    onRestore().Raise(*this);
}

eng::Event<PackGrid&>& PackGrid::onRestore() {
    static eng::Event<PackGrid&> event;
    return event;
}

// Adds to what is there and caps the sum: 95 plus 10 gives 99. A caller that wants to replace the
// stack must zero itemCount first.
void PackGrid::Add(int drugId, int count) {
    childId = drugId;
    itemCount = std::min(itemCount + count, kMaxCount);
    if (text_number) {
        text_number->SetEnabled(true);
        text_number->transform().SetAsLastSibling();
    }
    ShowCount();
    isNull = false;
}

// Takes one potion; the last one also destroys the item object and empties the grid.
void PackGrid::RemoveAt() {
    if (itemCount >= 1) itemCount -= 1;
    if (itemCount <= 0) {
        if (eng::Transform* item = transform().Find(kItemName)) eng::Destroy(&item->gameObject());
        Remove();
    }
    ShowCount();
}

// Empties the record but leaves the item object alone, which lets a drag carry it off.
void PackGrid::Remove() {
    childId = 0;
    itemCount = 0;
    ShowCount();
    if (text_number) text_number->SetEnabled(false);
    isNull = true;
}

void PackGrid::ShowCount() {
    if (text_number) text_number->SetText(std::to_string(itemCount));
}
