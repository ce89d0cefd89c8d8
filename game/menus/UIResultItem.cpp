/*
 * Ties a results row to two children found by name. Awake looks up "flame" and "value" once and
 * keeps references to them, and the two setters work through those.
 */
#include "game/menus/UIResultItem.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace {
const auto itemTypeNames = eng::RegisterEnum<ResultItemType>("ResultItemType")
                               .Value("Combo", ResultItemType::Combo)
                               .Value("Time", ResultItemType::Time)
                               .Value("HP", ResultItemType::HP);
const auto registration =
    eng::Register<UIResultItem>("UIResultItem").Field("itemType", &UIResultItem::itemType);
} // namespace

void UIResultItem::Awake() {
    // A child that is not found leaves its reference as it was, and a setter with an empty
    // reference does nothing.
    if (eng::Transform* f = transform().Find("flame")) flame = &f->gameObject();
    if (eng::Transform* v = transform().Find("value")) myValue = v->gameObject().GetComponent<eng::Text>();
}

void UIResultItem::SetValue(int value) {
    if (myValue) myValue->SetText(std::to_string(value));
}

void UIResultItem::ShowFlame(bool show) {
    if (flame) flame->SetActive(show);
}
