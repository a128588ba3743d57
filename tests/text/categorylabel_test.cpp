// The one label key of curvoro-learn, curvoro-report and the Python module.

#include "text/categorylabel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/casename.hpp"

namespace {

struct labelcase {
    const char* name;
    std::string text;
    std::string label;
};

class CategoryLabel : public testing::TestWithParam<labelcase> {};

// Each expected label is what Python's unicodedata.normalize("NFC", ...)
// gives for the text trimmed of White_Space.
TEST_P(CategoryLabel, TrimmedAndNormalisedToNfc)
{
    EXPECT_EQ(categorylabel(GetParam().text), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryLabel,
    testing::Values(
        // e with a combining acute composes; a precomposed é stays.
        labelcase{"CombiningAcute", "e\xCC\x81", "\xC3\xA9"},
        labelcase{"Precomposed", "\xC3\xA9", "\xC3\xA9"},
        // trường typed with combining marks in either order of the two
        // marks on the o: the horn (class 216) sorts before the grave (230).
        labelcase{"HornThenGrave", "tru\xCC\x9Bo\xCC\x9B\xCC\x80ng", "tr\xC6\xB0\xE1\xBB\x9Dng"},
        labelcase{"GraveThenHorn", "tru\xCC\x9Bo\xCC\x80\xCC\x9Bng", "tr\xC6\xB0\xE1\xBB\x9Dng"},
        // Marks of different classes in canonical order, then composed as
        // far as the database allows: a + acute + dot below.
        labelcase{"CanonicalOrder", "a\xCC\x81\xCC\xA3", "\xE1\xBA\xA1\xCC\x81"},
        // A composed character followed by a mark it cannot take.
        labelcase{"MarkItCannotTake", "\xC3\xA9\xCC\x81", "\xC3\xA9\xCC\x81"},
        // Hangul jamo compose: lead, vowel, trail.
        labelcase{"HangulJamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x81"},
        // A composition exclusion stays decomposed (Devanagari qa), a
        // singleton goes to its target (the Angstrom sign).
        labelcase{"CompositionExclusion", "\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        labelcase{"Singleton", "\xE2\x84\xAB", "\xC3\x85"},
        // Blocked: dot above over q with dot below does not compose.
        labelcase{"Blocked", "q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87"},
        // Trimming: White_Space at both ends, inner spaces kept; CJK as
        // it is.
        labelcase{"AsciiAndNoBreakSpace", " \t\xC2\xA0tone 2\xC2\xA0\r\n", "tone 2"},
        labelcase{"IdeographicSpace", "\xE3\x80\x80T2\xE3\x80\x80", "T2"},
        labelcase{"InnerIdeographicSpaceKept",
                  "T\xE3\x80\x80"
                  "2",
                  "T\xE3\x80\x80"
                  "2"},
        labelcase{"VerticalTabFormFeedNextLine", "\x0B\x0C\xC2\x85T2\xC2\x85", "T2"},
        labelcase{"GeneralPunctuationSpaces",
                  "\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9FT2\xE2\x80\xA8\xE2\x80\xA9\xE1\x9A\x80",
                  "T2"},
        // Not White_Space: the zero-width space and the byte-order mark.
        labelcase{"ZeroWidthSpaceKept", "T2\xE2\x80\x8B", "T2\xE2\x80\x8B"},
        labelcase{"ByteOrderMarkKept", "\xEF\xBB\xBFT2", "\xEF\xBB\xBFT2"},
        // A trailing blank after a decomposed letter: one label with the
        // composed one.
        labelcase{"DecomposedWithBlank", "ma\xCC\x84 ", "m\xC4\x81"},
        labelcase{"Cjk", "\xE5\xA6\x88", "\xE5\xA6\x88"}, labelcase{"Blanks", "   ", ""},
        labelcase{"Empty", "", ""}, labelcase{"Nul", std::string(" a\0b ", 5), std::string("a\0b", 3)},
        // Text that is not UTF-8 is only trimmed, as far as it is UTF-8.
        labelcase{"NotUtf8", " \xFF\xC3 ", "\xFF\xC3"},
        labelcase{"NotUtf8Decomposed", "e\xCC\x81\xFF", "e\xCC\x81\xFF"}),
    casename{});

} // namespace
