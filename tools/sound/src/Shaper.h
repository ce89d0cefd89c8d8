#pragma once

namespace rls {

// Waveshaping distortion and bit crushing: grit for hits and explosions.
class Shaper {
public:
    Shaper(double drive, int bits, double holdRate, double sampleRate);

    double Process(double in);

private:
    double drive_;
    double levels_;
    double holdStep_;
    double holdPhase_ = 1.0;
    double held_ = 0.0;
};

} // namespace rls
