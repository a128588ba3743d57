// The estimated widths of text in the figure's fonts, and captions and
// labels shortened to their room.

#include <gtest/gtest.h>

#include "plot/textwidth.hpp"

namespace {

TEST(TextWidth, ByScript)
{
    // DejaVu Sans's advances: 'i' 278, 'W' 989, ' ' 318.
    EXPECT_EQ(textwidth("i"), 278);
    EXPECT_EQ(textwidth("W i"), 989 + 318 + 278);
    EXPECT_EQ(textwidth("\u9ebb"), 1000);               // 麻, one em
    EXPECT_EQ(textwidth("a\u0301"), textwidth("a"));    // a combining mark adds nothing
    EXPECT_EQ(textwidth("\u01b0\u1edd"), 634 + 612);    // ư ờ, DejaVu Sans's own
    EXPECT_EQ(textwidth("\u0429"), 1094);               // Щ
    EXPECT_EQ(textwidth("\u0e01"), 1200);               // ก, beyond the first font
    EXPECT_EQ(textwidth(std::string("\xff", 1)), 1200); // a stray byte is one character
    EXPECT_EQ(textwidth(""), 0);
}

TEST(TextWidth, ShortenedToItsRoom)
{
    // 13 pixels an em: "iiii" is 4 × 278 / 1000 × 13 = 14.5 pixels.
    EXPECT_EQ(shortened("iiii", 15, 13), "iiii");
    EXPECT_EQ(shortened("iiiiiiiiii", 21, 13), "ii\u2026"); // 2 × 3.6 + 13 ≤ 21
    EXPECT_EQ(shortened("\u9ebb\u9ebb\u9ebb", 30, 13), "\u9ebb\u2026");
    EXPECT_EQ(shortened("abc", 5, 13), "");
    // Never cut between a letter and its mark: "e" + U+0302 + U+0301 (ế).
    EXPECT_EQ(shortened("e\u0302\u0301e\u0302\u0301e\u0302\u0301", 22, 13), "e\u0302\u0301\u2026");
}

} // namespace
