#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "LineReader.h"
#include "Recipe.h"

namespace rls {

// Reads the recipe text format (see tools/sound/README.md). Every mistake throws a
// ParseError naming the file and line.
class RecipeParser {
public:
    static Recipe Parse(const std::string& text, const std::string& fileName);
    static Recipe ParseFile(const std::filesystem::path& path);

    // Recipe lines up to a closing "end" (consumed), or to the end of input when `opener`
    // is null; `opener` is the line that began the block, for the unclosed-block error.
    static void ParseBlock(LineReader& reader, Recipe& recipe, const LineReader::Line* opener);

    static double Number(const LineReader::Line& line, std::size_t index);
    static void Expect(const LineReader::Line& line, std::size_t minWords, const char* usage);
    [[noreturn]] static void Fail(const LineReader::Line& line, const std::string& message);
    // An effect line (filter, drive, crush, delay) appended to the chain; false for other lines.
    static bool ParseEffect(const LineReader::Line& line, std::vector<Recipe::Effect>& chain);

private:
    static void ParseLayer(LineReader& reader, Recipe::Layer& layer, const LineReader::Line& opener);
    // "A [-> B over T [lin|exp]]" starting at word `index`; returns the index after it.
    static std::size_t ParseSweep(const LineReader::Line& line, std::size_t index, Recipe::Sweep& sweep);
};

} // namespace rls
