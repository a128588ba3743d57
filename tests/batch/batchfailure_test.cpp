/*
 * Checks which directory names are refused as a field of a table row, and pins the exact status
 * text of the failures. Ordinary names, the empty one included, give none, whose text is empty.
 */
#include "batch/batchfailure.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BatchFailure, NamesThatCannotStandInARow)
{
    EXPECT_EQ(namefailure("corpus/speaker 1/syllable 7/"), batchfailure::none);
    EXPECT_EQ(namefailure(""), batchfailure::none);
    // The last name holds both a NUL and a tab, and the break is the failure reported. Its
    // explicit length of 5 keeps the bytes after the NUL.
    for (const std::string& name :
         {std::string("a\tb/"), std::string("a\nb/"), std::string("a\rb/"), std::string("a\0\tb/", 5)})
        EXPECT_EQ(namefailure(name), batchfailure::nameholdsbreak) << name;
    EXPECT_EQ(namefailure(std::string("a\0b/", 4)), batchfailure::nameholdsnul);
}

TEST(BatchFailure, StatusTexts)
{
    EXPECT_EQ(batchfailurereason(batchfailure::none), "");
    EXPECT_EQ(batchfailurereason(batchfailure::nameholdsnul), "directory name holds a NUL byte");
    EXPECT_EQ(batchfailurereason(batchfailure::nameholdsbreak), "directory name holds a tab or a line break");
    EXPECT_EQ(batchfailurereason(batchfailure::configunwritable), "unable to write the chain-config file");
    EXPECT_EQ(batchfailurereason(batchfailure::datalinkfailed), "unable to link chain-data to the data file");
    EXPECT_EQ(batchfailurereason(batchfailure::listlinefields), "list line has more fields than its header");
}

} // namespace
