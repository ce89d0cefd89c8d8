/*
 * Splits marked-up text into runs of one style in a single left-to-right pass. Parse keeps a stack
 * of open colour and size tags; at each recognised tag it emits the text gathered so far in the
 * old style, then goes on with the changed stack. A value that ParseColor or the integer parse
 * refuses leaves its tag in the text. StripTags joins the runs from Parse, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng {
namespace {
struct NamedColor {
    const char* name;
    uint32_t rgb;
};
// Names must be lower case, since ParseColor lowers its input before comparing. Values hold no
// alpha.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from serving as both opening and closing mark.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Open {
    enum Kind { kColor, kSize } kind;
    Color color;
    int size;
};
} // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    v = Unquote(v);
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t value = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // from_chars stops at a bad digit without an error once it has read some, so the end check
        // is what refuses "#12345g".
        if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        // Six digits gain an opaque alpha byte, ff8000 becoming ff8000ff, so both forms unpack
        // alike.
        if (hex.size() == 6) value = (value << 8) | 0xff;
        return Color::FromBytes(value >> 24, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    }
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& n : kNames)
        if (lower == n.name) return Color::FromBytes(n.rgb >> 16, (n.rgb >> 8) & 0xff, n.rgb & 0xff);
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, int baseSize) {
    std::vector<TextRun> runs;
    std::vector<Open> open;
    auto style = [&](TextRun& r) {
        r.color = baseColor;
        r.colored = false;
        r.size = baseSize;
        // Later entries overwrite earlier ones of their kind, so the innermost colour and the
        // innermost size win independently.
        for (const Open& o : open) {
            if (o.kind == Open::kColor)
                r.color = o.color, r.colored = true;
            else
                r.size = o.size;
        }
    };
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun r;
        style(r);
        // A piece styled like the last run joins it, so an empty pair of tags in mid-word still
        // leaves one run.
        if (!runs.empty() && runs.back().color == r.color && runs.back().colored == r.colored &&
            runs.back().size == r.size) {
            runs.back().text += piece;
            return;
        }
        r.text = piece;
        runs.push_back(std::move(r));
    };
    // Recognises one tag at the start of `rest`; returns its length, or 0 for text.
    auto tag = [&](std::string_view rest) -> size_t {
        size_t close = rest.find('>');
        if (close == std::string_view::npos) return 0;
        std::string_view body = rest.substr(1, close - 1);
        if (body == "/color" || body == "/size") {
            Open::Kind kind = body == "/color" ? Open::kColor : Open::kSize;
            auto it = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.kind == kind; });
            if (it == open.rend()) return 0;
            // base() of a reverse iterator refers to the element after it, hence the next(). The
            // entry may lie below the top: closing a colour opened before a size leaves the size
            // in force.
            open.erase(std::next(it).base());
            return close + 1;
        }
        if (body.starts_with("color=")) {
            auto c = ParseColor(body.substr(6));
            if (!c) return 0;
            open.push_back({Open::kColor, *c, 0});
            return close + 1;
        }
        if (body.starts_with("size=")) {
            std::string_view v = Unquote(body.substr(5));
            int size = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
            if (ec != std::errc() || end != v.data() + v.size() || size <= 0) return 0;
            open.push_back({Open::kSize, {}, size});
            return close + 1;
        }
        return 0;
    };
    size_t textStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // The text so far keeps the style from before the tag.
            std::string_view before = text.substr(textStart, i - textStart);
            // tag() changes the stack when it succeeds, so the copy is swapped in while the
            // earlier text is appended, then swapped back out.
            std::vector<Open> saved = open;
            if (size_t n = tag(text.substr(i))) {
                std::swap(open, saved);
                append(before);
                std::swap(open, saved);
                i += n;
                textStart = i;
                continue;
            }
        }
        // An unrecognised bracket is passed by one character, not up to its closing bracket, so a
        // real tag further on is still found.
        ++i;
    }
    append(text.substr(textStart));
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, Color::White(), 1))
        out += r.text;
    return out;
}

} // namespace eng
