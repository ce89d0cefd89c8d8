/*
 * Filters a signal sample by sample, with a one-pole or a state-variable design depending on the
 * mode. State carries over between calls, so each signal needs its own instance, while cutoff and
 * q may change with every sample.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rls {

Filter::Filter(FilterMode mode, double sampleRate) : mode_(mode), rate_(sampleRate) {}

double Filter::Process(double in, double cutoff, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops
    // short of it: 19845 Hz at 44100.
    const double fc = std::clamp(cutoff, 10.0, rate_ * 0.45);
    if (mode_ == FilterMode::LowPass1 || mode_ == FilterMode::HighPass1) {
        const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * fc / rate_);
        z_ += a * (in - z_);
        return mode_ == FilterMode::LowPass1 ? z_ : in - z_;
    }
    const double g = std::tan(std::numbers::pi * fc / rate_);
    // k is the damping, so a higher q rings more; the lower limit on q avoids a division by zero.
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
    case FilterMode::LowPass:
        return v2;
    case FilterMode::HighPass:
        // The high pass is what remains of the input once the damped band and the low pass are
        // taken away.
        return in - k * v1 - v2;
    case FilterMode::BandPass:
        return v1;
    default:
        return v2;
    }
}

} // namespace rls
