#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PackGrid;
class PackItem;

// The quick-slot bar of the battle HUD: potion stacks the player drinks from during play.
class ShortCutController : public eng::Component {
public:
    static ShortCutController* share() { return _share.get(); }

    // In bar order.
    std::vector<eng::Ref<PackGrid>> packGrids;

    void Awake() override;
    void OnDestroy() override;

    // Puts a dragged stack into the first empty slot or the first slot of the same potion;
    // with every slot holding another potion the stack goes back where it came from.
    // True when the stack went into a slot.
    bool AddItem(PackItem* item, int count);

private:
    static inline eng::Ref<ShortCutController> _share;
};
