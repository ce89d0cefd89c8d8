/*
 * Turns recipe text into a Recipe, one keyword line at a time. Parse and ParseFile set up a
 * LineReader and hand it to ParseBlock, which passes the lines after a "layer" line on to
 * ParseLayer. The same reader moves through these nested calls, so a block must consume its own
 * "end" and nothing beyond it. Both loops offer a line to ParseEffect before looking at their own
 * keywords. Fail throws, so code after a check can rely on what was checked.
 */
#include "RecipeParser.h"

#include <charconv>
#include <map>

#include "ParseError.h"

namespace rls {

using Line = LineReader::Line;

// The index counts words with the keyword at 0, so index 1 is the first value. A missing word is
// reported here, which lets callers with a single value skip Expect.
double RecipeParser::Number(const Line& line, std::size_t index) {
    if (index >= line.words.size()) Fail(line, "'" + line.words[0] + "' is missing a value");
    const std::string& w = line.words[index];
    double value = 0.0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word must be used up: "440hz" stops after 440 and is refused, as is a value too
    // large for a double.
    if (ec != std::errc() || end != w.data() + w.size()) Fail(line, "'" + w + "' is not a number");
    return value;
}

void RecipeParser::Expect(const Line& line, std::size_t minWords, const char* usage) {
    if (line.words.size() < minWords) Fail(line, std::string("expected: ") + usage);
}

// Takes file and number from the line itself, so an error can point at an earlier line, such as
// the opener of an unclosed block.
void RecipeParser::Fail(const Line& line, const std::string& message) {
    throw ParseError(line.file, line.number, message);
}

// For "freq 880 -> 220 over 0.3 exp" the index goes in as 1, meets "->" at 2, reads 220 at 3 and
// 0.3 at 5, and comes back as 7, the word count. A lone value comes back as 2 with from equal to
// to.
std::size_t RecipeParser::ParseSweep(const Line& line, std::size_t index, Recipe::Sweep& sweep) {
    sweep.from = sweep.to = Number(line, index++);
    sweep.time = 0.0;
    if (index < line.words.size() && line.words[index] == "->") {
        sweep.to = Number(line, index + 1);
        // The length test must come first, as it guards the access to the word at index + 2.
        if (index + 3 >= line.words.size() || line.words[index + 2] != "over")
            Fail(line, "a sweep reads: FROM -> TO over SECONDS");
        sweep.time = Number(line, index + 3);
        index += 4;
        // Without either word the sweep keeps the curve it came with, which is exponential by
        // default.
        if (index < line.words.size() && (line.words[index] == "lin" || line.words[index] == "exp"))
            sweep.exponential = line.words[index++] == "exp";
    }
    return index;
}

bool RecipeParser::ParseEffect(const Line& line, std::vector<Recipe::Effect>& chain) {
    static const std::map<std::string, FilterMode> modes{{"lowpass", FilterMode::LowPass},
                                                         {"highpass", FilterMode::HighPass},
                                                         {"bandpass", FilterMode::BandPass},
                                                         {"lowpass1", FilterMode::LowPass1},
                                                         {"highpass1", FilterMode::HighPass1}};
    // The key is read unchecked, so a line must hold at least one word.
    const std::string& key = line.words[0];
    Recipe::Effect e;
    if (key == "filter") {
        Expect(line, 3, "filter lowpass|highpass|bandpass|lowpass1|highpass1 HZ [-> HZ over S] [q Q]");
        auto mode = modes.find(line.words[1]);
        if (mode == modes.end()) Fail(line, "unknown filter '" + line.words[1] + "'");
        e.kind = Recipe::Effect::Kind::Filter;
        e.mode = mode->second;
        std::size_t i = ParseSweep(line, 2, e.cutoff);
        // Whatever the sweep left over must be exactly "q" and its number; the check after this
        // block catches words beyond them.
        if (i < line.words.size()) {
            if (line.words[i] != "q") Fail(line, "unexpected '" + line.words[i] + "'");
            e.q = Number(line, i + 1);
            i += 2;
        }
        if (i < line.words.size()) Fail(line, "unexpected '" + line.words[i] + "'");
    } else if (key == "drive") {
        Expect(line, 2, "drive AMOUNT");
        e.kind = Recipe::Effect::Kind::Drive;
        e.amount = Number(line, 1);
    } else if (key == "crush") {
        Expect(line, 2, "crush BITS [HZ]");
        e.kind = Recipe::Effect::Kind::Crush;
        e.bits = static_cast<int>(Number(line, 1));
        if (line.words.size() > 2) e.holdRate = Number(line, 2);
    } else if (key == "delay") {
        Expect(line, 4, "delay SECONDS FEEDBACK MIX");
        e.kind = Recipe::Effect::Kind::Delay;
        e.time = Number(line, 1);
        e.feedback = Number(line, 2);
        e.mix = Number(line, 3);
        // Zero is refused along with negative times.
        if (e.time <= 0.0) Fail(line, "a delay needs a positive time");
    } else {
        // Not an error: the caller goes on to try its own keywords, and the chain is untouched.
        return false;
    }
    // Appended only once the line has parsed in full. Line order becomes processing order, so a
    // drive before a filter sounds different from one after it.
    chain.push_back(e);
    return true;
}

// Fills the layer until "end". Single settings may come in any order and a repeated one overwrites
// the earlier value, while effects add up.
void RecipeParser::ParseLayer(LineReader& reader, Recipe::Layer& layer, const Line& opener) {
    static const std::map<std::string, Waveform> waves{{"sine", Waveform::Sine},
                                                       {"square", Waveform::Square},
                                                       {"saw", Waveform::Saw},
                                                       {"triangle", Waveform::Triangle},
                                                       {"noise", Waveform::Noise}};
    while (!reader.AtEnd()) {
        const Line& line = reader.Next();
        const std::string& key = line.words[0];
        if (key == "end") return;
        if (ParseEffect(line, layer.effects)) continue;
        if (key == "wave") {
            Expect(line, 2, "wave sine|square|saw|triangle|noise [DUTY]");
            auto w = waves.find(line.words[1]);
            if (w == waves.end()) Fail(line, "unknown wave '" + line.words[1] + "'");
            layer.wave = w->second;
            // The optional third word sets the same field as a "duty" line, so the later of the
            // two wins.
            if (line.words.size() > 2) layer.duty = Number(line, 2);
        } else if (key == "freq") {
            Recipe::Sweep s;
            if (ParseSweep(line, 1, s) != line.words.size()) Fail(line, "unexpected words after the sweep");
            // Setting freq detaches the layer from the played note; RenderLayer then ignores ratio
            // and the semitone sweep, though detune and vibrato still apply.
            layer.freq = s;
        } else if (key == "ratio") {
            layer.ratio = Number(line, 1);
        } else if (key == "detune") {
            layer.detuneCents = Number(line, 1);
        } else if (key == "sweep") {
            Expect(line, 4, "sweep SEMITONES over SECONDS");
            layer.sweepSemitones = Number(line, 1);
            layer.sweepTime = Number(line, 3);
        } else if (key == "vibrato") {
            Expect(line, 3, "vibrato HZ SEMITONES");
            layer.vibratoRate = Number(line, 1);
            layer.vibratoSemitones = Number(line, 2);
        } else if (key == "fm") {
            Expect(line, 3, "fm RATIO INDEX");
            layer.fmRatio = Number(line, 1);
            layer.fmIndex = Number(line, 2);
        } else if (key == "duty") {
            layer.duty = Number(line, 1);
        } else if (key == "amp") {
            layer.amp = Number(line, 1);
        } else if (key == "adsr") {
            Expect(line, 5, "adsr ATTACK DECAY SUSTAIN RELEASE");
            layer.attack = Number(line, 1);
            layer.decay = Number(line, 2);
            layer.sustain = Number(line, 3);
            layer.release = Number(line, 4);
            // Zero times and a sustain of exactly 0 or 1 are accepted.
            if (layer.attack < 0 || layer.decay < 0 || layer.release < 0 || layer.sustain < 0 ||
                layer.sustain > 1)
                Fail(line, "envelope times must be >= 0 and the sustain level within 0..1");
        } else if (key == "hold") {
            layer.hold = Number(line, 1);
        } else if (key == "start") {
            layer.start = Number(line, 1);
        } else {
            Fail(line, "unknown layer setting '" + key + "'");
        }
    }
    // Input ran out, so the error names the line that opened the layer, not the last one read.
    Fail(opener, "layer is not closed with 'end'");
}

// Serves both whole files and nested instruments. The opener is used after further reads, so its
// Line must stay valid while the reader moves on.
void RecipeParser::ParseBlock(LineReader& reader, Recipe& recipe, const Line* opener) {
    while (!reader.AtEnd()) {
        const Line& line = reader.Next();
        const std::string& key = line.words[0];
        // Without an opener there is nothing to close, so a stray "end" falls through to the
        // unknown setting error.
        if (key == "end" && opener) {
            if (recipe.layers.empty()) Fail(line, "an instrument needs at least one layer");
            return;
        }
        if (ParseEffect(line, recipe.master)) continue;
        if (key == "layer") {
            Recipe::Layer layer;
            if (line.words.size() > 1) layer.name = line.words[1];
            // Consumes the lines up to the layer's own "end", so the next line read here belongs
            // to this block again.
            ParseLayer(reader, layer, line);
            recipe.layers.push_back(std::move(layer));
        } else if (key == "rate") {
            const double rate = Number(line, 1);
            if (rate != 22050 && rate != 44100) Fail(line, "rate must be 22050 or 44100");
            recipe.sampleRate = static_cast<int>(rate);
        } else if (key == "seed") {
            recipe.seed = static_cast<std::uint32_t>(Number(line, 1));
        } else if (key == "peak") {
            recipe.peakDb = Number(line, 1);
            if (recipe.peakDb > 0) Fail(line, "peak must be at most 0 dBFS");
        } else if (key == "length") {
            recipe.length = Number(line, 1);
        } else if (key == "gain") {
            recipe.gain = Number(line, 1);
        } else if (key == "gate") {
            recipe.gate = Number(line, 1);
        } else {
            Fail(line, "unknown setting '" + key + "'");
        }
    }
    if (opener) Fail(*opener, "'" + opener->words[0] + "' is not closed with 'end'");
    if (recipe.layers.empty())
        throw ParseError(reader.files().front(), 0, "a recipe needs at least one layer");
}

Recipe RecipeParser::Parse(const std::string& text, const std::string& fileName) {
    LineReader reader(text, fileName);
    Recipe recipe;
    ParseBlock(reader, recipe, nullptr);
    return recipe;
}

Recipe RecipeParser::ParseFile(const std::filesystem::path& path) {
    LineReader reader = LineReader::FromFile(path);
    Recipe recipe;
    ParseBlock(reader, recipe, nullptr);
    return recipe;
}

} // namespace rls
