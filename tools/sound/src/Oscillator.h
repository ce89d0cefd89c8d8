#pragma once

#include <cstdint>

namespace rls {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One band-limited-ish oscillator advanced sample by sample. Noise is seeded so renders are
// reproducible; given a frequency it is sampled and held at that rate (a coarser, pitched
// noise), otherwise it is white.
class Oscillator {
public:
    Oscillator(Waveform wave, double sampleRate, std::uint32_t seed);

    void SetDuty(double duty) { duty_ = duty; }
    void SetPhase(double phase) { phase_ = phase; }
    // The next sample in [-1, 1] at this frequency in Hz (phase modulation in cycles).
    double Next(double freq, double phaseMod = 0.0);

private:
    double NextNoise(double freq);
    double RandomUnit(); // uniform in [-1, 1]

    Waveform wave_;
    double rate_;
    double phase_ = 0.0;
    double duty_ = 0.5;
    std::uint32_t state_;
    double holdPhase_ = 1.0;
    double holdPrev_ = 0.0;
    double holdNext_ = 0.0;
};

} // namespace rls
