#pragma once

#include <array>
#include <string>
#include <vector>

namespace rls {

// Figures that stand in for listening: level, length, how fast a sound hits, where its
// energy sits in the spectrum, and whether its ends are silent (no click at start, stop
// or loop point).
class Analyzer {
public:
    static constexpr std::array<double, 7> kBandEdges{100, 250, 500, 1000, 2000, 4000, 8000};

    struct Report {
        double seconds = 0.0;
        double peakDb = -120.0;
        double rmsDb = -120.0;
        double loudestRmsDb = -120.0; // the loudest 50 ms window
        double peakMs = 0.0;          // when the peak is reached
        double attackMs = 0.0;        // from -20 dB below the peak to -1 dB below it, first time
        double first = 0.0;           // first and last samples
        double last = 0.0;
        std::array<double, 8> bands{}; // share of the energy per band, below 100 Hz to above 8 kHz
        int clipped = 0;               // samples at full scale
    };

    static Report Analyse(const std::vector<float>& samples, int sampleRate);
    static std::string Header();
    static std::string Format(const std::string& name, const Report& r);
};

} // namespace rls
