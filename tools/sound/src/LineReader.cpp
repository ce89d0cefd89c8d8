/*
 * Flattens a text and its includes into one list of lines for a parser to walk through. Append
 * calls itself at an include line, so the included lines land exactly where that line stood. All
 * reading happens during construction, so an unreadable include throws before the parser sees a
 * line.
 */
#include "LineReader.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "ParseError.h"

namespace rls {

namespace {

std::string ReadAll(const std::filesystem::path& path, const std::string& from, int line) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ParseError(from, line, "cannot read \"" + path.string() + "\"");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

LineReader::LineReader(const std::string& text, const std::string& fileName) {
    Append(text, fileName, 0);
}

LineReader LineReader::FromFile(const std::filesystem::path& path) {
    return LineReader(ReadAll(path, path.string(), 0), path.string());
}

void LineReader::Append(const std::string& text, const std::string& fileName, int depth) {
    files_.push_back(fileName);
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A comment starts with a word that begins with '#', so sharps such as "f#3" survive.
        for (std::size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1)) {
            // In "f#3 # lead" the first '#' follows a letter and stays, while the second follows a
            // space and cuts the rest.
            if (at == 0 || std::isspace(static_cast<unsigned char>(raw[at - 1]))) {
                raw.erase(at);
                break;
            }
        }
        // Splitting on whitespace also drops the carriage return that binary reading leaves on
        // Windows line ends.
        std::istringstream words(raw);
        Line line{fileName, number, {}};
        for (std::string w; words >> w;)
            line.words.push_back(w);
        if (line.words.empty()) continue;
        if (line.words[0] == "include") {
            if (line.words.size() != 2) throw ParseError(fileName, number, "include needs one file name");
            // The top file has depth 0. A file that includes itself ends here instead of recursing
            // without limit.
            if (depth > 8) throw ParseError(fileName, number, "includes nested too deeply");
            // In "songs/a.notes", "include lib/x.sfx" reads "songs/lib/x.sfx"; an absolute name
            // replaces the folder.
            const auto path = std::filesystem::path(fileName).parent_path() / line.words[1];
            Append(ReadAll(path, fileName, number), path.string(), depth + 1);
            continue;
        }
        lines_.push_back(std::move(line));
    }
}

} // namespace rls
