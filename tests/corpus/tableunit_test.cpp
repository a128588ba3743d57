// The unit a fits table states for each row: its three fields as written,
// as read back (a table's or a list's), and decided from a directory's data.

#include "corpus/tableunit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/casename.hpp"
#include "support/scratchdir.hpp"

namespace {

using fields = std::array<std::string, 3>;

TEST(TableUnit, FieldsAsWritten)
{
    EXPECT_EQ(unitfields(std::nullopt), (fields{"", "", ""}));
    EXPECT_EQ(unitfields(valueunit{}), (fields{"", "1", ""}));
    EXPECT_EQ(unitfields(valueunit{"Hz", 1}), (fields{"Hz", "1", ""}));
    EXPECT_EQ(unitfields(valueunit{"st", 10, 95.59}), (fields{"st", "10", "95.59"}));
    EXPECT_EQ(unitfields(valueunit{"st", 1, 100}), (fields{"st", "1", "100"}));
    EXPECT_EQ(unitfields(valueunit{"st", 10, 187.25, 93.6, 374.5}), (fields{"st", "10", "187.25"}));
    EXPECT_EQ(unitfields(valueunit{"st", 0.5, 0.1}), (fields{"st", "0.5", "0.1"}));
}

struct readcase {
    const char* name;
    fields text;
    // Empty: none.
    std::string unit;
    double scale = 1;
    double reference = 0;
};

class TableUnitRead : public testing::TestWithParam<readcase> {};

TEST_P(TableUnitRead, NamedUnitsOnly)
{
    const readcase& c = GetParam();
    const std::optional<valueunit> read = readunitfields(c.text[0], c.text[1], c.text[2]);
    ASSERT_EQ(read.has_value(), !c.unit.empty());
    if (!read)
        return;
    EXPECT_EQ(read->name, c.unit);
    EXPECT_EQ(read->scale, c.scale);
    EXPECT_EQ(read->reference, c.reference);
    // What is read is written back as it stood, but for the manifest's "hz".
    if (c.text[0] != "hz") {
        EXPECT_EQ(unitfields(read), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableUnitRead,
    testing::Values(
        readcase{"Hertz", {"Hz", "1", ""}, "Hz"}, readcase{"ManifestHertz", {"hz", "1", ""}, "Hz"},
        readcase{"Tenths", {"st", "10", "95.59"}, "st", 10, 95.59},
        readcase{"WholeSemitones", {"st", "1", "100"}, "st", 1, 100},
        readcase{"NoReference", {"st", "10", ""}, "st", 10}, readcase{"NotNamed", {"", "1", ""}, ""},
        readcase{"NotRead", {"", "", ""}, ""}, readcase{"OtherUnit", {"mel", "1", ""}, ""},
        readcase{"OtherCase", {"HZ", "1", ""}, ""}, readcase{"NoScale", {"st", "", ""}, ""},
        readcase{"ZeroScale", {"st", "0", ""}, ""}, readcase{"NegativeScale", {"st", "-10", ""}, ""},
        readcase{"InfiniteScale", {"st", "inf", ""}, ""}, readcase{"ScaleNotANumber", {"st", "nan", ""}, ""},
        readcase{"ScaleWithSpace", {"st", "10 ", ""}, ""}, readcase{"ScaleAsText", {"st", "ten", ""}, ""},
        readcase{"NegativeReference", {"st", "10", "-1"}, ""},
        readcase{"ReferenceAsText", {"st", "10", "median"}, ""}),
    casename());

TEST(TableUnit, ListColumnsAsCarried)
{
    // A manifest's unit columns stand in the table under "list_".
    const listunitcolumns columns =
        findlistunitcolumns({"file", "list_unit", "list_scale", "list_reference"});
    ASSERT_TRUE(columns.name && columns.scale && columns.reference);
    EXPECT_EQ(*columns.name, 1u);
    std::optional<valueunit> unit = listedunit(columns, {"a.wav", "st", "10", "95.59"});
    ASSERT_TRUE(unit);
    EXPECT_EQ(unitfields(unit), (fields{"st", "10", "95.59"}));
    // A line shorter than its header has empty fields there.
    EXPECT_FALSE(listedunit(columns, {"a.wav"}));
    // A unit column alone: scale 1.
    const listunitcolumns unitonly = findlistunitcolumns({"list_unit"});
    EXPECT_EQ(unitfields(listedunit(unitonly, {"hz"})), (fields{"Hz", "1", ""}));
    // No unit column: the list says nothing of units.
    EXPECT_FALSE(listedunit(findlistunitcolumns({"file", "list_scale"}), {"a.wav", "10"}));
    EXPECT_FALSE(listedunit(findlistunitcolumns({"unit"}), {"st"}));
}

TEST(TableUnit, RowUnitFromTheDataElseTheList)
{
    const scratchdir dir;
    const std::string records = "3\n1 a V 0 1\n2 a V 0.01 1\n3 a V 0.02 1\n";
    dir.write("st/data",
              "a\nb\nc\nunit: st scale: 10 reference: 95.59 Hz floor: 66.84 Hz ceiling: 165.63 Hz\ne\nf\n" +
                  records);
    dir.write("plain/data", "a\nb\nc\nd\ne\nf\n" + records);
    const std::string root = dir.path().string() + "/";
    const valueunit listed{"Hz", 1};
    // The data's header wins over what a list says.
    EXPECT_EQ(unitfields(rowunit(root + "st/", listed)), (fields{"st", "10", "95.59"}));
    EXPECT_EQ(unitfields(rowunit(root + "st/", std::nullopt)), (fields{"st", "10", "95.59"}));
    // Data that names none: the list's, else none at scale 1.
    EXPECT_EQ(unitfields(rowunit(root + "plain/", listed)), (fields{"Hz", "1", ""}));
    EXPECT_EQ(unitfields(rowunit(root + "plain/", std::nullopt)), (fields{"", "1", ""}));
    // No data: nothing at all.
    EXPECT_EQ(unitfields(rowunit(root + "gone/", listed)), (fields{"", "", ""}));
    // A prefix, as for curvoro.
    dir.write("chain-data", "a\nb\nc\nunit: Hz scale: 1\ne\nf\n" + records);
    EXPECT_EQ(unitfields(rowunit(root + "chain-", std::nullopt)), (fields{"Hz", "1", ""}));
}

} // namespace
