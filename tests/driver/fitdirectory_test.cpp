// What a run reports of its directory beside the fit: the unit its data's
// header names, read from the stream the run read, failed runs too.

#include "driver/fitdirectory.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/casename.hpp"
#include "support/flatrun.hpp"
#include "support/scratchdir.hpp"

namespace {

struct unitcase {
    const char* name;
    std::string config;
    std::string data;
    failure status;
    // Empty: no unit reported (the data was not opened); "-": opened, and
    // it names none.
    std::string unit;
};

class FitDirectoryUnit : public testing::TestWithParam<unitcase> {};

TEST_P(FitDirectoryUnit, AsTheDataNamesIt)
{
    const unitcase& c = GetParam();
    const scratchdir dir;
    if (!c.config.empty())
        dir.write("run/config", c.config);
    if (!c.data.empty())
        dir.write("run/data", c.data);
    const fitreport report = fitdirectory((dir.path() / "run").string() + "/", resultwriting::replace);
    EXPECT_EQ(report.status, c.status);
    ASSERT_EQ(report.dataunit.has_value(), !c.unit.empty());
    if (report.dataunit) {
        EXPECT_EQ(report.dataunit->name, c.unit == "-" ? "" : c.unit);
    }
}

const std::string tenths = "h1\nh2\nh3\nunit: st scale: 10 reference: 100 Hz\nh5\nh6\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FitDirectoryUnit,
    testing::Values(unitcase{"Fitted", flatconfig, tenths + "3\n1 a v 0 180\n2 a v 0.01 180\n3 a v 0.02 180\n",
                             failure::none, "st"},
                    unitcase{"NamesNone", flatconfig, flatdata, failure::none, "-"},
                    unitcase{"FailedFit", flatconfig, tenths + "2\n1 a v 0 180\n2 a v 0.01 180\n",
                             failure::datatoofew, "st"},
                    unitcase{"ConfigRefused", "1 2 3\n", tenths + "3\n1 a v 0 1\n2 a v 0.01 1\n3 a v 0.02 1\n",
                             failure::configshort, "st"},
                    unitcase{"NoConfig", "", tenths, failure::configmissing, ""},
                    unitcase{"NoData", flatconfig, "", failure::datamissing, ""}),
    casename());

} // namespace
