#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

// One grid of the potion pack or the quick-slot bar: one stack of one potion kind, up
// to 99, with its count in the child "num". The pack that keeps the saved stacks fills
// a grid when the grid asks through onRestore.
class PackGrid : public eng::Component {
public:
    static constexpr int kMaxCount = 99;
    static constexpr const char* kItemName = "packItem(Clone)";

    int id = 0;
    int childId = 0;
    bool isNull = true;
    int itemCount = 0;
    eng::Ref<eng::Text> text_number;

    void Awake() override;
    void Start() override;

    void Add(int drugId, int count);
    void RemoveAt();
    void Remove();
    // Asks for the saved stack of this grid.
    void InitGridInfo();
    // Raised by every grid that asks for its saved stack; the grid's pack listens.
    static eng::Event<PackGrid&>& onRestore();

private:
    void ShowCount();
};
