/*
 * Makes echoes with a ring buffer: each call reads the slot written one delay ago, refills it with
 * the input plus damped feedback and moves on. Process must therefore run once per sample, in
 * order, on one signal.
 */
#include "Delay.h"

#include <algorithm>
#include <cmath>

namespace rls {

// At least one slot is needed for the index and the modulo. Feedback stays below 1 so that the
// repeats die out.
Delay::Delay(double seconds, double feedback, double mix, double sampleRate)
    : buffer_(std::max<std::size_t>(1, static_cast<std::size_t>(seconds * sampleRate + 0.5)), 0.0),
      feedback_(std::clamp(feedback, 0.0, 0.95)), mix_(std::clamp(mix, 0.0, 1.0)) {}

double Delay::Process(double in) {
    const double echoed = buffer_[pos_];
    damp_ += 0.35 * (echoed - damp_);
    buffer_[pos_] = in + damp_ * feedback_;
    pos_ = (pos_ + 1) % buffer_.size();
    return in + echoed * mix_;
}

// Each repeat is scaled by fb, so log(0.001) / log(fb) repeats reach -60 dB: 0.3 s at 0.5 gives
// about 3.3 s.
double Delay::TailSeconds(double seconds, double feedback) {
    const double fb = std::clamp(feedback, 0.0, 0.95);
    if (fb <= 0.001) return seconds;
    return seconds * (1.0 + std::log(0.001) / std::log(fb));
}

} // namespace rls
