#pragma once

#include <cstddef>
#include <vector>

namespace rls {

// A feedback echo; the repeats are darkened a little so they sit behind the dry sound.
class Delay {
public:
    Delay(double seconds, double feedback, double mix, double sampleRate);

    double Process(double in);
    // How long the repeats take to fall below -60 dB.
    static double TailSeconds(double seconds, double feedback);

private:
    std::vector<double> buffer_;
    std::size_t pos_ = 0;
    double feedback_;
    double mix_;
    double damp_ = 0.0;
};

} // namespace rls
