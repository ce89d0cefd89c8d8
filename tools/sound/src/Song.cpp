#include "Song.h"

#include <algorithm>

namespace rls {

double Song::LengthSteps() const {
    double steps = 0.0;
    for (const auto& t : tracks)
        steps = std::max(steps, t.steps);
    return steps;
}

} // namespace rls
