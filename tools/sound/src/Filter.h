#pragma once

namespace rls {

enum class FilterMode { LowPass, HighPass, BandPass, LowPass1, HighPass1 };

// A state-variable filter (trapezoidal, stable under fast cutoff sweeps) plus one-pole modes.
class Filter {
public:
    Filter(FilterMode mode, double sampleRate);

    // One sample through the filter at this cutoff (Hz) and resonance.
    double Process(double in, double cutoff, double q = 0.707);

private:
    FilterMode mode_;
    double rate_;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
    double z_ = 0.0;
};

} // namespace rls
