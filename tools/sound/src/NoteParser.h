#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LineReader.h"
#include "Song.h"

namespace rls {

// Reads the note file format (see tools/sound/README.md): song settings, instruments,
// patterns and tracks. Mistakes throw a ParseError naming the file and line.
class NoteParser {
public:
    static Song Parse(const std::string& text, const std::string& fileName);
    static Song ParseFile(const std::filesystem::path& path);
    static Song Parse(LineReader& reader);

    // Hz of a pitch such as "a4", "c#3" or "bb2"; throws on anything else.
    static double PitchToHz(const LineReader::Line& line, const std::string& pitch);

private:
    using Pattern = std::vector<Song::Note>; // steps relative to the pattern's start
    static void AddTokens(const LineReader::Line& line, std::size_t first,
                          const std::map<std::string, Pattern>& patterns, std::vector<Song::Note>& notes,
                          double& cursor);
    static Song::Note ParseNote(const LineReader::Line& line, const std::string& token);
};

} // namespace rls
