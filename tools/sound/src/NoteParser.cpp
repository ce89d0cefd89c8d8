/*
 * Builds a Song from note text by acting on the first word of each line; instrument, pattern and
 * track blocks read on from the same LineReader. Notes in patterns and tracks go through
 * AddTokens, which places them on a cursor counted in steps and copies named patterns in on the
 * spot. A pattern or instrument must therefore be defined before the line that uses it. Errors are
 * reported against the line at fault.
 */
#include "NoteParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ParseError.h"
#include "RecipeParser.h"

namespace rls {

using Line = LineReader::Line;

namespace {

double ParseValue(const Line& line, const std::string& text) {
    // Wrapping the text in a made-up line lets numbers inside a note token go through the same
    // parser as settings, with errors that still name the real line.
    Line one{line.file, line.number, {"value", text}};
    return RecipeParser::Number(one, 1);
}

} // namespace

double NoteParser::PitchToHz(const Line& line, const std::string& pitch) {
    // Semitones are counted from c, where the octave number changes, so a4 lies above c4.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (pitch.size() < 2) RecipeParser::Fail(line, "'" + pitch + "' is not a note");
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(pitch[0])));
    if (letter < 'a' || letter > 'g') RecipeParser::Fail(line, "'" + pitch + "' is not a note");
    int semi = semis[letter - 'a'];
    std::size_t i = 1;
    // A 'b' in second place is a flat only if something follows it, so "bb3" is b flat, while "cb"
    // is left with "b" as its octave and is refused.
    if (pitch[i] == '#' || (pitch[i] == 'b' && i + 1 < pitch.size())) semi += pitch[i++] == '#' ? 1 : -1;
    const std::string octave = pitch.substr(i);
    if (octave.empty() || !std::isdigit(static_cast<unsigned char>(octave[0])) || octave.size() > 1)
        RecipeParser::Fail(line, "'" + pitch + "' needs an octave 0-9");
    // For "a4" this is 12 * 5 + 9 = 69, which gives 440 Hz; "c4" gives 60, about 261.6 Hz. "cb4"
    // gives 59, the same pitch as "b3".
    const int midi = 12 * (octave[0] - '0' + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Song::Note NoteParser::ParseNote(const Line& line, const std::string& token) {
    Song::Note note;
    std::string body = token;
    if (auto colon = body.find(':'); colon != std::string::npos) {
        note.steps = ParseValue(line, body.substr(colon + 1));
        if (note.steps <= 0.0) RecipeParser::Fail(line, "'" + token + "' needs a positive length");
        body.erase(colon);
    }
    if (auto at = body.find('@'); at != std::string::npos) {
        note.velocity = ParseValue(line, body.substr(at + 1));
        body.erase(at);
    }
    if (body == "-") {
        // Zero velocity is what marks a rest for the rest of the parser, so it overrides any '@'
        // value; the length is kept.
        note.velocity = 0.0; // a rest
        return note;
    }
    // A hit without a pitch: the frequency list stays empty.
    if (body == "x") return note;
    std::size_t from = 0;
    // The test allows from to equal the size so that a trailing '+', as in "c4+", yields an empty
    // pitch and is refused instead of being ignored.
    while (from <= body.size()) {
        const std::size_t plus = body.find('+', from);
        note.freqs.push_back(PitchToHz(line, body.substr(from, plus - from)));
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return note;
}

// The cursor belongs to the caller and carries on from line to line, so a block can be split over
// lines freely. Pattern notes count from step 0 and are shifted to the cursor as they are copied.
void NoteParser::AddTokens(const Line& line, std::size_t first,
                           const std::map<std::string, Pattern>& patterns, std::vector<Song::Note>& notes,
                           double& cursor) {
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        if (w[0] == '$') {
            std::string name = w.substr(1);
            int times = 1;
            if (auto star = name.find('*'); star != std::string::npos) {
                // "$beat*4" plays the pattern four times in a row. A fraction is cut off, and a
                // count of zero or less adds nothing and leaves the cursor in place.
                times = static_cast<int>(ParseValue(line, name.substr(star + 1)));
                name.erase(star);
            }
            auto p = patterns.find(name);
            if (p == patterns.end()) RecipeParser::Fail(line, "no pattern named '" + name + "'");
            const Pattern& notesOf = p->second;
            for (int k = 0; k < times; ++k) {
                double end = cursor;
                for (const auto& n : notesOf) {
                    Song::Note copy = n;
                    copy.step += cursor;
                    // The end is taken before silent entries are dropped, so rests still push the
                    // next repeat back: a note of 1 step and a rest of 3 advance the cursor by 4.
                    end = std::max(end, copy.step + copy.steps);
                    if (copy.velocity > 0.0) notes.push_back(copy);
                }
                cursor = end;
            }
            continue;
        }
        if (w == "_") {
            // A tie: the previous note (or rest) lasts one step longer.
            if (notes.empty()) RecipeParser::Fail(line, "'_' needs a note before it");
            // "c4 _ _" becomes one note of 3 steps. The cursor moves along, so what follows starts
            // after the longer note.
            notes.back().steps += 1.0;
            cursor += 1.0;
            continue;
        }
        Song::Note note = ParseNote(line, w);
        note.step = cursor;
        cursor += note.steps;
        notes.push_back(note); // rests are kept here so patterns know their full length
    }
}

Song NoteParser::Parse(LineReader& reader) {
    Song song;
    std::map<std::string, Pattern> patterns;
    while (!reader.AtEnd()) {
        // The reader's list of lines does not grow after construction, so this reference stays
        // valid while the blocks below call Next.
        const Line& line = reader.Next();
        const std::string& key = line.words[0];
        // Effects are tried before the settings; outside a block they go to the master chain.
        if (RecipeParser::ParseEffect(line, song.master)) continue;
        if (key == "tempo") {
            song.tempo = RecipeParser::Number(line, 1);
            if (song.tempo <= 0) RecipeParser::Fail(line, "tempo must be positive");
        } else if (key == "steps") {
            // The fraction is cut before the check, so 0.5 becomes 0 and is refused.
            song.stepsPerBeat = static_cast<int>(RecipeParser::Number(line, 1));
            if (song.stepsPerBeat <= 0) RecipeParser::Fail(line, "steps per beat must be positive");
        } else if (key == "bars") {
            song.bars = static_cast<int>(RecipeParser::Number(line, 1));
            if (song.bars <= 0) RecipeParser::Fail(line, "bars must be positive");
        } else if (key == "rate") {
            const double rate = RecipeParser::Number(line, 1);
            // The value is compared before the cast, so 44100.5 is refused and not rounded to a
            // valid rate.
            if (rate != 22050 && rate != 44100) RecipeParser::Fail(line, "rate must be 22050 or 44100");
            song.sampleRate = static_cast<int>(rate);
        } else if (key == "peak") {
            song.peakDb = RecipeParser::Number(line, 1);
            if (song.peakDb > 0) RecipeParser::Fail(line, "peak must be at most 0 dBFS");
        } else if (key == "seed") {
            song.seed = static_cast<std::uint32_t>(RecipeParser::Number(line, 1));
        } else if (key == "loop") {
            RecipeParser::Expect(line, 2, "loop on|off");
            if (line.words[1] != "on" && line.words[1] != "off")
                RecipeParser::Fail(line, "loop is on or off");
            song.loop = line.words[1] == "on";
        } else if (key == "instrument") {
            RecipeParser::Expect(line, 2, "instrument NAME");
            if (song.instruments.count(line.words[1]))
                RecipeParser::Fail(line, "instrument '" + line.words[1] + "' is defined twice");
            Recipe recipe;
            // The opening line goes along with the shared reader, from which the block takes the
            // instrument's own lines.
            RecipeParser::ParseBlock(reader, recipe, &line);
            song.instruments.emplace(line.words[1], std::move(recipe));
        } else if (key == "pattern") {
            RecipeParser::Expect(line, 2, "pattern NAME");
            Pattern notes;
            double cursor = 0.0;
            bool closed = false;
            while (!reader.AtEnd()) {
                const Line& body = reader.Next();
                if (body.words[0] == "end") {
                    closed = true;
                    break;
                }
                AddTokens(body, 0, patterns, notes, cursor);
            }
            if (!closed) RecipeParser::Fail(line, "pattern is not closed with 'end'");
            // A silent marker at the end keeps trailing rests in the pattern's length.
            Song::Note marker;
            // Rests written directly are already in the list. The marker matters when the pattern
            // ends with another pattern, whose rests AddTokens drops while still moving the
            // cursor.
            marker.step = cursor;
            marker.steps = 0.0;
            marker.velocity = 0.0;
            notes.push_back(marker);
            // Unlike an instrument, a pattern may be defined again. Uses before this line hold
            // copies of the old notes, and later ones get the new.
            patterns[line.words[1]] = std::move(notes);
        } else if (key == "track") {
            RecipeParser::Expect(line, 2, "track INSTRUMENT");
            if (!song.instruments.count(line.words[1]))
                RecipeParser::Fail(line, "no instrument named '" + line.words[1] + "'");
            Song::Track track;
            track.instrument = line.words[1];
            bool closed = false;
            while (!reader.AtEnd()) {
                const Line& body = reader.Next();
                if (body.words[0] == "end") {
                    closed = true;
                    break;
                }
                if (body.words[0] == "vol") {
                    // The volume holds for the whole track wherever it stands in the block; the
                    // last one wins.
                    track.volume = RecipeParser::Number(body, 1);
                } else if (!RecipeParser::ParseEffect(body, track.effects)) {
                    AddTokens(body, 0, patterns, track.notes, track.steps);
                }
            }
            if (!closed) RecipeParser::Fail(line, "track is not closed with 'end'");
            // Rests go only now, because until the block ends a tie may still lengthen one.
            std::erase_if(track.notes, [](const Song::Note& n) { return n.velocity <= 0.0; });
            // A shorter track is accepted. The check uses the settings read so far, so a bar count
            // limits only the tracks that come after it.
            if (song.bars > 0 && track.steps > song.LengthSteps())
                RecipeParser::Fail(line, "track is " + std::to_string(static_cast<int>(track.steps)) +
                                             " steps long, more than the song's " +
                                             std::to_string(static_cast<int>(song.LengthSteps())));
            song.tracks.push_back(std::move(track));
        } else {
            RecipeParser::Fail(line, "unknown setting '" + key + "'");
        }
    }
    if (song.tracks.empty())
        throw ParseError(reader.files().front(), 0, "a note file needs at least one track");
    // Done after the last line so that "rate" may also follow the instruments. It replaces any
    // rate an instrument had, so all of them match the song.
    for (auto& [name, recipe] : song.instruments)
        recipe.sampleRate = song.sampleRate;
    return song;
}

Song NoteParser::Parse(const std::string& text, const std::string& fileName) {
    // The file name serves error messages and is also the base for relative includes in the text.
    LineReader reader(text, fileName);
    return Parse(reader);
}

Song NoteParser::ParseFile(const std::filesystem::path& path) {
    LineReader reader = LineReader::FromFile(path);
    return Parse(reader);
}

} // namespace rls
