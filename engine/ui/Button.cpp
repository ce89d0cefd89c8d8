#include "engine/ui/Button.h"

#include "engine/core/Guard.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
const auto registration = Register<Button>("Button")
                              .Base<Selectable>()
                              .Field("onClick", &Button::onClickBindings)
                              .Op("Press", &Button::Press);
} // namespace

void Button::Press() {
    if (!IsInteractable()) return;
    Guard::Run("Button.onClick", &gameObject(), [this] { onClick.Raise(); });
    // A binding may destroy or reload what holds this button; copy first.
    auto bindings = onClickBindings;
    for (const Binding& b : bindings)
        b.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

} // namespace eng
