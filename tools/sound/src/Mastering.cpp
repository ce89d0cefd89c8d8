/*
 * Finishes a buffer of doubles in place and converts it to float as a separate step. Order
 * matters: RemoveDc changes the levels, so a peak set before it no longer holds, while Fade only
 * scales samples down and cannot push one over the set peak.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rls {

void Mastering::RemoveDc(std::vector<double>& buffer, int sampleRate) {
    // A gentle 15 Hz high pass: drive and asymmetric waves leave an offset behind.
    const double r = 1.0 - (2.0 * 3.14159265358979 * 15.0 / sampleRate);
    double x1 = 0.0, y1 = 0.0;
    for (double& s : buffer) {
        // A constant input cancels in s - x1, and what is left in y1 shrinks by r per sample,
        // about 0.9979 at 44100 Hz.
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
}

double Mastering::Peak(const std::vector<double>& buffer) {
    double peak = 0.0;
    for (double s : buffer)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Mastering::NormalisePeak(std::vector<double>& buffer, double peakDb) {
    const double peak = Peak(buffer);
    // Silence stays silence; dividing by a peak near zero would give a huge or infinite gain.
    if (peak <= 1e-12) return;
    // For a peak of 0.25 and a target of -6 dB the gain is 0.501 / 0.25, about 2.
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : buffer)
        s *= gain;
}

void Mastering::Fade(std::vector<double>& buffer, int sampleRate, double inSeconds, double outSeconds) {
    const std::size_t n = buffer.size();
    // Each fade is capped at the buffer length. In a short clip the two may overlap, and their
    // gains then multiply.
    const std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * sampleRate));
    const std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * sampleRate));
    for (std::size_t i = 0; i < in; ++i)
        buffer[i] *= static_cast<double>(i) / static_cast<double>(in);
    // Counting back from the end makes the very last sample exactly 0.
    for (std::size_t i = 0; i < out; ++i)
        buffer[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

std::vector<float> Mastering::ToFloat(const std::vector<double>& buffer) {
    std::vector<float> out(buffer.size());
    std::transform(buffer.begin(), buffer.end(), out.begin(), [](double s) { return static_cast<float>(s); });
    return out;
}

} // namespace rls
