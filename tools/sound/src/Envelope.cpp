/*
 * Works out the level from time alone and keeps nothing between calls, so times may be asked for
 * in any order. HeldAt follows attack, decay and sustain; At uses it until the gate closes, then
 * lets the level reached there fall to 0.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace rls {

namespace {

// Exponential fall from 1 to 0 over x in [0, 1]; sounds more natural than a straight line.
double Fall(double x) {
    // Subtracting the floor and rescaling makes the curve hit exactly 1 and 0 at its ends; halfway
    // it is at about 0.076.
    constexpr double k = 5.0;
    const double floor = std::exp(-k);
    return (std::exp(-k * std::clamp(x, 0.0, 1.0)) - floor) / (1.0 - floor);
}

} // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(0.0, attack)), decay_(std::max(0.0, decay)), sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(0.0, release)) {}

double Envelope::HeldAt(double t) const {
    if (t < 0.0) return 0.0;
    // With a zero attack this test cannot pass, so there is no division by zero.
    if (t < attack_) return t / attack_;
    t -= attack_;
    if (decay_ <= 0.0) return sustain_;
    if (t < decay_) return sustain_ + (1.0 - sustain_) * Fall(t / decay_);
    return sustain_;
}

double Envelope::At(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return HeldAt(t);
    // A gate of 0.05 s within a 0.1 s attack starts the release from 0.5, not from full level.
    const double level = HeldAt(gate);
    if (release_ <= 0.0) return 0.0;
    const double x = (t - gate) / release_;
    return x >= 1.0 ? 0.0 : level * Fall(x);
}

} // namespace rls
