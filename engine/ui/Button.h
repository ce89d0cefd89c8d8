#pragma once

#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

// Clicked by a press and a release on it. Listeners added in code run first, then the
// operations bound in data (the "onClick" field, a ';' list of bindings).
class Button : public Selectable {
public:
    Event<> onClick;
    std::vector<Binding> onClickBindings;

    // Clicks it as a player would (when interactable).
    void Press();

    unsigned HandledEvents() const override { return Selectable::HandledEvents() | kClick; }
    void OnPointerClick(PointerEventData&) override;
};

} // namespace eng
