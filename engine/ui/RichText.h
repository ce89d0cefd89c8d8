#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace eng {

// One stretch of text in one style.
struct TextRun {
    std::string text;
    Color color;
    bool colored = false; // a <color> tag set it; otherwise the text's own colour
    int size = 0;         // font size in canvas units
    bool operator==(const TextRun&) const = default;
};

// The markup texts may carry: <color=red>, <color=#rrggbb>, <color=#rrggbbaa> (quotes
// allowed) and <size=N>, closed by </color> and </size>, nested freely. A tag left open
// runs to the end of the text. Anything else that looks like a tag, a closing tag with
// nothing open, or a bad value stays as literal text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, int baseSize);
    // Named colours and #rrggbb / #rrggbbaa.
    static std::optional<Color> ParseColor(std::string_view value);
    // The text without any recognised tag.
    static std::string StripTags(std::string_view text);
};

} // namespace eng
