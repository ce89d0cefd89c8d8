/*
 * Builds UI objects in code, each step resting on the one before: CreateRect makes and places the
 * object, CreateImage and CreateText add a graphic to it, and CreateButton combines both.
 * BuildElements fills a grid with the results. The world creates the objects, and callers get
 * plain pointers to the new component or object.
 */
#include "engine/ui/UiFactory.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    SceneObject* o = World::Get().CreateObject(name);
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

SceneObject* UiFactory::CreateRect(SceneObject* parent, const std::string& name, Vector2 position,
                                   Vector2 size) {
    SceneObject* o = World::Get().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return o;
}

Image* UiFactory::CreateImage(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size,
                              std::shared_ptr<Sprite> sprite, Color color) {
    auto* img = CreateRect(parent, name, position, size)->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

Text* UiFactory::CreateText(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size,
                            const std::string& text, int fontSize) {
    auto* t = CreateRect(parent, name, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

Button* UiFactory::CreateButton(SceneObject* parent, const std::string& name, Vector2 position, Vector2 size,
                                const std::string& label, std::shared_ptr<Sprite> sprite) {
    Image* face = CreateImage(parent, name, position, size, std::move(sprite));
    // Asks the face rather than the parameter, which was moved from in the call above. Without a
    // picture the button gets a plain blue.
    if (!face->sprite) face->color = Color::FromBytes(70, 110, 200);
    auto* b = face->gameObject().AddComponent<Button>();
    b->targetGraphic = face;
    // The font size is 45% of the height, cut to a whole number: a button 52 high gets 23.
    Text* t = CreateText(&face->gameObject(), "Text", {}, size, label, static_cast<int>(size.y * 0.45f));
    // The label takes no pointer hits, so they are left to the face below it.
    t->raycastTarget = false;
    auto* rt = t->rectTransform();
    // The anchors span the face from corner to corner with no extra size, replacing the fixed size
    // CreateText has just set.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {};
    return b;
}

std::shared_ptr<Sprite> UiFactory::PanelSprite() {
    // Made on the first call and shared by later ones, so a change to the returned sprite reaches
    // its other users. The corner starts at 2 with radius 14 and so ends at 16, which matches the
    // border of 16.
    static std::shared_ptr<Sprite> panel = Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" data-border="16 16 16 16">)"
        R"(<rect x="2" y="2" width="60" height="60" rx="14" fill="#2b3a67" stroke="#9fb3ff" stroke-width="4"/></svg>)",
        "UiFactory/Panel");
    return panel;
}

void UiFactory::BuildElements(SceneObject* parent, int count) {
    const int columns = 10;
    const Vector2 cell{120, 64};
    // Rounds up, so a part-filled last row counts: 25 elements give 34 / 10 = 3 rows.
    int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        int col = i % columns, row = i / columns;
        // Centres the grid on the parent. Columns run from -4.5 * 120 = -540 to 540, and with 3
        // rows the y values are 64, 0 and -64, the first row having the largest.
        Vector2 pos{(col - (columns - 1) / 2.0f) * cell.x, ((rows - 1) / 2.0f - row) * cell.y};
        Vector2 size{cell.x - 12, cell.y - 12};
        std::string name = "Element" + std::to_string(i);
        switch (i % 5) {
        case 0:
            CreateImage(parent, name, pos, size, nullptr, Color::FromBytes(200, 80, 60));
            break;
        case 1: {
            Image* img = CreateImage(parent, name, pos, size, PanelSprite());
            img->type = ImageType::Sliced;
            break;
        }
        case 2: {
            Image* img = CreateImage(parent, name, pos, size, PanelSprite());
            img->type = ImageType::Filled;
            img->fillMethod = FillMethod::Radial360;
            // Varies the fill between neighbours of this kind: i = 2, 7 and 12 give 0.75, 0.5 and
            // 0.25.
            img->fillAmount = 0.25f + 0.5f * static_cast<float>(i % 3) / 2;
            break;
        }
        case 3:
            CreateText(parent, name, pos, size, "<color=yellow>" + std::to_string(i) + "</color> hits", 20);
            break;
        default:
            CreateButton(parent, name, pos, size, "Go");
            break;
        }
    }
}

} // namespace eng
