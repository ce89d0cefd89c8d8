/*
 * Turns a screen point into a yes or no by asking the event system: the form with a canvas counts
 * a non-empty hit list as over, the other two ask without naming a canvas.
 */
#include "game/presentation/IPointerOverUI.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

IPointerOverUI& IPointerOverUI::Instance() {
    static IPointerOverUI instance;
    return instance;
}

bool IPointerOverUI::IsPointerOverUIObject(const eng::Canvas& canvas, eng::Vector2 screenPosition) const {
    return !eng::EventSystem::Get().Raycast(canvas, screenPosition).empty();
}

bool IPointerOverUI::IsPointerOverUIObject() const {
    const auto& touches = eng::Input::touches();
    eng::Vector2 at = touches.empty() ? eng::Input::PointerPosition() : touches.back().position;
    return eng::EventSystem::Get().IsPointerOverUI(at);
}

bool IPointerOverUI::IsPointerOverUIObject(float x, float y) const {
    return eng::EventSystem::Get().IsPointerOverUI({x, y});
}
