/*
 * Reduces a clip to a row of figures in separate passes over the samples: levels and peak, attack
 * time, loudest short window, then spectrum. The attack pass depends on the peak found by the
 * first. Format prints a Report in the column order that Header names, so the two must change
 * together.
 */
#include "Analyzer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <numbers>

namespace rls {

namespace {

// The floor meets the curve without a step, since 20 * log10(1e-6) is -120, and it keeps zero away
// from the logarithm.
double Db(double x) {
    return x > 1e-6 ? 20.0 * std::log10(x) : -120.0;
}

// In-place radix-2 transform; the size must be a power of two. The first loop puts the items in
// bit-reversed order, which lets the second merge neighbouring blocks of 2, 4, 8 and so on without
// a second buffer.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        // Adds one to j with the carry running from the top bit down: for n = 8, j goes 4, 2, 6,
        // 1. Swapping only when i < j keeps a pair from being swapped back.
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> w(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                // Both inputs are copied first because the two writes below overwrite their slots.
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

} // namespace

Analyzer::Report Analyzer::Analyse(const std::vector<float>& s, int rate) {
    Report r;
    // Such input has no meaningful figures, so the defaults are returned: -120 dB levels and zeros
    // elsewhere.
    if (s.empty() || rate <= 0) return r;
    r.seconds = static_cast<double>(s.size()) / rate;
    r.first = s.front();
    r.last = s.back();
    double peak = 0.0, sum = 0.0;
    std::size_t peakAt = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double a = std::fabs(s[i]);
        if (a > peak) peak = a, peakAt = i;
        if (a >= 0.99997) ++r.clipped;
        sum += a * a;
    }
    r.peakDb = Db(peak);
    r.rmsDb = Db(std::sqrt(sum / static_cast<double>(s.size())));
    r.peakMs = 1000.0 * static_cast<double>(peakAt) / rate;

    std::size_t low = s.size(), high = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double a = std::fabs(s[i]);
        // The clip's size stands for "not found yet". The factors 0.1 and 0.891 are -20 dB and -1
        // dB below the peak. In a silent clip both thresholds are 0, so the first sample meets
        // them and the attack is 0.
        if (low == s.size() && a >= peak * 0.1) low = i;
        if (a >= peak * 0.891) {
            high = i;
            break;
        }
    }
    r.attackMs = high >= low && high < s.size() ? 1000.0 * static_cast<double>(high - low) / rate : 0.0;

    // At 44100 Hz this is 2205 samples; the minimum of 1 keeps a very low rate from giving an
    // empty window and a division by zero.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(0.05 * rate));
    double acc = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        acc += static_cast<double>(s[i]) * s[i];
        // Dropping the sample that leaves the window keeps this a single pass. Until the window is
        // full, the sum is divided by the samples seen so far, so clips under 50 ms are measured
        // too.
        if (i >= window) acc -= static_cast<double>(s[i - window]) * s[i - window];
        loudest = std::max(loudest, acc / static_cast<double>(std::min(window, i + 1)));
    }
    r.loudestRmsDb = Db(std::sqrt(std::max(0.0, loudest)));

    constexpr std::size_t n = 2048;
    std::array<double, 8> energy{};
    std::vector<std::complex<double>> frame(n);
    // Half-overlapping Hann frames starting half a frame early, so a hit in the first
    // milliseconds is weighed as fully as the rest.
    const auto size = static_cast<std::ptrdiff_t>(s.size());
    for (std::ptrdiff_t at = -static_cast<std::ptrdiff_t>(n / 2); at < size; at += n / 2) {
        for (std::size_t i = 0; i < n; ++i) {
            // Two half-overlapping frames give a sample weights that add up to 1, for example 0.5
            // at i = 512 and 0.5 at i = 1536.
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
            // The index is signed because the first frame starts at -1024; places outside the clip
            // count as silence.
            const std::ptrdiff_t k = at + static_cast<std::ptrdiff_t>(i);
            frame[i] = k >= 0 && k < size ? s[static_cast<std::size_t>(k)] * w : 0.0;
        }
        Fft(frame);
        // Bin 0 holds the constant offset and is left out; the bins above n / 2 only mirror the
        // lower ones for real input.
        for (std::size_t k = 1; k < n / 2; ++k) {
            const double hz = static_cast<double>(k) * rate / n;
            // The band is the number of edges at or below hz: 99 Hz falls in band 0, exactly 100
            // Hz in band 1, and 8000 Hz and up in band 7.
            const auto band = static_cast<std::size_t>(
                std::upper_bound(kBandEdges.begin(), kBandEdges.end(), hz) - kBandEdges.begin());
            energy[band] += std::norm(frame[k]);
        }
    }
    double total = 0.0;
    for (double e : energy)
        total += e;
    for (std::size_t b = 0; b < energy.size(); ++b)
        r.bands[b] = total > 0.0 ? 100.0 * energy[b] / total : 0.0;
    return r;
}

std::string Analyzer::Header() {
    return "clip                           secs   peak    rms  loud50  atkms  pk@ms   first    last clip |"
           " <100 -250 -500  -1k  -2k  -4k  -8k  8k+ (% energy)";
}

std::string Analyzer::Format(const std::string& name, const Report& r) {
    char line[512];
    // A name over 30 characters shifts the columns, and snprintf cuts the row to fit the buffer.
    std::snprintf(line, sizeof line, "%-30s %5.2f %6.1f %6.1f %7.1f %6.1f %6.0f %7.4f %7.4f %4d |",
                  name.c_str(), r.seconds, r.peakDb, r.rmsDb, r.loudestRmsDb, r.attackMs, r.peakMs, r.first,
                  r.last, r.clipped);
    std::string out = line;
    for (double b : r.bands) {
        std::snprintf(line, sizeof line, " %4.0f", b);
        out += line;
    }
    return out;
}

} // namespace rls
