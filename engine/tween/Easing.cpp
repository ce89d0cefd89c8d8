/*
 * Maps each Ease to a tweeny curve and converts eases to and from text. Parse, Name and the enum
 * registration share the table kNames and use an ease's number as its index, so the table must
 * keep the enum's order. Evaluate goes by the enumerators themselves and does not depend on the
 * table.
 */
#include "engine/tween/Easing.h"

#include <tweeny/easing.h>

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace eng {

namespace {
using tweeny::easing;

// The first argument serves only to deduce the curve's type. Running from 0 to 1 makes the result
// the eased fraction itself.
template <class E> float Run(E, float t) {
    return E::template run<float>(t, 0.f, 1.f);
}

// A name's position is its enumerator's value: "OutQuad" stands at 5, as Ease::OutQuad does. A new
// ease needs its name at the same place and a larger array size; with too few names the rest would
// silently be empty.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

// Equal lengths are checked first, so one index is valid for both. The casts matter because
// std::tolower is undefined for negative values other than EOF, which a plain char can hold.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

// Times outside 0..1 are held at the ends. In between, the result may leave 0..1, as the Back and
// Elastic curves do.
float Easing::Evaluate(Ease ease, float t) {
    // The ends are pinned: some curves only come within a rounding error of them.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return Run(easing::sinusoidalIn, t);
    case Ease::OutSine:
        return Run(easing::sinusoidalOut, t);
    case Ease::InOutSine:
        return Run(easing::sinusoidalInOut, t);
    case Ease::InQuad:
        return Run(easing::quadraticIn, t);
    case Ease::OutQuad:
        return Run(easing::quadraticOut, t);
    case Ease::InOutQuad:
        return Run(easing::quadraticInOut, t);
    case Ease::InCubic:
        return Run(easing::cubicIn, t);
    case Ease::OutCubic:
        return Run(easing::cubicOut, t);
    case Ease::InOutCubic:
        return Run(easing::cubicInOut, t);
    case Ease::InQuart:
        return Run(easing::quarticIn, t);
    case Ease::OutQuart:
        return Run(easing::quarticOut, t);
    case Ease::InOutQuart:
        return Run(easing::quarticInOut, t);
    case Ease::InQuint:
        return Run(easing::quinticIn, t);
    case Ease::OutQuint:
        return Run(easing::quinticOut, t);
    case Ease::InOutQuint:
        return Run(easing::quinticInOut, t);
    case Ease::InExpo:
        return Run(easing::exponentialIn, t);
    case Ease::OutExpo:
        return Run(easing::exponentialOut, t);
    case Ease::InOutExpo:
        return Run(easing::exponentialInOut, t);
    case Ease::InCirc:
        return Run(easing::circularIn, t);
    case Ease::OutCirc:
        return Run(easing::circularOut, t);
    case Ease::InOutCirc:
        return Run(easing::circularInOut, t);
    case Ease::InBack:
        return Run(easing::backIn, t);
    case Ease::OutBack:
        return Run(easing::backOut, t);
    case Ease::InOutBack:
        return Run(easing::backInOut, t);
    case Ease::InElastic:
        return Run(easing::elasticIn, t);
    case Ease::OutElastic:
        return Run(easing::elasticOut, t);
    case Ease::InOutElastic:
        return Run(easing::elasticInOut, t);
    case Ease::InBounce:
        return Run(easing::bounceIn, t);
    case Ease::OutBounce:
        return Run(easing::bounceOut, t);
    case Ease::InOutBounce:
        return Run(easing::bounceInOut, t);
    }
    // Reached only by a value that is no enumerator, which then runs linearly.
    return t;
}

// Tries the names first and then a number, after trimming both ends. `out` is written only on
// success, so a caller can put its default there beforehand.
bool Easing::Parse(std::string_view text, Ease& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsNoCase(text, kNames[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The number must use up the whole text and be a valid index: "5" gives OutQuad, while "5x",
    // "-1", "31" and an empty text fail.
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 ||
        n >= static_cast<int>(kNames.size()))
        return false;
    out = static_cast<Ease>(n);
    return true;
}

namespace {
// The variable exists so that its initialiser registers the names at static initialisation. kNames
// is constexpr and so is ready by then.
const bool easeNames = [] {
    auto names = RegisterEnum<Ease>("Ease");
    for (size_t i = 0; i < kNames.size(); ++i)
        names.Value(std::string(kNames[i]), static_cast<Ease>(i));
    return true;
}();
} // namespace

// A negative value wraps to a huge index, so it too gets "Linear", in line with how Evaluate
// treats unknown values.
std::string_view Easing::Name(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

} // namespace eng
