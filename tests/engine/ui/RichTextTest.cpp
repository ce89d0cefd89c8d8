/*
 * Checks the parser that cuts marked-up text into runs, each with its text, colour, a flag for a
 * colour set by a tag, and size. Parse starts from a base colour and size and returns to them when
 * the tags close. ParseColor and StripTags are also tested on their own. Markup that cannot be
 * understood is kept as text, never dropped.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using eng::Color;
using eng::RichText;
using eng::TextRun;

namespace {
constexpr Color kBase{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};
// The named green is half bright, unlike #00ff00, which has its own case below.
constexpr Color kGreen = Color{0, 128 / 255.f, 0, 1};

// The default size equals the base size the test hands to Parse, so only cases with a size tag
// need to state one.
TextRun Plain(const char* t, int size = 20) {
    return {t, kBase, false, size};
}
TextRun Colored(const char* t, Color c, int size = 20) {
    return {t, c, true, size};
}

struct Case {
    const char* input;
    std::vector<TextRun> runs;
};
} // namespace

TEST(RichTextTest, ParsesTagsIntoRuns) {
    // Closing a tag restores the value around it, so the nested sizes go 30, 40, 30 and then back
    // to 20. Colour and size are tracked apart: small red text keeps its red. Rejected tags join
    // the text beside them in a single run.
    const Case cases[] = {
        {"plain", {Plain("plain")}},
        {"a <color=red>red</color> b", {Plain("a "), Colored("red", kRed), Plain(" b")}},
        {"<color=green>g</color>", {Colored("g", kGreen)}},
        {"<color=#00ff00>x</color>", {Colored("x", Color::FromBytes(0, 255, 0))}},
        {"<color=#ff000080>half</color>", {Colored("half", Color::FromBytes(255, 0, 0, 128))}},
        {"<color=\"RED\">q</color>", {Colored("q", kRed)}},
        {"<size=30>big <size=40>bigger</size> big</size> n",
         {Plain("big ", 30), Plain("bigger", 40), Plain(" big", 30), Plain(" n")}},
        {"<color=red>r<size=10>small red</size></color>",
         {Colored("r", kRed), Colored("small red", kRed, 10)}},
        // Left open: runs to the end.
        {"x <color=red>to the end", {Plain("x "), Colored("to the end", kRed)}},
        {"<size=8>tiny", {Plain("tiny", 8)}},
        // Not a tag we know, a bad value, a stray close, an unfinished tag: literal text.
        {"<b>bold</b>", {Plain("<b>bold</b>")}},
        {"<color=nocolor>x", {Plain("<color=nocolor>x")}},
        {"<size=-3>x", {Plain("<size=-3>x")}},
        {"a</color>b", {Plain("a</color>b")}},
        {"1 < 2 <color=red", {Plain("1 < 2 <color=red")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichText::Parse(c.input, kBase, 20), c.runs) << c.input;
}

TEST(RichTextTest, ColourValues) {
    EXPECT_EQ(RichText::ParseColor("#102030"), Color::FromBytes(0x10, 0x20, 0x30));
    EXPECT_EQ(RichText::ParseColor("#10203040"), Color::FromBytes(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(RichText::ParseColor("yellow"), Color::FromBytes(255, 255, 0));
    // Hex colours need exactly six or eight digits, two for each channel, so five and seven are
    // refused like unknown names.
    for (const char* bad : {"", "#12345", "#1234567", "#gg0000", "reddish"})
        EXPECT_FALSE(RichText::ParseColor(bad).has_value()) << bad;
}

TEST(RichTextTest, StripTagsKeepsTheWords) {
    // The unknown tag stays in the words, and the size tag still closes across it.
    EXPECT_EQ(RichText::StripTags("Hit <color=red>red</color>, <size=30>not <b></size>green"),
              "Hit red, not <b>green");
}
