#pragma once

#include <cstddef>
#include <vector>

#include "Song.h"

namespace rls {

// Places every note of a song on the sample timeline and mixes the voices. A looping song
// folds whatever rings past its end back onto its start, so the loop joins seamlessly.
class NoteSequencer {
public:
    struct Hit {
        std::size_t track = 0;
        std::size_t startSample = 0;
        double gateSeconds = 0.0;
        double freq = 0.0; // 0 for a drum hit
        double velocity = 1.0;
    };

    static std::vector<Hit> Schedule(const Song& song);
    static std::size_t LoopSamples(const Song& song);
    static std::vector<float> Render(const Song& song);
};

} // namespace rls
