// How text of the user's goes into curvoro-report's page data, and the
// categories the page groups by.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/reportpage.hpp"
#include "report/rowfigure.hpp"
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

// The categories the page groups by are curvoro-learn's keys, written by
// curvoro-report: for the status, the restart and every list column, the
// keys in byte order and each row's index among them; none for the
// directory, the numbers or the chain's kind.
TEST(PageData, CategoriesAsCurvoroLearnKeysThem)
{
    batchtablefile table;
    table.header = {"dir",      "status",       "slope", "height",      "rate",        "level",
                    "velocity", "acceleration", "rmse",  "correlation", "samplecount", "tone"};
    const auto row = [](const std::string& dir, const std::string& status, const std::string& tone) {
        return std::vector<std::string>{dir, status, "1", "2", "3", "4", "5", "6", "7", "8", "9", tone};
    };
    table.rows = {row("a/", "ok", "T2\xE3\x80\x80"), row("b/", "ok", "\xC2\xA0T2"),
                  row("c/", "ok", "ma\xCC\x84 "),    row("d/", "data file not found", ""),
                  row("e/", "ok", "m\xC4\x81"),      row("f/", "ok", "\xE3\x80\x80")};
    const std::string page = reportpage("fits.tsv", table, std::vector<rowfigure>(table.rows.size()));
    const std::string want =
        "\"categories\":[{\"c\":1,\"k\":[\"data file not found\",\"ok\"],\"r\":[1,1,1,0,1,1]},"
        "{\"c\":11,\"k\":[\"\",\"T2\",\"m\xC4\x81\"],\"r\":[1,1,2,0,2,0]}]";
    EXPECT_NE(page.find(want), std::string::npos) << page.substr(page.find("\"categories\""), want.size());
}

} // namespace
