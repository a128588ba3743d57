#include "learn/labeltext.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct labelcase {
    std::string text;
    std::string label;
};

// Each expected label is what Python's unicodedata.normalize("NFC", ...)
// gives for the trimmed text.
TEST(CategoryLabel, TrimmedAndNormalisedToNfc)
{
    const std::vector<labelcase> cases{
        // e with a combining acute composes; a precomposed é stays.
        {"e\xCC\x81", "\xC3\xA9"},
        {"\xC3\xA9", "\xC3\xA9"},
        // trường typed with combining marks in either order of the two
        // marks on the o: the horn (class 216) sorts before the grave (230).
        {"tru\xCC\x9Bo\xCC\x9B\xCC\x80ng", "tr\xC6\xB0\xE1\xBB\x9Dng"},
        {"tru\xCC\x9Bo\xCC\x80\xCC\x9Bng", "tr\xC6\xB0\xE1\xBB\x9Dng"},
        // Marks of different classes in canonical order, then composed
        // as far as the database allows: a + acute + dot below.
        {"a\xCC\x81\xCC\xA3", "\xE1\xBA\xA1\xCC\x81"},
        // A composed character followed by a mark it cannot take.
        {"\xC3\xA9\xCC\x81", "\xC3\xA9\xCC\x81"},
        // Hangul jamo compose by arithmetic: lead, vowel, trail.
        {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "\xEA\xB0\x81"},
        // A composition exclusion stays decomposed (Devanagari qa), a
        // singleton goes to its target (the Angstrom sign).
        {"\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        {"\xE2\x84\xAB", "\xC3\x85"},
        // Blocked: dot above over q with dot below does not compose.
        {"q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87"},
        // Trimming: ASCII white space and the no-break space at both ends,
        // inner spaces kept; CJK as it is.
        {" \t\xC2\xA0tone 2\xC2\xA0\r\n", "tone 2"},
        {"\xE5\xA6\x88", "\xE5\xA6\x88"},
        {"   ", ""},
        {"", ""},
        // Text that is not UTF-8 is only trimmed.
        {" \xFF\xC3 ", "\xFF\xC3"},
    };
    for (const labelcase& each : cases)
        EXPECT_EQ(categorylabel(each.text), each.label) << each.text;
}

} // namespace
