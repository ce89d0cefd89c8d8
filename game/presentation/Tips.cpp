/*
 * Puts short-lived text or image tips on the UI canvas over a world point. A draw call first has
 * Make build the tip from a prefab, place it and start its lifetime, then fills in the text or
 * sprite and starts the motion asked for. Motion and lifetime are separate tweens, so a tip can go
 * while it is still moving. When the prefab is missing, the draw calls return null.
 */
#include "game/presentation/Tips.h"

#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/MainCamera.h"

namespace {
constexpr const char* kText = "Prefabs/tips";
constexpr const char* kHeroAdd = "Prefabs/tips_hero_addHP";
constexpr const char* kHeroCost = "Prefabs/tips_hero_costHP";
constexpr const char* kImage = "Prefabs/tips_image";

// The local y that rising tips head for: 670 on a screen 720 high.
float TopY() {
    return eng::Canvas::ScreenSize().y - 50;
}

void Unscaled(const eng::TweenPtr& t) {
    t->SetUnscaled();
}

eng::ColorTarget ColorOf(eng::Graphic* g) {
    return eng::ColorTarget::Field(g, &eng::Graphic::color);
}

// Motion for tips drawn without a target. ToTarget has nowhere to fly here, so such a tip stays
// where Make put it until its lifetime ends.
void PlainMotion(eng::SceneObject* tip, TweenType type) {
    eng::Transform& t = tip->transform();
    switch (type) {
    case TweenType::ToScale:
        // Replaces the scale set by Make, so the tip grows from nothing.
        t.localScale = {0, 0, 0};
        Unscaled(eng::Tweens::Scale(t, 1.1f, 0.3f));
        break;
    case TweenType::ToUp:
        // The move takes 2 s against a lifetime of 0.8 s, so the tip is gone before it reaches the
        // top.
        Unscaled(eng::Tweens::LocalMoveY(t, TopY(), 2));
        break;
    case TweenType::ToJump: {
        auto jump = eng::Tweens::LocalJump(t, {0, -160, 0}, 5, 1, 1, true);
        jump->SetEase(eng::Ease::Linear);
        Unscaled(jump);
        break;
    }
    case TweenType::ToTarget:
        break;
    }
}
} // namespace

// Builds a bare tip for the draw calls to fill. The tip destroys itself, so a caller must not keep
// the raw pointer beyond its lifetime.
eng::SceneObject* Tips::Make(std::string_view templatePath, eng::Vector2 pos) {
    auto prefab = eng::Resources::Load<eng::Prefab>(templatePath);
    if (!prefab) return nullptr;
    eng::SceneObject* tip = eng::World::Get().Instantiate(*prefab);
    // Parented before scale and position are set, because both are local to the parent. Without
    // the parent object the tip is still made and timed.
    if (eng::SceneObject* parent = eng::World::Get().Find(kParentPath)) {
        tip->transform().SetParent(&parent->transform(), false);
        // Beneath the other UI pieces there.
        tip->transform().SetAsFirstSibling();
    }
    tip->transform().localScale = {1, 1, 0};
    const eng::Vector3 at = MainCamera::WorldToUIPoint2({pos.x, pos.y, 0});
    tip->transform().localPosition = {at.x, at.y, 0};
    // Gone after its lifetime in real time, like its motion, so pauses do not strand it.
    eng::Ref<eng::SceneObject> ref(tip);
    auto life = eng::Tweens::NewSequence();
    life->AppendInterval(kLifetime);
    life->AppendCallback([ref] {
        // The check covers a tip that something else destroyed first.
        if (ref) eng::Destroy(ref.get());
    });
    life->SetUnscaled();
    life->SetLink(tip->Life(), tip);
    return tip;
}

eng::SceneObject* Tips::Draw(std::string_view templatePath, const std::string& str, eng::Vector2 pos,
                             TweenType type) {
    eng::SceneObject* tip = Make(templatePath, pos);
    if (!tip) return nullptr;
    // A template without a text component still moves and expires; the string is just not shown.
    if (auto* text = tip->GetComponentInChildren<eng::Text>(true)) text->SetText(str);
    PlainMotion(tip, type);
    return tip;
}

eng::SceneObject* Tips::DrawText(const std::string& str, eng::Vector2 pos, TweenType type) {
    return Draw(kText, str, pos, type);
}

eng::SceneObject* Tips::DrawHeroAddHP(const std::string& str, eng::Vector2 pos, TweenType type) {
    return Draw(kHeroAdd, str, pos, type);
}

eng::SceneObject* Tips::DrawHeroCostHP(const std::string& str, eng::Vector2 pos, TweenType type) {
    return Draw(kHeroCost, str, pos, type);
}

eng::SceneObject* Tips::DrawImage(const std::shared_ptr<eng::Sprite>& sprite, eng::Vector2 pos,
                                  TweenType type) {
    eng::SceneObject* tip = Make(kImage, pos);
    if (!tip) return nullptr;
    if (auto* image = tip->GetComponentInChildren<eng::Image>(true)) image->sprite = sprite;
    PlainMotion(tip, type);
    return tip;
}

eng::SceneObject* Tips::DrawImage(const std::shared_ptr<eng::Sprite>& sprite, eng::Vector2 pos,
                                  TweenType type, eng::Transform* target) {
    eng::SceneObject* tip = Make(kImage, pos);
    if (!tip) return nullptr;
    // Kept for the fade in ToUp, and null when the template holds no image.
    auto* image = tip->GetComponentInChildren<eng::Image>(true);
    if (image) image->sprite = sprite;
    eng::Transform& t = tip->transform();
    switch (type) {
    case TweenType::ToScale:
        t.localScale = {0, 0, 0};
        Unscaled(eng::Tweens::Scale(t, 1.1f, 0.3f));
        break;
    case TweenType::ToUp: {
        Unscaled(eng::Tweens::LocalMoveY(t, TopY(), 2));
        // A text in the template is faded in preference to the image. The fade takes 1 s, so the
        // lifetime cuts it short.
        eng::Graphic* faded = tip->GetComponentInChildren<eng::Text>(true);
        if (!faded) faded = image;
        if (faded) Unscaled(eng::Tweens::Fade(ColorOf(faded), 0, 1));
        break;
    }
    case TweenType::ToJump: {
        // Drawn anew for each tip, so tips made at one point need not follow the same path.
        const float h = eng::Random::Range(0.8f, 1.2f);
        auto jump = eng::Tweens::LocalJump(t, {0, h, 0}, 0.5f, 1, 0.8f, true);
        jump->SetEase(eng::Ease::Linear);
        Unscaled(jump);
        break;
    }
    case TweenType::ToTarget: {
        if (!target) break;
        // Keeps its place on screen, then flies into the target and shrinks. The place is
        // kept on screen, through the layouts: a plain transform re-parent ignores anchors.
        auto* rect = tip->GetComponent<eng::RectTransform>();
        // Must be read before the re-parent, which changes what the local position is measured
        // from.
        const eng::Vector2 onScreen = rect ? rect->ScreenPivot() : eng::Vector2{};
        // SetParent is asked to hold the place only when there is no rect to restore it with.
        t.SetParent(target, rect == nullptr);
        if (rect) rect->SetScreenPosition(onScreen);
        // Local zero is the target's own origin, so the tip still arrives if the target moves
        // meanwhile. The flight ends 0.3 s before the tip's lifetime does.
        Unscaled(eng::Tweens::LocalMove(t, {0, 0, 0}, 0.5f));
        Unscaled(eng::Tweens::Scale(t, 0.8f, 0.5f));
        break;
    }
    }
    return tip;
}
