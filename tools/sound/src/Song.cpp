/*
 * Finds how long a song lasts on its step grid.
 */
#include "Song.h"

#include <algorithm>

namespace rls {

double Song::LengthSteps() const {
    // Two bars at 4 steps per beat make 32.
    if (bars > 0) return static_cast<double>(bars) * 4.0 * stepsPerBeat;
    double steps = 0.0;
    for (const auto& t : tracks)
        steps = std::max(steps, t.steps);
    return steps;
}

} // namespace rls
