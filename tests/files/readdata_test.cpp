/*
 * Checks how readdata takes samples from a text of six header lines, a count and records of five
 * blank-separated fields, the fourth being the time and the fifth the observed value. Accepted
 * texts go through DataLayout, which compares both columns with the expected ones. Refused texts
 * go through DataRefused, which compares the status alone. The separate format tests look at float
 * bits and classes, where a plain comparison of vectors would not do.
 */
#include "files/readdata.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/bits.hpp"
#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/textstream.hpp"

namespace {

datareading readtext(const std::string& text)
{
    // The stream ends with this statement, so callers work with the returned reading alone.
    return readdata(textstream(text).get());
}

// One accepted text with the two columns it must give; times and observed have the same length,
// one entry for each sample.
struct datacase {
    const char* name;
    std::string text;
    std::vector<float> times;
    std::vector<float> observed;
};

class DataLayout : public testing::TestWithParam<datacase> {};

TEST_P(DataLayout, ReadsTheFourthAndFifthFieldOfEachRecord)
{
    const datacase& c = GetParam();
    const datareading reading = readtext(c.text);
    // A refused text ends the test here, before its data is compared.
    ASSERT_EQ(reading.status, datastatus::ok);
    EXPECT_EQ(reading.data.samplecount(), static_cast<int>(c.times.size()));
    // Vectors compare their floats by value, so a NaN could not match here; NumberFormsOfScanf
    // covers that form.
    EXPECT_EQ(reading.data.times, c.times);
    EXPECT_EQ(reading.data.observed, c.observed);
}

const std::vector<float> threetimes{0.0f, 0.01f, 0.02f};
const std::vector<float> threevalues{180.5f, 181.25f, 182.0f};
const std::string threerecords = "1 a v 0 180.5\n2 a v 0.01 181.25\n3 a v 0.02 182\n";

// In TextAfterTheCountIsTheFirstField the word "samples" serves as the first field, so the line
// after it has four fields instead of five. In FieldsNotLines the spare 9 shifts the reading: the
// second record is 9 4 5 6 0.01 and the third 181.25 7 8 9 0.02, which gives the times 6 and 9.
// The header line of 600 characters leaves 89 and its line break to the second read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataLayout,
    testing::Values(
        datacase{"OneRecordALine", header + "3\n" + threerecords, threetimes, threevalues},
        datacase{"BlankLinesAndLeadingBlanks",
                 header + "  3\n\n\n   " + "1 a v 0 180.5\n\n  2 a v 0.01 181.25\n\n3 a v 0.02 182",
                 threetimes, threevalues},
        datacase{"RecordsShareAndSpanLines", header + "3\n1 a v 0 180.5 2 a v\n0.01\n181.25 3 a v 0.02 182\n",
                 threetimes, threevalues},
        datacase{"CarriageReturns",
                 "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n3\r\n1 a v 0 180.5\r\n2 a v 0.01 181.25\r\n3 a v 0.02 "
                 "182\r\n",
                 threetimes, threevalues},
        datacase{"CountBelowTheRecords", header + "3\n" + threerecords + "4 a v 0.03 190\n", threetimes,
                 threevalues},
        datacase{"AnythingInTheFirstThreeFields",
                 header + "3\n# ? ! 0 180.5\nx y z 0.01 181.25\n-1 1e9 nan 0.02 182\n", threetimes,
                 threevalues},
        datacase{"TextAfterTheCountIsTheFirstField",
                 header + "3 samples\na v 0 180.5\n2 a v 0.01 181.25\n3 a v 0.02 182\n", threetimes,
                 threevalues},
        // A record of six fields puts every later record out of step.
        datacase{"FieldsNotLines",
                 header + "3\n1 2 3 0 180.5 9\n4 5 6 0.01 181.25\n7 8 9 0.02 182 1 2\n",
                 {0.0f, 6.0f, 9.0f},
                 {180.5f, 0.01f, 0.02f}},
        datacase{"HeaderLineOf510CharactersTakesOneRead",
                 std::string(510, 'x') + "\nh2\nh3\nh4\nh5\nh6\n3\n" + threerecords, threetimes, threevalues},
        // 511 characters fill one read; the line break takes a second, so
        // the sixth header line is read as the count.
        datacase{"HeaderLineOf511CharactersTakesTwoReads",
                 std::string(511, 'x') + "\nh2\nh3\nh4\nh5\n3\n" + threerecords, threetimes, threevalues},
        datacase{"HeaderLineOf600CharactersTakesTwoReads",
                 std::string(600, 'x') + "\nh2\nh3\nh4\nh5\n3\n" + threerecords, threetimes, threevalues}),
    casename{});

TEST(DataFormats, NumberFormsOfScanf)
{
    const datareading reading =
        readtext(header + "4\n1 a v 1e-3 0x10\n2 a v 0.1 inf\n3 a v 2 -INF\n4 a v 3 nan\n");
    ASSERT_EQ(reading.status, datastatus::ok);
    EXPECT_EQ(bits(reading.data.times[0]), bits(0.001f));
    // 0x10 is a hexadecimal float for scanf, hence 16; a reader of plain decimals would stop after
    // the 0.
    EXPECT_EQ(bits(reading.data.observed[0]), bits(16.0f));
    EXPECT_EQ(bits(reading.data.times[1]), 0x3dcccccdu);
    EXPECT_TRUE(std::isinf(reading.data.observed[1]) && reading.data.observed[1] > 0);
    EXPECT_TRUE(std::isinf(reading.data.observed[2]) && reading.data.observed[2] < 0);
    EXPECT_TRUE(std::isnan(reading.data.observed[3]));
}

TEST(DataFormats, SubnormalValuesAreKept)
{
    const datareading reading = readtext(header + "3\n1 a v 0 1e-45\n2 a v 1 1e-40\n3 a v 2 1\n");
    ASSERT_EQ(reading.status, datastatus::ok);
    // The smallest subnormal float, with bits 1, is about 1.4e-45. 1e-45 lies nearer to it than to
    // zero, so it must round up to it; flushing subnormals to zero would fail here.
    EXPECT_EQ(bits(reading.data.observed[0]), 1u);
    EXPECT_TRUE(std::fpclassify(reading.data.observed[1]) == FP_SUBNORMAL);
}

// One refused text and the reason that readdata must report for it.
struct badcase {
    const char* name;
    std::string text;
    datastatus expected;
};

class DataRefused : public testing::TestWithParam<badcase> {};

TEST_P(DataRefused, WithItsReason)
{
    EXPECT_EQ(readtext(GetParam().text).status, GetParam().expected);
}

// With too few header lines, the six line reads use up h1, h2, 3 and the three records, so nothing
// is left for the count. A count of two is refused even though three records follow, while three
// is accepted above. The count of two thousand million must end as shortrecords, so the reader has
// to notice the end of the text whatever the count claims. A word in place of a value ends the
// records just as the end of the text does.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataRefused,
    testing::Values(badcase{"Empty", "", datastatus::nocount},
                    badcase{"FewerThanSixHeaderLines", "h1\nh2\n3\n" + threerecords, datastatus::nocount},
                    badcase{"CountNotANumber", header + "three\n" + threerecords, datastatus::nocount},
                    badcase{"HeaderOnly", header, datastatus::nocount},
                    badcase{"CountZero", header + "0\n", datastatus::toofewsamples},
                    badcase{"CountTwo", header + "2\n" + threerecords, datastatus::toofewsamples},
                    badcase{"CountNegative", header + "-5\n" + threerecords, datastatus::toofewsamples},
                    badcase{"CountMinimum", header + "-2147483648\n", datastatus::toofewsamples},
                    badcase{"CountAboveTheRecords", header + "4\n" + threerecords, datastatus::shortrecords},
                    badcase{"HugeCountOverThreeRecords", header + "2000000000\n" + threerecords,
                            datastatus::shortrecords},
                    badcase{"ValueMissing", header + "3\n1 a v 0 180\n2 a v 0.01 181\n3 a v 0.02\n",
                            datastatus::shortrecords},
                    badcase{"WordForAValue", header + "3\n1 a v 0 180\n2 a v 0.01 high\n3 a v 0.02 182\n",
                            datastatus::shortrecords}),
    casename{});

} // namespace
