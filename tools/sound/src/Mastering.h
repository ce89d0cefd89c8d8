#pragma once

#include <vector>

namespace rls {

// The last steps of every render: no DC offset, a set peak level and ends that start and
// stop at silence so clips never click when they start, stop or loop.
class Mastering {
public:
    static void RemoveDc(std::vector<double>& buffer, int sampleRate);
    static void NormalisePeak(std::vector<double>& buffer, double peakDb);
    static void Fade(std::vector<double>& buffer, int sampleRate, double inSeconds, double outSeconds);
    static std::vector<float> ToFloat(const std::vector<double>& buffer);
    static double Peak(const std::vector<double>& buffer);
};

} // namespace rls
