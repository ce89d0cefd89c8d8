#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Filter.h"
#include "Oscillator.h"

namespace rls {

// A sound as layers of enveloped oscillators, each with its own effect chain, summed into a
// master chain and normalised. Instruments of a note file are recipes too: their layers
// without a fixed frequency follow the played note.
class Recipe {
public:
    // A value that may glide from `from` to `to` over `time` seconds after the layer starts.
    struct Sweep {
        double from = 0.0;
        double to = 0.0;
        double time = 0.0;
        bool exponential = true;
        double At(double t) const;
    };

    struct Effect {
        enum class Kind { Filter, Drive, Crush, Delay };
        Kind kind = Kind::Filter;
        FilterMode mode = FilterMode::LowPass;
        Sweep cutoff;
        double q = 0.707;
        double amount = 1.0;   // drive
        int bits = 0;          // crush
        double holdRate = 0.0; // crush
        double time = 0.0;     // delay
        double feedback = 0.0; // delay
        double mix = 0.0;      // delay
    };

    struct Layer {
        std::string name;
        Waveform wave = Waveform::Sine;
        std::optional<Sweep> freq; // absent: follows the note
        double ratio = 1.0;        // of the note frequency
        double detuneCents = 0.0;
        double sweepSemitones = 0.0; // relative glide of a note-following layer
        double sweepTime = 0.0;
        double duty = 0.5;
        double vibratoRate = 0.0;
        double vibratoSemitones = 0.0;
        double fmRatio = 0.0;
        double fmIndex = 0.0;
        double amp = 1.0;
        double attack = 0.002;
        double decay = 0.1;
        double sustain = 0.0;
        double release = 0.05;
        std::optional<double> hold; // gate length; default: the note, or attack + decay
        double start = 0.0;
        std::vector<Effect> effects;
    };

    int sampleRate = 44100;
    std::uint32_t seed = 1;
    double peakDb = -1.0;
    std::optional<double> length; // seconds; default: until the last layer has died away
    double gain = 1.0;            // instrument level inside a song
    double gate = 1.0;            // fraction of a note's duration an instrument holds it
    std::vector<Layer> layers;
    std::vector<Effect> master;
};

} // namespace rls
