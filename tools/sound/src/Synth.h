#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Recipe.h"

namespace rls {

// Turns recipes into samples: a whole sound effect, or one voice of an instrument.
class Synth {
public:
    // The finished effect: layers, master chain, DC removal, peak normalisation, faded ends.
    static std::vector<float> Render(const Recipe& recipe);

    // One note of an instrument mixed into `out` from sample `offset` on (the buffer grows as
    // needed): its layers with their effects, then the instrument's own chain, so a filter
    // sweep there starts with every note. noteFreq 0 plays a layer that follows the note at
    // middle C; an empty gate uses each layer's own length.
    static void RenderVoice(const Recipe& recipe, double noteFreq, std::optional<double> gate,
                            double velocity, std::uint32_t seed, std::vector<double>& out,
                            std::size_t offset);
    static double VoiceSeconds(const Recipe& recipe, std::optional<double> gate);

    static void ApplyChain(const std::vector<Recipe::Effect>& chain, std::vector<double>& buffer,
                           int sampleRate);
    static double ChainTailSeconds(const std::vector<Recipe::Effect>& chain);

private:
    static void MixLayers(const Recipe& recipe, double noteFreq, std::optional<double> gate, double gain,
                          std::uint32_t seed, std::vector<double>& out, std::size_t offset);
    static double LayerGate(const Recipe::Layer& layer, std::optional<double> gate);
    static std::vector<double> RenderLayer(const Recipe::Layer& layer, double noteFreq, double gate,
                                           int sampleRate, std::uint32_t seed);
};

} // namespace rls
