#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace rls {

// Splits a text source into lines of whitespace-separated words, drops comments (from a word
// starting with '#' to the end of the line) and
// blank lines, and splices in "include FILE" lines (relative to the including file), so
// every line still knows the file and line number it came from.
class LineReader {
public:
    struct Line {
        std::string file;
        int number = 0;
        std::vector<std::string> words;
    };

    LineReader(const std::string& text, const std::string& fileName);
    static LineReader FromFile(const std::filesystem::path& path);

    bool AtEnd() const { return pos_ >= lines_.size(); }
    const Line& Peek() const { return lines_[pos_]; }
    const Line& Next() { return lines_[pos_++]; }
    // Every file read, the including one first: what a render depends on.
    const std::vector<std::string>& files() const { return files_; }

private:
    void Append(const std::string& text, const std::string& fileName, int depth);

    std::vector<Line> lines_;
    std::vector<std::string> files_;
    std::size_t pos_ = 0;
};

} // namespace rls
