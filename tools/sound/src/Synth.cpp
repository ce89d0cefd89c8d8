/*
 * Renders recipes to samples, either as a finished sound through Render or as one voice of a song
 * through RenderVoice. Both rely on MixLayers, which has RenderLayer produce each layer with its
 * own effects and adds it at its start time. The recipe's master chain then runs over the sum.
 * Buffers grow as needed and are added to, not overwritten, so voices can overlap. Only Render
 * applies DC removal, peak level and fades; a song does that once for the whole mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "Delay.h"
#include "Envelope.h"
#include "Filter.h"
#include "Mastering.h"
#include "Oscillator.h"
#include "Shaper.h"

namespace rls {

namespace {

constexpr double kMiddleC = 261.6256;

// Hashes two numbers into a seed that is never 0. The arguments are not interchangeable.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h == 0 ? 1u : h;
}

// Rounds to the nearest sample and treats negative times as 0: 0.05 s at 44100 Hz is 2205.
std::size_t Samples(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * rate + 0.5);
}

} // namespace

// A layer's own hold beats the note's gate. With neither, the gate closes as the decay ends.
double Synth::LayerGate(const Recipe::Layer& layer, std::optional<double> gate) {
    if (layer.hold) return *layer.hold;
    if (gate) return *gate;
    return layer.attack + layer.decay;
}

double Synth::ChainTailSeconds(const std::vector<Recipe::Effect>& chain) {
    double tail = 0.0;
    for (const auto& e : chain)
        if (e.kind == Recipe::Effect::Kind::Delay) tail += Delay::TailSeconds(e.time, e.feedback);
    return tail;
}

// A default layer with no gate lasts 0.002 + 0.1 + 0.05 = 0.152 s.
double Synth::VoiceSeconds(const Recipe& recipe, std::optional<double> gate) {
    double longest = 0.0;
    for (const auto& layer : recipe.layers)
        longest = std::max(longest, layer.start + LayerGate(layer, gate) + layer.release +
                                        ChainTailSeconds(layer.effects));
    return longest;
}

void Synth::ApplyChain(const std::vector<Recipe::Effect>& chain, std::vector<double>& buffer,
                       int sampleRate) {
    for (const auto& e : chain) {
        switch (e.kind) {
        case Recipe::Effect::Kind::Filter: {
            // Each call starts with fresh filter state, and the cutoff sweep counts from the start
            // of the buffer.
            Filter f(e.mode, sampleRate);
            for (std::size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = f.Process(buffer[i], e.cutoff.At(static_cast<double>(i) / sampleRate), e.q);
            break;
        }
        case Recipe::Effect::Kind::Drive:
        case Recipe::Effect::Kind::Crush: {
            const bool drive = e.kind == Recipe::Effect::Kind::Drive;
            // Drive 1, bits 0 and hold rate 0 switch the respective stage off, so one class serves
            // both kinds.
            Shaper s(drive ? e.amount : 1.0, drive ? 0 : e.bits, drive ? 0.0 : e.holdRate, sampleRate);
            for (double& x : buffer)
                x = s.Process(x);
            break;
        }
        case Recipe::Effect::Kind::Delay: {
            Delay d(e.time, e.feedback, e.mix, sampleRate);
            for (double& x : buffer)
                x = d.Process(x);
            break;
        }
        }
    }
}

std::vector<double> Synth::RenderLayer(const Recipe::Layer& layer, double noteFreq, double gate,
                                       int sampleRate, std::uint32_t seed) {
    const Envelope env(layer.attack, layer.decay, layer.sustain, layer.release);
    const double seconds = env.Length(gate) + ChainTailSeconds(layer.effects);
    std::vector<double> buffer(Samples(seconds, sampleRate), 0.0);
    Oscillator osc(layer.wave, sampleRate, seed);
    osc.SetDuty(layer.duty);
    const double detune = std::pow(2.0, layer.detuneCents / 1200.0);
    // Drum hits and plain recipes pass 0 and are played at middle C.
    const double base = (noteFreq > 0.0 ? noteFreq : kMiddleC) * layer.ratio;
    // The oscillator stops with the envelope; the zeros after it leave room for the echoes.
    const std::size_t sounding = std::min(buffer.size(), Samples(env.Length(gate), sampleRate));
    double modPhase = 0.0;
    for (std::size_t i = 0; i < sounding; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double f = 0.0;
        if (layer.freq) {
            f = layer.freq->At(t);
        } else if (layer.wave == Waveform::Noise) {
            f = 0.0; // noise without a set frequency stays white, whatever the note
        } else {
            const double x = layer.sweepTime > 0.0 ? std::min(1.0, t / layer.sweepTime) : 1.0;
            // 12 semitones over 0.2 s give a factor of 1.41 at 0.1 s, then stay at 2 from 0.2 s
            // on.
            f = base * std::pow(2.0, layer.sweepSemitones * (layer.sweepTime > 0.0 ? x : 0.0) / 12.0);
        }
        f *= detune;
        if (layer.vibratoRate > 0.0) {
            // Vibrato eases in, as a player's would.
            const double depth = layer.vibratoSemitones * std::min(1.0, t / 0.12);
            f *= std::pow(2.0, depth * std::sin(2.0 * std::numbers::pi * layer.vibratoRate * t) / 12.0);
        }
        double pm = 0.0;
        if (layer.fmRatio > 0.0 && layer.fmIndex != 0.0) {
            // The index is in radians, while Next expects cycles, hence the division.
            pm = layer.fmIndex * std::sin(2.0 * std::numbers::pi * modPhase) / (2.0 * std::numbers::pi);
            // Accumulated step by step, so a gliding pitch bends the modulator without phase
            // jumps.
            modPhase += f * layer.fmRatio / sampleRate;
            modPhase -= std::floor(modPhase);
        }
        buffer[i] = osc.Next(f, pm) * env.At(t, gate) * layer.amp;
    }
    ApplyChain(layer.effects, buffer, sampleRate);
    return buffer;
}

void Synth::MixLayers(const Recipe& recipe, double noteFreq, std::optional<double> gate, double gain,
                      std::uint32_t seed, std::vector<double>& out, std::size_t offset) {
    for (std::size_t k = 0; k < recipe.layers.size(); ++k) {
        const auto& layer = recipe.layers[k];
        const auto samples = RenderLayer(layer, noteFreq, LayerGate(layer, gate), recipe.sampleRate,
                                         Mix(Mix(recipe.seed, seed), static_cast<std::uint32_t>(k)));
        const std::size_t at = offset + Samples(layer.start, recipe.sampleRate);
        if (out.size() < at + samples.size()) out.resize(at + samples.size(), 0.0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            out[at + i] += samples[i] * gain;
    }
}

void Synth::RenderVoice(const Recipe& recipe, double noteFreq, std::optional<double> gate, double velocity,
                        std::uint32_t seed, std::vector<double>& out, std::size_t offset) {
    const double gain = velocity * recipe.gain;
    // Without a master chain the layers can go straight into the shared buffer. Otherwise the
    // voice needs its own, or the chain would also process voices already mixed there.
    if (recipe.master.empty()) {
        MixLayers(recipe, noteFreq, gate, gain, seed, out, offset);
        return;
    }
    std::vector<double> voice;
    MixLayers(recipe, noteFreq, gate, gain, seed, voice, 0);
    voice.resize(voice.size() + Samples(ChainTailSeconds(recipe.master), recipe.sampleRate), 0.0);
    ApplyChain(recipe.master, voice, recipe.sampleRate);
    if (out.size() < offset + voice.size()) out.resize(offset + voice.size(), 0.0);
    for (std::size_t i = 0; i < voice.size(); ++i)
        out[offset + i] += voice[i];
}

std::vector<float> Synth::Render(const Recipe& recipe) {
    const int rate = recipe.sampleRate;
    std::vector<double> buffer;
    // No note and no gate: layers fall back to their hold, or to attack plus decay.
    MixLayers(recipe, 0.0, std::nullopt, recipe.gain, 0, buffer, 0);
    const double seconds =
        recipe.length ? *recipe.length : VoiceSeconds(recipe, std::nullopt) + ChainTailSeconds(recipe.master);
    // A set length cuts or pads the sound before the master chain runs, so echoes past it are
    // lost. At least one sample remains.
    buffer.resize(std::max<std::size_t>(1, Samples(seconds, rate)), 0.0);
    ApplyChain(recipe.master, buffer, rate);
    Mastering::RemoveDc(buffer, rate);
    Mastering::NormalisePeak(buffer, recipe.peakDb);
    Mastering::Fade(buffer, rate, 0.0005, 0.004);
    return Mastering::ToFloat(buffer);
}

} // namespace rls
