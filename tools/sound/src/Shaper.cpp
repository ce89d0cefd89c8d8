/*
 * Distorts samples by tanh drive, then rounding to levels, then holding.
 */
#include "Shaper.h"

#include <cmath>

namespace rls {

// 8 bits give 128 levels per unit; a holdStep_ of 1 refreshes held_ on each call.
Shaper::Shaper(double drive, int bits, double holdRate, double sampleRate)
    : drive_(drive), levels_(bits > 0 && bits < 24 ? std::pow(2.0, bits - 1) : 0.0),
      holdStep_(holdRate > 0.0 && holdRate < sampleRate ? holdRate / sampleRate : 1.0) {}

double Shaper::Process(double in) {
    double x = in;
    if (drive_ > 1.0) x = std::tanh(drive_ * x) / std::tanh(drive_);
    if (levels_ > 0.0) x = std::round(x * levels_) / levels_;
    holdPhase_ += holdStep_;
    if (holdPhase_ >= 1.0) {
        holdPhase_ -= 1.0;
        held_ = x;
    }
    return held_;
}

} // namespace rls
