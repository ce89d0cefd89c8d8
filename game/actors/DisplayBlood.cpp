/*
 * Fades an image's alpha up to ToFade, holds it briefly and fades it out again, all in one tween
 * sequence.
 */
#include "game/actors/DisplayBlood.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace {
const auto registration = eng::Register<DisplayBlood>("DisplayBlood")
                              .Field("ToFade", &DisplayBlood::ToFade)
                              .Field("duration", &DisplayBlood::duration)
                              .Op("Show", &DisplayBlood::Show);

constexpr float kHold = 0.1f;

eng::ColorTarget ColorOf(eng::Image* image) {
    // The colour is named as a member of Graphic, so the image is passed as that base.
    return eng::ColorTarget::Field(static_cast<eng::Graphic*>(image), &eng::Graphic::color);
}
} // namespace

void DisplayBlood::Awake() {
    blood = GetComponent<eng::Image>();
    // Invisible from the start, whatever alpha the layout gave it.
    if (blood) eng::Tweens::Fade(ColorOf(blood.get()), 0, 0.01f);
}

void DisplayBlood::Show() {
    if (!blood) return;
    auto seq = eng::Tweens::NewSequence();
    seq->Append(eng::Tweens::Fade(ColorOf(blood.get()), ToFade, duration));
    seq->AppendInterval(kHold);
    // With the default duration a flash takes 0.2 + 0.1 + 0.2 = 0.5 seconds.
    seq->Append(eng::Tweens::Fade(ColorOf(blood.get()), 0, duration));
}
