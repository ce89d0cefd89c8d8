/*
 * Generates one waveform sample per call from a running phase counted in cycles. Next reads the
 * phase first and advances it afterwards, while noise takes its own path through NextNoise. Every
 * sample changes state, so one object serves one voice.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace rls {

namespace {

// Polynomial band-limited step: rounds the corners of square and saw so high notes alias less.
double PolyBlep(double t, double dt) {
    // Just after a jump the correction climbs from -1 to 0 within one sample step; the branch
    // below mirrors it before the wrap. With dt 0 neither branch divides.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double x) {
    return x - std::floor(x);
}

} // namespace

// Xorshift can never leave state 0, hence the substitute seed.
Oscillator::Oscillator(Waveform wave, double sampleRate, std::uint32_t seed)
    : wave_(wave), rate_(sampleRate), state_(seed == 0 ? 0x9E3779B9u : seed) {}

double Oscillator::RandomUnit() {
    // xorshift32: tiny, fast and identical on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

double Oscillator::NextNoise(double freq) {
    if (freq <= 0.0 || freq >= rate_) return RandomUnit();
    // The phase starts at 1, so the first call draws a value; output then slides linearly between
    // draws.
    holdPhase_ += freq / rate_;
    if (holdPhase_ >= 1.0) {
        holdPhase_ -= std::floor(holdPhase_);
        holdPrev_ = holdNext_;
        holdNext_ = RandomUnit();
    }
    return holdPrev_ + (holdNext_ - holdPrev_) * holdPhase_;
}

double Oscillator::Next(double freq, double phaseMod) {
    if (wave_ == Waveform::Noise) return NextNoise(freq);
    const double dt = std::fabs(freq) / rate_;
    const double p = Wrap(phase_ + phaseMod);
    double out = 0.0;
    switch (wave_) {
    case Waveform::Sine:
        out = std::sin(2.0 * std::numbers::pi * p);
        break;
    case Waveform::Saw:
        out = 2.0 * p - 1.0 - PolyBlep(p, dt);
        break;
    case Waveform::Square:
        // The second correction shifts the falling edge at duty_ to phase 0.
        out = (p < duty_ ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(Wrap(p - duty_ + 1.0), dt);
        break;
    case Waveform::Triangle:
        out = 1.0 - 4.0 * std::fabs(p - 0.5);
        break;
    case Waveform::Noise:
        break;
    }
    phase_ = Wrap(phase_ + dt);
    return out;
}

} // namespace rls
