#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace eng {

// A value of some component that a tween may drive (a colour, an alpha, a fill amount),
// reached through a getter and a setter. Tweens need nothing else of the component, so
// renderers and UI widgets plug in without the tween code knowing their classes. The
// life token ends the tween when the component goes; the key lets KillTarget find it.
template <class T> struct TweenTarget {
    std::function<T()> get;
    std::function<void(const T&)> set;
    WeakLifeToken life;
    const void* key = nullptr;

    explicit operator bool() const { return get && set; }

    // A public field: TweenTarget<Color>::Field(renderer, &SpriteRenderer::color).
    template <class C> static TweenTarget Field(C* component, T C::*member) {
        if (!component) return {};
        Ref<C> ref(component);
        return {[ref, member]() { return ref ? (*ref).*member : T{}; },
                [ref, member](const T& v) {
                    if (ref) (*ref).*member = v;
                },
                component->Life(), component};
    }

    // Accessor functions: TweenTarget<float>::Accessors(image, &Image::fillAmount, &Image::SetFillAmount).
    template <class C, class R, class A>
    static TweenTarget Accessors(C* component, R (C::*getter)() const, void (C::*setter)(A)) {
        if (!component) return {};
        Ref<C> ref(component);
        return {[ref, getter]() { return ref ? T((*ref.*getter)()) : T{}; },
                [ref, setter](const T& v) {
                    if (ref) (*ref.*setter)(v);
                },
                component->Life(), component};
    }
};

using ColorTarget = TweenTarget<Color>;
using FloatTarget = TweenTarget<float>;

} // namespace eng
