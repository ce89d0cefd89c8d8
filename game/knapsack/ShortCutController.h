#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class Text;
}
class PackGrid;
class PackItem;

// The quick-slot bar of the battle HUD: potion stacks the player drinks from during play,
// with a tap, the keys 1, 2 and 3 or the controller's d-pad (left, up, right).
class ShortCutController : public eng::Component {
public:
    static ShortCutController* share() { return eng::World::Service<ShortCutController>(); }

    // In bar order.
    std::vector<eng::Ref<PackGrid>> packGrids;
    // Each slot's key, shown on it: the number after a key or the mouse, the d-pad's
    // arrow after a controller, none after a touch.
    std::vector<eng::Ref<eng::Text>> keyLabels;

    void Update() override;

    // Drinks one potion from slot `index` (0 is the leftmost); false when it is empty.
    bool UseSlot(size_t index);

    // Puts a dragged stack into the first empty slot or the first slot of the same potion;
    // with every slot holding another potion the stack goes back where it came from.
    // True when the stack went into a slot.
    bool AddItem(PackItem* item, int count);

private:
    void ShowKeyLabels();
    int labelsShownFor_ = -1; // the device count the labels were last set for
};
