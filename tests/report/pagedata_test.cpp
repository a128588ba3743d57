// How text of the user's goes into curvoro-report's page data.

#include <gtest/gtest.h>

#include <string>

#include "report/reportpage.hpp"
#include "support/casename.hpp"

namespace {

struct jsoncase {
    const char* name;
    std::string text;
    std::string json;
};

class PageText : public testing::TestWithParam<jsoncase> {};

// Nothing of the user's can end the data's script element, open markup or
// look like one of the page's own marks; non-ASCII text stays as written.
TEST_P(PageText, AsJson)
{
    EXPECT_EQ(jsonstring(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageText,
    testing::Values(jsoncase{"Plain", "u1/s01_ma/", "\"u1/s01_ma/\""},
                    jsoncase{"EndOfScript", "</script><script>x()</script>",
                             "\"\\u003c/script\\u003e\\u003cscript\\u003ex()\\u003c/script\\u003e\""},
                    jsoncase{"Comment", "<!-- a & b -->", "\"\\u003c!-- a \\u0026 b --\\u003e\""},
                    jsoncase{"QuotesAndBackslash", "\"q\" \\ 'a'", "\"\\\"q\\\" \\\\ 'a'\""},
                    jsoncase{"Marks", "@DATA@ /*@SCRIPT@*/",
                             "\"\\u0040DATA\\u0040 /*\\u0040SCRIPT\\u0040*/\""},
                    jsoncase{"ControlCharacters", std::string("a\tb\x01", 4), "\"a\\u0009b\\u0001\""},
                    jsoncase{"NonAscii", "妈 tā", "\"妈 tā\""}),
    casename());

} // namespace
