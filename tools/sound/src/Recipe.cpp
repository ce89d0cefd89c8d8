/*
 * Evaluates a gliding value at a given time.
 */
#include "Recipe.h"

#include <cmath>

namespace rls {

double Recipe::Sweep::At(double t) const {
    if (time <= 0.0 || t >= time) return time <= 0.0 ? from : to;
    const double x = t < 0.0 ? 0.0 : t / time;
    // From 400 to 100, halfway gives 200 here but 250 on the linear path.
    if (exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, x);
    return from + (to - from) * x;
}

} // namespace rls
