#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

// One grid of the potion pack or the quick-slot bar: one stack of one potion kind, up
// to 99, with its count in the child "num".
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
    // Restores the saved stack of this grid.
    void InitGridInfo();

private:
    void ShowCount();
};
