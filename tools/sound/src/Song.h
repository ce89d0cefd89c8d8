#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Recipe.h"

namespace rls {

// A piece of music: instruments (recipes) played by tracks of notes on a step grid.
class Song {
public:
    struct Note {
        double step = 0.0;         // where it starts, in steps from the song's start
        double steps = 1.0;        // how long it is held
        std::vector<double> freqs; // one per chord tone; empty for a drum hit ("x")
        double velocity = 1.0;
    };
    struct Track {
        std::string instrument;
        double volume = 1.0;
        std::vector<Recipe::Effect> effects;
        std::vector<Note> notes;
        double steps = 0.0; // the track's length, rests included
    };

    double tempo = 120.0;
    int stepsPerBeat = 4;
    int bars = 0; // when set, the song is this many 4/4 bars long and no track may be longer
    int sampleRate = 44100;
    double peakDb = -4.0;
    bool loop = true;
    std::uint32_t seed = 1;
    std::map<std::string, Recipe> instruments;
    std::vector<Track> tracks;
    std::vector<Recipe::Effect> master;

    double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    double LengthSteps() const;
};

} // namespace rls
