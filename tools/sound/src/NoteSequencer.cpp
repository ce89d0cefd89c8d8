/*
 * Turns a parsed Song into float samples. Render takes the hits from Schedule, adds each voice
 * into its track's bus, runs the track effects and sums the buses by volume before the master
 * chain. Peak level and fades come last, once the final length is settled by folding or trimming.
 */
#include "NoteSequencer.h"

#include <algorithm>
#include <cmath>

#include "Mastering.h"
#include "Synth.h"

namespace rls {

std::vector<NoteSequencer::Hit> NoteSequencer::Schedule(const Song& song) {
    std::vector<Hit> hits;
    const double step = song.StepSeconds();
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
        const auto& track = song.tracks[t];
        const Recipe& instrument = song.instruments.at(track.instrument);
        for (const auto& note : track.notes) {
            Hit hit;
            hit.track = t;
            // At tempo 120 with 4 steps per beat a step is 0.125 s, so step 6 at 44100 Hz lands on
            // sample 33075. Rounding from the absolute step keeps errors from adding up.
            hit.startSample = static_cast<std::size_t>(std::llround(note.step * step * song.sampleRate));
            hit.gateSeconds = note.steps * step * instrument.gate;
            hit.velocity = note.velocity;
            // A note without pitches still yields one hit, whose freq stays 0.
            if (note.freqs.empty()) {
                hits.push_back(hit);
            }
            for (double f : note.freqs) {
                hit.freq = f;
                hits.push_back(hit);
            }
        }
    }
    return hits;
}

std::size_t NoteSequencer::LoopSamples(const Song& song) {
    return static_cast<std::size_t>(std::llround(song.LengthSteps() * song.StepSeconds() * song.sampleRate));
}

std::vector<float> NoteSequencer::Render(const Song& song) {
    const int rate = song.sampleRate;
    const auto hits = Schedule(song);
    std::vector<std::vector<double>> buses(song.tracks.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Hit& h = hits[i];
        const Recipe& instrument = song.instruments.at(song.tracks[h.track].instrument);
        // The hit index varies the seed, so repeated noise hits differ yet renders repeat exactly.
        // The voice is rendered at the instrument's sampleRate but placed by the song's, so the
        // two must match.
        Synth::RenderVoice(instrument, h.freq, h.gateSeconds, h.velocity,
                           song.seed * 7919u + static_cast<std::uint32_t>(i), buses[h.track], h.startSample);
    }
    std::vector<double> mix;
    for (std::size_t t = 0; t < buses.size(); ++t) {
        auto& bus = buses[t];
        // ApplyChain works in place and never lengthens a buffer, so room for the echoes is added
        // first.
        bus.resize(bus.size() +
                   static_cast<std::size_t>(Synth::ChainTailSeconds(song.tracks[t].effects) * rate));
        Synth::ApplyChain(song.tracks[t].effects, bus, rate);
        if (mix.size() < bus.size()) mix.resize(bus.size(), 0.0);
        for (std::size_t i = 0; i < bus.size(); ++i)
            mix[i] += bus[i] * song.tracks[t].volume;
    }
    mix.resize(mix.size() + static_cast<std::size_t>(Synth::ChainTailSeconds(song.master) * rate), 0.0);
    Synth::ApplyChain(song.master, mix, rate);
    Mastering::RemoveDc(mix, rate);

    // At least 1, since an empty song would otherwise make the modulo below divide by zero.
    const std::size_t loop = std::max<std::size_t>(1, LoopSamples(song));
    if (song.loop) {
        std::vector<double> folded(loop, 0.0);
        // With a loop of 1000 samples, sample 2300 is added at 300; long tails may wrap several
        // times.
        for (std::size_t i = 0; i < mix.size(); ++i)
            folded[i % loop] += mix[i];
        mix = std::move(folded);
    } else {
        // A jingle keeps its ringing tail, trimmed where it falls silent.
        mix.resize(std::max(mix.size(), loop), 0.0);
        // The floor is 80 dB below the peak. In an all-zero mix it is 0 and nothing is trimmed.
        const double floor = Mastering::Peak(mix) * 1e-4;
        std::size_t end = mix.size();
        while (end > loop && std::fabs(mix[end - 1]) < floor)
            --end;
        mix.resize(end);
    }
    Mastering::NormalisePeak(mix, song.peakDb);
    Mastering::Fade(mix, rate, song.loop ? 0.002 : 0.001, song.loop ? 0.002 : 0.08);
    return Mastering::ToFloat(mix);
}

} // namespace rls
