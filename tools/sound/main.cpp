// rl-sound: renders sound recipes (.sfx) and note files (.notes) to 16-bit mono WAV, and
// prints figures about WAV files in place of listening.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "src/Analyzer.h"
#include "src/NoteParser.h"
#include "src/NoteSequencer.h"
#include "src/RecipeParser.h"
#include "src/Synth.h"
#include "src/WavReader.h"
#include "src/WavWriter.h"

namespace {

// Offers two modes: render turns one input into a WAV, and analyse prints a table with one row per
// WAV file. In both render paths a parser builds an object, a renderer turns it into samples, and
// the writer gets these with the object's own sample rate. Errors travel up as exceptions to main,
// which prints them and returns 1, while wrong arguments return 2.
int Usage() {
    std::fprintf(stderr, "usage: rl-sound render INPUT.sfx|INPUT.notes OUTPUT.wav\n"
                         "       rl-sound analyse FILE.wav...\n");
    return 2;
}

int Render(const std::filesystem::path& in, const std::filesystem::path& out) {
    // The match is exact and case-sensitive; any other extension, or none, is read as a recipe.
    if (in.extension() == ".notes") {
        const rls::Song song = rls::NoteParser::ParseFile(in);
        rls::WavWriter::Write(out, rls::NoteSequencer::Render(song), song.sampleRate);
    } else {
        const rls::Recipe recipe = rls::RecipeParser::ParseFile(in);
        rls::WavWriter::Write(out, rls::Synth::Render(recipe), recipe.sampleRate);
    }
    return 0;
}

int Analyse(int argc, char** argv) {
    std::printf("%s\n", rls::Analyzer::Header().c_str());
    // The files start after the program name and the mode. Rows are printed as they are made, so
    // those before an unreadable file still appear.
    for (int i = 2; i < argc; ++i) {
        const auto sound = rls::WavReader::Read(argv[i]);
        const auto report = rls::Analyzer::Analyse(sound.samples, sound.sampleRate);
        const std::filesystem::path p(argv[i]);
        // The folder name tells clips with the same stem apart: "a/ui/click.wav" becomes
        // "ui/click", and a bare "click.wav" becomes "/click".
        const std::string name = p.parent_path().filename().string() + "/" + p.stem().string();
        std::printf("%s\n", rls::Analyzer::Format(name, report).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "render" && argc == 4) return Render(argv[2], argv[3]);
        if (mode == "analyse" && argc > 2) return Analyse(argc, argv);
        return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rl-sound: %s\n", e.what());
        return 1;
    }
}
